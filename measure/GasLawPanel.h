// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pressure, the temperature and the ideal-gas check of the measurement
// window's live part, in type a class reads from the back of the room:
//   P ± sigma in u/s², beside the ideal gas's N k T / A;
//   T in K, exact (a sum over every molecule, not a sample: no uncertainty);
//   Z = P A / (N k T) ± sigma, 1 for an ideal gas.
// Side by side, or stacked in the window's narrow form. "—" until the gas
// has spread and the rate is shown; grey while the duration is not over.

#include <QWidget>

struct MeasureRow;
class QBoxLayout;
class QLabel;

class GasLawPanel : public QWidget {
    Q_OBJECT
public:
    explicit GasLawPanel(QWidget *parent = nullptr);
    // now: the gas and the measurement under way (CurrentRow); measured:
    // something was measured since the gas spread; complete: over the whole
    // duration.
    void Show(const MeasureRow &now, bool measured, bool complete);
    void SetNarrow(bool narrow);
    // The figures' type at the window's zoom (1 = 100 %).
    void SetZoom(double zoom);

private:
    QBoxLayout *FLayout = nullptr;
    QLabel *FPressure = nullptr;
    QLabel *FPressureNote = nullptr;
    QLabel *FTemperature = nullptr;
    QLabel *FIdeal = nullptr;
    bool FNarrow = false;
    double FZoom = 1;
};
