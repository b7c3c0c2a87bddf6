// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionU.h"

#include "HelpService.h"
#include "SettingsStore.h"
#include "ui_OptionF.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

QImage LogoBitmap;

bool SplashBackup = false;
bool AttachBackup = false;
bool WheelBackup = false;
bool HintBackup = false;

TOptionF *OptionF = nullptr;

TOptionF::TOptionF(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TOptionF>())
{
    ui->setupUi(this);
    // Modal to its owner only: the help window that "Aide" opens is not the
    // owner's and must stay usable while the dialog is up. Without an owner,
    // exec() makes it modal to the whole program.
    if (parent)
        setWindowModality(Qt::WindowModal);
    // Laid out in pixels for this font: it must not follow the desktop's.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(397, 252);

    connect(ui->OkBout, &QPushButton::clicked, this, &TOptionF::OkBoutClick);
    connect(ui->AnnulBout, &QPushButton::clicked, this, &TOptionF::AnnulBoutClick);
    connect(ui->AppliqueBout, &QPushButton::clicked, this, &TOptionF::AppliqueBoutClick);
    connect(ui->AideBout, &QPushButton::clicked, this, &TOptionF::AideBoutClick);
    ui->LogoBox->installEventFilter(this);
    // The boxes are laid out for the 13-pixel tick box of the desktop they
    // were designed on; under a style with a larger one the end of their text
    // would be cut. They grow to the right, into free space on the page.
    for (QCheckBox *box : {ui->AttachCheck, ui->SplashCheck, ui->WheelCheck, ui->HintCheck})
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
}

TOptionF::~TOptionF() = default;

void TOptionF::BackupOptions()
{
    SplashBackup = SplashFlag;
    ui->SplashCheck->setChecked(SplashBackup);
    AttachBackup = AttachFlag;
    ui->AttachCheck->setChecked(AttachBackup);
    WheelBackup = WheelFlag;
    ui->WheelCheck->setChecked(WheelBackup);
    HintBackup = HintFlag;
    ui->HintCheck->setChecked(HintBackup);
}

void TOptionF::RestoreOptions()
{
    SplashFlag = SplashBackup;
    AttachFlag = AttachBackup;
    WheelFlag = WheelBackup;
    HintFlag = HintBackup;
}

void TOptionF::ApplyOptions()
{
    SplashFlag = ui->SplashCheck->isChecked();
    AttachFlag = ui->AttachCheck->isChecked();
    WheelFlag = ui->WheelCheck->isChecked();
    HintFlag = ui->HintCheck->isChecked();
}

void TOptionF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TOptionF::FormShow()
{
    BackupOptions();
    CentreOnScreen();
    // Each showing starts on OK, first in the tab order.
    ui->OkBout->setFocus();
}

void TOptionF::CentreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TOptionF::OkBoutClick()
{
    ApplyOptions();
    accept();
}

void TOptionF::AnnulBoutClick()
{
    RestoreOptions();
    reject();
}

void TOptionF::AppliqueBoutClick() { ApplyOptions(); }

void TOptionF::AideBoutClick() { HelpJump(QStringLiteral("Options")); }

void TOptionF::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Not a way out: only the buttons and the close box close the dialog.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only the focused button answers Enter, as Space does; there is no
        // default button to press from a check box.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TOptionF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->LogoBox && event->type() == QEvent::Paint) {
        LogoBoxPaint();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TOptionF::LogoBoxPaint()
{
    if (LogoBitmap.isNull())
        return;
    QPainter painter(ui->LogoBox);
    painter.drawImage(0, 0, LogoBitmap);
}
