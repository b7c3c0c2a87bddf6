// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figures.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Each character of the decimal text picks its raised form by digit value, and the minus sign is
// mapped apart because it has no digit value: -6 gives "⁻⁶".
QString Superscript(int n)
{
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString out;
    for (QChar c : QString::number(n))
        out += c == QLatin1Char('-') ? QStringLiteral("⁻") : QString(digits[c.digitValue()]);
    return out;
}

// v rounded to 10^-decimals; no "-0" once rounded.
double Rounded(double v, int decimals)
{
    // Negative decimals make the unit larger than 1: with -2 it is 100, and 1234 becomes 1200.
    const double unit = std::pow(10.0, -decimals);
    const double r = std::round(v / unit) * unit;
    // Negative zero compares equal to 0, so -0.04 at one decimal comes back as plain 0.0.
    return r == 0 ? 0.0 : r;
}

} // namespace

QString PowerOfTen(int exponent) { return exponent ? QStringLiteral("10") + Superscript(exponent) : QString(); }

QString Significant(double v, int n)
{
    if (!std::isfinite(v))
        return QStringLiteral("—");
    const QLocale french(QLocale::French);
    // Zero must leave before the logarithm, which would be minus infinity and has no valid
    // conversion to int.
    if (v == 0)
        return QStringLiteral("0");
    const int magnitude = int(std::floor(std::log10(std::abs(v))));
    if (magnitude >= -3 && magnitude < 6)
        return french.toString(v, 'f', std::max(0, n - 1 - magnitude));
    const double mantissa = v / std::pow(10.0, magnitude);
    return french.toString(mantissa, 'f', n - 1) + QStringLiteral(" × ") + PowerOfTen(magnitude);
}

int PlaceOf(double sigma)
{
    // For 0.0123 the logarithm floors to -2, giving 3 decimals and 0.012. For 0.0996 it also gives
    // 3, but 99.6 rounds to 100, so one decimal is dropped and 0.10 remains. Sigma must be finite
    // and above 0.
    int decimals = 1 - int(std::floor(std::log10(sigma)));
    // 0,0996 at 4 decimals is 0,1000: three digits, one too many.
    if (std::round(sigma * std::pow(10.0, decimals)) >= 100)
        --decimals;
    return decimals;
}

QString Fixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("—");
    // Rounding to tens or hundreds is already done by Rounded, so the printed precision stops at 0
    // when decimals is negative.
    return QLocale(QLocale::French).toString(Rounded(v, decimals), 'f', std::max(decimals, 0));
}

QString PlainFixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return QString();
    return QString::number(Rounded(v, decimals), 'f', std::max(decimals, 0)).replace(QLatin1Char('.'), QLatin1Char(','));
}

double StatedSigma(double sigma, double resolution)
{
    if (std::isfinite(sigma) && sigma > 0)
        return sigma;
    // NaN tells MeasuredReading that neither source gives a usable uncertainty.
    return std::isfinite(resolution) && resolution > 0 ? resolution : std::nan("");
}

QString WithUncertainty(double v, double sigma)
{
    if (!std::isfinite(v) || !std::isfinite(sigma) || sigma <= 0)
        return Significant(v, 4);
    // Large or tiny values share one power of ten: (9,334 ± 0,067) × 10⁶;
    // taken from sigma too, so that a b of almost 0 ± 1 200 stays "0 ± 1 200".
    const double size = std::max(std::abs(v), sigma);
    const int magnitude = int(std::floor(std::log10(size)));
    // Value and sigma are divided by the same power before the decimals are chosen: 9334000 with
    // sigma 67000 has magnitude 6, becomes 9.334 and 0.067, and PlaceOf gives 3 decimals.
    const int shift = magnitude >= 6 || magnitude < -3 ? magnitude : 0;
    const double scale = std::pow(10.0, shift), sv = v / scale, ss = sigma / scale;
    const int decimals = PlaceOf(ss);
    const QString text = Fixed(sv, decimals) + QStringLiteral(" ± ") + Fixed(ss, decimals);
    return shift ? QStringLiteral("(%1) × %2").arg(text, PowerOfTen(shift)) : text;
}

// The quotient may fall a hair short of a whole number, hence the rounding; the extra one counts
// both ends.
int AxisScale::Ticks() const { return int(std::lround((Hi - Lo) / Step)) + 1; }

