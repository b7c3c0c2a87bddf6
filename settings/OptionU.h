// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog: four of the option flags (splash at start-up, panel
// attached to the animation's corner, mouse wheel, tooltips) edited in place.
// The main window shows it modally with exec() and re-applies the panel's
// tooltips from HintFlag when exec() returns, whatever the result.
//
// Ticking a box changes nothing until Apply or OK. Apply may be pressed any
// number of times; Cancel puts back the flags as they were when the dialog
// was shown, undoing every Apply of that showing. The close box neither
// applies nor restores: the flags keep what the last Apply gave them.
// No button is a default or cancel button: Enter only presses the button that
// has the focus, and Escape does nothing (the dialog closes only by its
// buttons and its close box).

#include <QDialog>
#include <QImage>
#include <memory>

namespace Ui {
class TOptionF;
}

// The program's logo, 190 x 103, drawn unscaled by this dialog and by the
// splash window. The main window fills it at start-up and empties it at the
// end; a null image just leaves the box blank.
extern QImage LogoBitmap;

// The four flags as they were when the dialog was last shown. They live for
// the whole run.
extern bool SplashBackup;
extern bool AttachBackup;
extern bool WheelBackup;
extern bool HintBackup;

class TOptionF : public QDialog {
    Q_OBJECT
public:
    // parent: the menu window. The dialog is then modal to it alone, so the
    // help window that "Aide" opens can be read and scrolled meanwhile;
    // without a parent exec() blocks every window of the program.
    explicit TOptionF(QWidget *parent = nullptr);
    ~TOptionF() override;

    // Each works on the four pairs in the same order: splash, attach, wheel,
    // hint.
    // Backups := flags, then the boxes show the backups.
    void BackupOptions();
    // Flags := backups.
    void RestoreOptions();
    // Flags := the boxes.
    void ApplyOptions();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void OkBoutClick();
    void AnnulBoutClick();
    void AppliqueBoutClick();
    void AideBoutClick();
    void LogoBoxPaint();
    void CentreOnScreen();

    std::unique_ptr<Ui::TOptionF> ui;
};

extern TOptionF *OptionF;
