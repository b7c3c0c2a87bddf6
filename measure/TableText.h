#pragma once
// The measurement table as text for a spreadsheet, and files written whole
// or not at all.
//
// Columns: volume (px^2), molecules, speed (px/c), radius (px), rate
// (impacts/s), its 1-sigma uncertainty, the predicted rate, rate x volume,
// and the row's mark (RowNote), so that a spreadsheet keeps it.
// Numbers carry a decimal comma and no thousands separator, so a French
// spreadsheet reads them as numbers; a missing value (no prediction) is an
// empty cell.

#include "MeasureRow.h"

#include <QByteArray>
#include <QString>
#include <vector>

// What the table says of a marked row: "gaz non réparti", "0,5 s sur 1 s";
// "" for a row without a mark.
QString RowNote(const MeasureRow &row);
// v with the given decimals and a decimal comma: "-3,50", "12345678,9";
// "" for NaN or infinity.
QString DecimalComma(double v, int decimals);
// Tab-separated, one line per row after a header line, each line ending in
// "\n": what the clipboard gets.
QString TableTabText(const std::vector<MeasureRow> &rows);
// Semicolon-separated, lines ending in "\r\n", UTF-8 with a byte-order mark
// so that a spreadsheet picks the encoding without asking.
QByteArray TableCsv(const std::vector<MeasureRow> &rows);
// Writes bytes into a temporary file beside path and renames it over path:
// an old file stays whole when anything fails. On failure returns false and
// a French message naming the file.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString &message);
// The message for a file that could not be written.
QString WriteFailureText(const QString &path, const QString &reason);