double AxisScale::Scale() const { return std::pow(10.0, Exponent); }

AxisScale NiceScale(double lo, double hi, int maxIntervals)
{
    AxisScale s;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return s;
    // An empty or reversed range is widened, since a width of 0 would give no step: 5..5 becomes
    // 5..5.5, and 0..0 becomes 0..1.
    if (hi <= lo)
        hi = lo + (lo != 0 ? std::abs(lo) * 0.1 : 1);
    // Labels of at most 4 digits: from 10 000 up, or below 0,01, the values
    // go into a power of ten that is a multiple of 3 (10³, 10⁻⁶), as a class
    // meets them in units (k, µ).
    const double top = std::max(std::abs(lo), std::abs(hi));
    if (top >= 1e4 || top < 1e-2)
        s.Exponent = 3 * int(std::floor(std::log10(top) / 3));
    const double scale = s.Scale(), slo = lo / scale, shi = hi / scale;
    // The smallest round step that covers the range in maxIntervals.
    const double raw = (shi - slo) / maxIntervals;
    // The search starts at the decade at or below the raw step. For 114..190 in 6 intervals raw is
    // about 12.7: step 10 needs 8 intervals, step 20 needs 5, so the axis runs 100..200.
    double unit = std::pow(10.0, std::floor(std::log10(raw)));
    for (;;) {
        bool found = false;
        for (double m : {1.0, 2.0, 5.0}) {
            const double step = m * unit;
            // The small tolerance keeps a bound that lies on a step there: 0.3 / 0.1 computes just
            // below 3 and would otherwise floor to 2, adding an empty interval.
            const double first = std::floor(slo / step + 1e-9), last = std::ceil(shi / step - 1e-9);
            if (last - first <= maxIntervals) {
                s.Step = step;
                s.Lo = first * step;
                s.Hi = last * step;
                found = true;
                break;
            }
        }
        if (found)
            break;
        unit *= 10;
    }
    s.Decimals = std::max(0, -int(std::floor(std::log10(s.Step) + 1e-9)));
    return s;
}

QString TickLabel(const AxisScale &scale, double scaledValue)
{
    QLocale french(QLocale::French);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    return french.toString(Rounded(scaledValue, scale.Decimals), 'f', scale.Decimals);
}

QString KeepTogether(const QString &text)
{
    QString out = text;
    // Depth counts nested parentheses and never drops below 0, so a stray closing one does not
    // disturb the next pair.
    int depth = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = std::max(depth - 1, 0);
        else if (c == QLatin1Char(' ')) {
            const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
            if (depth > 0 || next == QLatin1Char(';') || next == QLatin1Char(':'))
                out[i] = QChar(0x00A0);
        }
    }
    return out;
}

QString PlainSignificant(double v, int n)
{
    if (!std::isfinite(v))
        return QString();
    if (v == 0)
        return QStringLiteral("0");
    // A negative place rounds the integer part too: 52345 with n = 3 gives -2, hence "52300".
    return PlainFixed(v, n - 1 - int(std::floor(std::log10(std::abs(v)))));
}

Reading RateReading(double rate, double sigma, double seconds)
{
    // Without a duration the resolution is NaN, so only a positive sigma can still give a reading.
    return MeasuredReading(rate, sigma, seconds > 0 ? 1 / seconds : std::nan(""));
}

Reading MeasuredReading(double value, double sigma, double resolution)
{
    Reading r;
    const double stated = StatedSigma(sigma, resolution);
    if (!std::isfinite(value) || !std::isfinite(stated)) {
        r.Value = r.Sigma = QStringLiteral("—");
        return r;
    }
    // Decimals may be negative for a large sigma (-2 for 1600); Fixed accepts that.
    r.Decimals = PlaceOf(stated);
    r.Value = Fixed(value, r.Decimals);
    r.Sigma = Fixed(stated, r.Decimals);
    return r;
}

QString PlainText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Neighbours are read from the source text, not from the output, so a separator already
        // dropped does not affect the test for the next one.
        if (c != QChar(0x202F) && c != QChar(0x00A0)) {
            plain += c;
            continue;
        }
        // Between two digits, a thousands separator: dropped.
        const bool inNumber = i > 0 && i + 1 < text.size() && text[i - 1].isDigit() && text[i + 1].isDigit();
        if (!inNumber)
            plain += QLatin1Char(' ');
    }
    return plain;
}
