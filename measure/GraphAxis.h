// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the graph of the measurement table puts in abscissa.

enum class GraphAxis { Volume, InverseVolume, Count, Speed };
