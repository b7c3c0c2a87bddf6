// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingValues.h"

#include <limits>

namespace {

// Serves both bases: it accepts every hexadecimal digit, and Magnitude then refuses those not
// below its base, such as "a" in a decimal text.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Digits to the end of the text in the given base; stops as soon as the
// magnitude passes limit, so a long run of digits costs nothing extra.
std::optional<std::int64_t> Magnitude(QStringView digits, int base, std::int64_t limit)
{
    // This is what refuses a sign or a "$" with nothing after it.
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        const int d = HexDigit(c);
        if (d < 0 || d >= base)
            return std::nullopt;
        // Cannot overflow: value is at most limit before this step, and limit is at most
        // 2147483648, so even times 16 plus 15 it fits easily in 64 bits.
        value = value * base + d;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> ParseStoredInteger(QStringView text)
{
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    // Declared outside the block because text becomes a view into it and is read until the end of
    // the function.
    QString hexForm;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        hexForm = QStringLiteral("$");
        hexForm += text.mid(2);
        text = hexForm;
    }
    // Blanks are skipped after the "0x" test, so " $1F" gives 31 but " 0x1F" is refused at its
    // "x".
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    text = text.mid(i);
    if (text.startsWith(u'$')) {
        const auto value = Magnitude(text.mid(1), 16, Max);
        return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt;
    }
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not. The
    // sign is applied in 64 bits, before the narrowing cast.
    const auto value = Magnitude(text, 10, negative ? Max + 1 : Max);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -*value : *value);
}

std::int32_t ReadIntegerValue(const QVariant &stored, std::int32_t def)
{
    // A missing value is an invalid QVariant, so it fails this test too.
    if (stored.typeId() != QMetaType::QString)
        return def;
    return ParseStoredInteger(stored.toString()).value_or(def);
}

bool ReadBoolValue(const QVariant &stored, bool def)
{
    // "2" and "-1" read as true, while the word "true" is not a number and gives def.
    return ReadIntegerValue(stored, def ? 1 : 0) != 0;
}

QString IntegerText(std::int32_t value) { return QString::number(value); }

QString BoolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
