// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader sees of a spin button. The widget is one control
// painted in two halves, which Qt would show as one unnamed widget; here it
// is a group named after its list ("Plus ou moins : nombre de molécules")
// holding two buttons, "Plus : nombre de molécules" and "Moins : ...", whose
// press action runs the half as a click does. Each half is a small object
// of the spin button, so that Qt's accessibility cache drops its interface
// with the widget.

#include "SpinButton.h"

#include <QObject>

class TSpinHalf : public QObject {
    Q_OBJECT
public:
    TSpinHalf(TSpinButton::Half half, TSpinButton *spin) : QObject(spin), FHalf(half) {}
    TSpinButton::Half Half() const { return FHalf; }
    TSpinButton *Spin() const { return static_cast<TSpinButton *>(parent()); }

private:
    TSpinButton::Half FHalf;
};

// Registers the interfaces with Qt's accessibility; once per run, any call after the first does nothing.
void InstallSpinButtonAccessible();
