// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The animation window and the control panel wired as the program wires
// them, on the offscreen platform, with the settings at their defaults.

#include "ControlF.h"
#include "DisplayF.h"
#include "GasState.h"
#include "Parameters.h"
#include "BuiltInTexts.h"
#include "RandomSource.h"
#include "SettingsStore.h"
#include "TestSeed.h"
#include "ui_ControlF.h"

#include <QTest>
#include <memory>

struct WindowFixture {
    std::unique_ptr<QWidget> Main{new QWidget};
    std::unique_ptr<TControlF> Panel{new TControlF};
    std::unique_ptr<TDisplayF> Display{new TDisplayF};

    WindowFixture()
    {
        ResetGasState();
        NbMolecsIndex = 7;
        SizeMolecsIndex = 8;
        SpeedMolecsIndex = 4;
        PCPiston = 100;
        CounterFlag = true;
        AttachFlag = true;
        WheelFlag = true;
        FullScreenFlag = false;
        ControlShown = false;
        Panel->SetDisplay(Display.get());
        Display->SetControlPanel(Panel.get());
        Display->SetMainWindow(Main.get());
        RandSeed(TestSeed());  // after the window, which seeds from the clock
    }
    ~WindowFixture()
    {
        Display->close();
        Panel->close();
    }
    // Shows the window with the given client size and waits for its layout.
    void Show(int w = 573, int h = 409)
    {
        Display->resize(w, h);
        Display->show();
        QVERIFY(QTest::qWaitForWindowExposed(Display.get()));
    }
};
