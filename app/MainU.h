// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu window, the program's main window: tiled watermark, five link
// labels with their bullets, a status line reporting the display mode, and
// the menu bar. Closing it ends the program: its close records the window
// placements, its destruction (after the other windows are gone) saves the
// settings, the only save of a run.

#include <QImage>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

namespace Ui { class TMainF; }

// Restores hints and placements at the first show only; true at start.
extern bool FirstShow;
// The status line was filled at the first activation.
extern bool StatusDone;
// Display-mode report, taken once when the main window is created.
extern QString DisplayModeText;
extern bool WarningFlag;
// Shared images prepared at creation (LogoBitmap, which the options dialog
// draws too, lives with that dialog; ControlBitmap with the renderer).
extern QImage PuceRBitmap, PuceGBitmap, PuceBBitmap, MotifBitmap;

// The author's addresses, opened with the desktop's own programs.
extern const char *const AuthorWebAddress;
extern const char *const AuthorMailAddress;

class TMainF : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainF(QWidget *parent = nullptr);
    ~TMainF() override;

    // "Affichage <w> sur <h> pixels, <colours>" and whether to advise more colours.
    static void ReportDisplayMode(int bitsPerPixel, int width, int height);
    void ReportDisplayMode();
    void ApplyHints();

    // Commands (menu items and link labels).
    void Type1MenuClick();
    void QuitMenuClick();
    void PreferencesMenuClick();
    void WinHlpMenuClick();
    void LisezMoiMenuClick();
    void WebAuteurMenuClick();
    void MailAuteurMenuClick();
    void AboutMenuClick();

    // The mail address with the title as its subject, percent-encoded.
    static QUrl MailUrl();
    Ui::TMainF &Form() { return *FUi; }
    QTimer *WarningTimer() { return &FWarningTimer; }

    void setVisible(bool visible) override;

    // Every window's placement, hidden ones included, into the settings.
    void CapturePlaces();
    // Runs as the window closes, just before the program is told to end.
    std::function<void()> OnQuit;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormActivate();
    void AlignBars();
    void WarningTimerTimer();
    void TileBackground(QWidget *surface);
    void LoadImages();

    std::unique_ptr<Ui::TMainF> FUi;
    QTimer FWarningTimer;
    int FWarningBlinks = 0;
};

extern TMainF *MainF;
