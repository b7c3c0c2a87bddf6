// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement table as text for a spreadsheet, and files written whole
// or not at all.
//
// Columns: volume (px^2), molecules, speed (px/c), radius (px), the box's
// inner width (px) and width x 2 x radius (px^2, the excluded volume), the
// duration measured (s), the impacts counted, rate (impacts/s), its 1-sigma
// uncertainty, the predicted rate, rate x volume (px^2/s), and the row's mark
// (RowNote), so that a spreadsheet keeps it. With the width, the count and
// the duration a student can redo the fits from the raw measurements. Then,
// after those (files and spreadsheets made before rely on their order): the
// pressure (u/s^2, six significant digits), its uncertainty, the ideal gas's
// N k T / A, the temperature (K), P A / (N k T) and its uncertainty, the
// momentum the top wall received (u px per tick), and whether the molecules
// collided ("oui", "non").
// Numbers carry a decimal comma and no thousands separator, so a French
// spreadsheet reads them as numbers; a missing value (no prediction) is an
// empty cell.

#include "Figures.h"
#include "MeasureRow.h"

#include <QByteArray>
#include <QString>
#include <vector>

// What the table says of a marked row: "gaz non réparti", "0,5 s sur 1 s";
// "" for a row without a mark.
QString RowNote(const MeasureRow &row);
// Tab-separated, one line per row after a header line, each line ending in
// "\n": what the clipboard gets.
QString TableTabText(const std::vector<MeasureRow> &rows);
// The fits for the clipboard, after the table and an empty line: a header
// line, then one line per figure (fit, quantity, value, uncertainty, unit),
// each value rounded to its uncertainty and written as the table's numbers
// are, so that it pastes as a number. "" without a figure.
QString FitsTabText(const std::vector<FitFigure> &figures);
// Semicolon-separated, lines ending in "\r\n", UTF-8 with a byte-order mark
// so that a spreadsheet picks the encoding without asking.
QByteArray TableCsv(const std::vector<MeasureRow> &rows);
// Writes bytes into a temporary file beside path and renames it over path:
// an old file stays whole when anything fails. On failure returns false and
// a French message naming the file.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString &message);
// path with the extension a file of that kind needs (".csv", ".png"), added
// when the name typed lacks it: "mesures" → "mesures.csv". An extension
// other than that one is kept and the right one added after it, since the
// file is written in that format whatever its name says.
QString WithSuffix(const QString &path, const QString &suffix);
// The message for a file that could not be written.
QString WriteFailureText(const QString &path, const QString &reason);
