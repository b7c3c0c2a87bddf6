// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floating control panel: count, size and speed lists with their spin
// buttons, and six picture buttons (time jump, counter, full screen, help,
// hide the panel, close the animation). A tool window that stays on top,
// client area 235 x 91. It holds no model state: its handlers call the model
// and the animation window.
//
// Keyboard: Tab goes through the spin buttons and lists, then the picture
// buttons row by row. The animation window's keys work from every control,
// except Up and Down on a focused list or spin button (which step it; Alt+Down
// opens a list) and Enter on a focused picture button (which clicks it) or
// spin button (which does nothing: a reading nobody looks at is no use).

#include "ControlPanel.h"

#include <QWidget>
#include <memory>

class TDisplayF;
class QKeyEvent;
class QToolButton;
namespace Ui { class TControlF; }

class TControlF : public QWidget, public ControlPanel {
    Q_OBJECT
public:
    explicit TControlF(QWidget *parent = nullptr);
    ~TControlF() override;

    void SetDisplay(TDisplayF *display) { FDisplay = display; }
    // Tooltips on the picture buttons follow the hint option.
    void ApplyHints(bool shown);

    // ControlPanel
    QWidget *PanelWindow() override { return this; }
    void ShowPanel() override;
    void ClosePanel() override;
    void ShownAgain() override;
    void SelectListItem(GasList list, int index) override;
    void ToggleCounterButton() override;
    void FlipFullScreenButton() override;
    void ClickBoostButton() override;

    Ui::TControlF &Form() { return *FUi; }

    // Handlers, public so that tests can drive them.
    void BoostBoutClick();
    void CounterBoutClick();
    void FScreenBoutClick();
    void AideBoutClick();
    void CloseBoutClick();
    void CloseWinBoutClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The focused control keeps this key for itself.
    static bool TakesKey(QObject *focused, const QKeyEvent &event);
    // Sends the animation window's keys to it; true when it took the key.
    bool PassKey(QKeyEvent *event);
    void FormShow();
    // The sticky buttons in step with the flags; counted shown.
    void ButtonsInStep();
    void CloseIfMinimised();
    // The native window is mapped (Qt: exposed).
    bool Mapped() const;

    std::unique_ptr<Ui::TControlF> FUi;
    TDisplayF *FDisplay = nullptr;
};

extern TControlF *ControlF;
