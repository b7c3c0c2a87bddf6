// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement table kept from one run to the next, so that a lesson can
// go on after a quit: a teacher expects the table to be there again, as the
// settings are.
//
// Where: "Fluxar-mesures.conf" beside the settings file; on Windows, where
// the settings live in the registry, in the user's application data folder
// (P.Quenor). What: INI text as the settings file is written ("[Ligne1]",
// "Volume=186727"), a group "Tableau" with the number of rows first, then one
// group per row; numbers with all their digits, so a row reads back to the
// bit, and an empty value for a missing one (no prediction). A field unknown
// to this version is ignored, a missing one takes its default: a row kept
// before the pressure was measured reads back without it (NaN) and without
// collisions, as it was measured.
//
// Care: the file is replaced whole or not at all and read back before the
// save counts; the file it replaces stays beside it as "<file>.bak" (one
// from which nothing could be read goes to "<file>.unread" instead, and the
// backup stays), and loading takes the backup when the file is missing or
// holds no value. An empty table is saved as such, and loads empty.

#include "MeasureRow.h"

#include <QString>
#include <vector>

// At most this many rows are kept (the oldest go first).
constexpr int MaxKeptRows = 1000;

QString TableFilePath();
// False with a French message naming the file when it could not be saved.
bool SaveTable(const QString &path, const std::vector<MeasureRow> &rows, QString &message);
std::vector<MeasureRow> LoadTable(const QString &path);
