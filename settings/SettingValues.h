// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text forms of the stored values. Every value is stored as a string:
// integers as plain decimal ("510", "-1", "0"), booleans as "1" or "0".
//
// Reading is forgiving the way the store always was, and strict about the
// rest: a text that begins with "0x" or "0X" and is longer than two
// characters counts as "$" + the rest; leading blanks are skipped; then
// either an optional "+" or "-" and decimal digits, or "$" and hexadecimal
// digits (either case), must run to the end of the text, and the number must
// fit in a signed 32-bit integer. Anything else (a trailing blank, a letter,
// "0x" alone, a hexadecimal number above 7FFFFFFF) is not a number.

#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <optional>

std::optional<std::int32_t> ParseStoredInteger(QStringView text);

// A value as the medium gives it: invalid when it is missing. Missing values,
// values that are not strings (a number type written by another tool) and
// texts that are not numbers give the default.
std::int32_t ReadIntegerValue(const QVariant &stored, std::int32_t def);
// Read as an integer with 1 or 0 as the default; any non-zero number is true.
bool ReadBoolValue(const QVariant &stored, bool def);

QString IntegerText(std::int32_t value);
QString BoolText(bool value);
