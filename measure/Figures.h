// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Figures as the measurement window writes them: French digits (decimal
// comma, a narrow no-break space between thousands), a value rounded to its
// uncertainty, and the ticks of a graph's axis at round steps.

#include <QString>

// v with n significant digits, French style: "6,92 × 10⁶", "54 100", "0,998".
QString Significant(double v, int n);
// The decimals that keep two significant digits of sigma (> 0): 0,0123 → 4,
// 0,6 → 2, 1 600 → -2 (hundreds). A sigma that rounds up to three digits
// (0,0996 → 0,100) takes one decimal less (0,10).
int PlaceOf(double sigma);
// v rounded to 10^-decimals (decimals < 0: tens, hundreds...), French digits
// with thousands grouped: Fixed(1234.56, 1) "1 234,6", Fixed(1871870, -3)
// "1 872 000"; "—" for NaN or infinity.
QString Fixed(double v, int decimals);
// The same for a spreadsheet: digits and a decimal comma, nothing between
// the thousands: "1234,6", "1872000"; "" for NaN or infinity.
QString PlainFixed(double v, int decimals);
// The sigma a reading states. Its own when it has one; when it is 0, every
// start of a measurement this long counts the same impacts, and what is left
// is the count's own step: one impact over the duration (resolution, in the
// value's unit). So a reading never shows "± 0", nor a zero count "0,0 ± 0,0":
// no impact in 1 s shows "0,0 ± 1,0".
double StatedSigma(double sigma, double resolution);
// v and its uncertainty, sigma to two significant digits and v to the same
// place: "3 100 ± 1 600", "12,5 ± 0,6" (sigma 0,62 → "12,48 ± 0,62"),
// "(9,334 ± 0,067) × 10⁶". Without a usable sigma, v to 4 digits.
QString WithUncertainty(double v, double sigma);

// The ticks of a graph axis over lo..hi: a round step (1, 2 or 5 × 10^n),
// at most maxIntervals of them, the range widened out to whole steps. Large
// or small values are written in a power of ten put in the axis title
// (Exponent, a multiple of 3), so that every label is a short number:
// 114 000..190 000 px² becomes 100..200 in 10³ px², 1/V up to 1,05 × 10⁻⁵
// becomes 0..12 in 10⁻⁶ px⁻². Lo, Hi and Step are in those scaled units.
struct AxisScale {
    double Lo = 0, Hi = 1, Step = 1;
    int Decimals = 0;  // of every label, from the step: 0,5 → 1
    int Exponent = 0;  // values are shown divided by 10^Exponent
    int Ticks() const;
    double Scale() const;  // 10^Exponent
};
AxisScale NiceScale(double lo, double hi, int maxIntervals = 6);
// The label of a tick, French digits with the scale's decimals: "0,5", "120".
QString TickLabel(const AxisScale &scale, double scaledValue);
// "10³", "10⁻⁶": the power of ten of a scale ("" for 0).
QString PowerOfTen(int exponent);

// One figure of a fit, for the spreadsheet: "k/V", "k", 6,918e6, 73 000,
// "px²/s". Sigma NaN when the fit has too few rows to give one.
struct FitFigure {
    QString Fit, Name;
    double Value = 0, Sigma = 0;
    QString Unit;
};

// The text with no line break inside a parenthesis, so that "(théorie :
// 53 900 px² ; ...)" wraps as a whole, nor before a ";" or a ":", as French
// typography has it (no "; R² = 0,99" starting a line): those spaces become
// no-break spaces. For the screen and the image only: a spreadsheet would
// not read such spaces as part of a number.
QString KeepTogether(const QString &text);
// Text of the screen as a spreadsheet reads it, for a selection copied by
// hand: thousands run together ("6 918 000" → "6918000") and the other
// no-break spaces become plain ones.
QString PlainText(const QString &text);
// v with n significant digits for a spreadsheet: "52300", "0,9987".
QString PlainSignificant(double v, int n);

// A measured rate as the window writes it: the value and its stated sigma
// (StatedSigma with one impact over seconds) to two significant digits of
// that sigma, and those decimals, which the theory beside it shares:
// 12,48 ± 0,62; no impact in 1 s: 0,0 ± 1,0. "—" for both without a
// measurement (NaN rate or no seconds).
struct Reading {
    QString Value, Sigma;
    int Decimals = 1;
};
Reading RateReading(double rate, double sigma, double seconds);
// Any measured value the same way, resolution (in the value's unit) standing
// for a sigma of 0: the pressure one impact makes, say.
Reading MeasuredReading(double value, double sigma, double resolution);
