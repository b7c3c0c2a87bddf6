// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The splash window: the logo, the version line, a freeware notice and two
// links (the author's web page and mail address). One window, two uses told
// apart by Tag:
//  - Tag 0, the start-up splash: shown without being modal when the program
//    starts (if SplashFlag), closes by itself 7 s later, or at once on a key
//    or a click anywhere but on the two links;
//  - Tag 1, the About box: shown modally, closes on a key or such a click
//    only, never by itself.
// Tag starts at 0 and, once the About box has been shown, stays 1: the
// start-up use comes only once, before any About.
//
// Closing hides the window; it lives until the end of the run. A click on a
// link leaves the window open (and the 7 s timer running).

#include <QDialog>
#include <functional>
#include <memory>

class QTimer;

namespace Ui {
class TSplashF;
}

class TSplashF : public QDialog {
    Q_OBJECT
public:
    explicit TSplashF(QWidget *parent = nullptr);
    ~TSplashF() override;

    // What the two links do: the program start wires them to the main
    // window's web page and mail commands. Unset, a link does nothing.
    std::function<void()> OnWebLink;
    std::function<void()> OnMailLink;

    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // The start-up splash: shown, not modal, its close timer running, and
    // painted before returning, because the program goes on creating its
    // other windows before its event loop starts.
    void ShowStartup();
    // The About box: Tag := 1, then shown modally; returns once it is closed.
    // Showing a visible window modally would be an error, so while the
    // start-up splash is still up this does nothing and returns false (the
    // caller beeps); true once the About box has been shown and closed.
    bool ShowAbout();

    // Delay of the start-up splash before it closes by itself.
    static constexpr int StopDelayMs = 7000;
    QTimer *StopTimer() const { return FStopTimer; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Every way of closing ends here (click, key, timer, close()): the timer
    // stops with the window.
    void done(int result) override;

private:
    void FormShow();
    void ZoneClick();
    void ZonePaint();
    void StopTimerTimer();
    void SLab1Click();
    void SLab2Click();
    void CentreOnScreen();

    std::unique_ptr<Ui::TSplashF> ui;
    QTimer *FStopTimer;
    int FTag = 0;
};

extern TSplashF *SplashF;
