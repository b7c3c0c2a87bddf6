#pragma once
// What the graph of the measurement table puts in abscissa.

enum class GraphAxis { Volume, InverseVolume, Count, Speed };
