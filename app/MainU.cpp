// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainU.h"

#include "BitmapResource.h"
#include "ControlF.h"
#include "DisplayF.h"
#include "MesuresF.h"
#include "HelpService.h"
#include "OptionU.h"
#include "SceneRenderer.h"
#include "BuiltInTexts.h"
#include "ProgramPaths.h"
#include "ReplaceColor.h"
#include "SettingsStore.h"
#include "WindowPlace.h"
#include "SplashU.h"
#include "SupLabU.h"
#include "ui_MainF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPainter>
#ifndef Q_OS_WASM
#include <QProcess> // absent from Qt for WebAssembly: a page starts no programs
#endif
#include <QScreen>
#include <QUrl>

bool FirstShow = true;
bool StatusDone = false;
QString DisplayModeText;
bool WarningFlag = false;
QImage PuceRBitmap, PuceGBitmap, PuceBBitmap, MotifBitmap;
TMainF *MainF = nullptr;

const char *const AuthorWebAddress = "https://fluxar.example.org/";
const char *const AuthorMailAddress = "auteur@fluxar.example.org";

namespace {
// The red advice blinks for its first ten seconds, then stays: enough to be
// noticed when the program starts, without flickering in front of a class
// for the whole lesson.
constexpr int WarningBlinks = 10;
const QColor WarningRed(255, 0, 0);
const QColor FineGreen(0, 128, 0);

void SetTextColor(QWidget *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}
} // namespace

TMainF::TMainF(QWidget *parent) : QMainWindow(parent), FUi(new Ui::TMainF)
{
    MainF = this;
    FUi->setupUi(this);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);

    // FormCreate, in its order.
    LoadSettings();
    ReportDisplayMode();
    StatusDone = false;
    InitPaths();
    setWindowTitle(VersionText);
    setWindowIcon(LoadIconResource(QStringLiteral("MAINICON")));
    LoadImages();
    RegisterScreenCursor(crLinkHand, LoadCursorResource(QStringLiteral("C_Main")));

    QFont linkFont(QStringLiteral("Arial"));
    linkFont.setPixelSize(16);
    linkFont.setBold(true);
    linkFont.setItalic(true);
    for (TSuperLab *link : {FUi->LinkLab1, FUi->LinkLab2, FUi->LinkLab3, FUi->LinkLab4, FUi->LinkLab5}) {
        link->setFont(linkFont);
        link->SetLinkCursor(crLinkHand);
        link->adjustSize();
        SetTextColor(link, Qt::black);
    }
    SetTextColor(FUi->LinkLab2, QColor(128, 128, 128));
    FUi->LinkLab2->SetLinkEnabled(false);

    FUi->PuceR1->setPixmap(QPixmap::fromImage(PuceBBitmap));
    FUi->PaintBox1->setPixmap(QPixmap::fromImage(PuceGBitmap));
    for (QLabel *bullet : {FUi->PaintBox3, FUi->PaintBox2, FUi->PaintBox4})
        bullet->setPixmap(QPixmap::fromImage(PuceRBitmap));

    FUi->Client->installEventFilter(this);
    // The client area is 433 x 290 below the menu bar.
    resize(433, 290 + FUi->MainMenu1->sizeHint().height());

    connect(FUi->LinkLab1, &TSuperLab::clicked, FUi->Type1Menu, &QAction::trigger);
    connect(FUi->LinkLab3, &TSuperLab::clicked, this, [] { HelpJump(QStringLiteral("SOFTS")); });
    connect(FUi->LinkLab4, &TSuperLab::clicked, FUi->WinHlpMenu, &QAction::trigger);
    connect(FUi->LinkLab5, &TSuperLab::clicked, FUi->QuitMenu, &QAction::trigger);
    connect(FUi->Type1Menu, &QAction::triggered, this, &TMainF::Type1MenuClick);
    connect(FUi->QuitMenu, &QAction::triggered, this, &TMainF::QuitMenuClick);
    connect(FUi->PreferencesMenu, &QAction::triggered, this, &TMainF::PreferencesMenuClick);
    connect(FUi->WinHlpMenu, &QAction::triggered, this, &TMainF::WinHlpMenuClick);
    connect(FUi->LisezMoiMenu, &QAction::triggered, this, &TMainF::LisezMoiMenuClick);
    connect(FUi->WebAuteurMenu, &QAction::triggered, this, &TMainF::WebAuteurMenuClick);
    connect(FUi->MailAuteurMenu, &QAction::triggered, this, &TMainF::MailAuteurMenuClick);
    connect(FUi->AboutMenu, &QAction::triggered, this, &TMainF::AboutMenuClick);

    FWarningTimer.setInterval(1000);
    connect(&FWarningTimer, &QTimer::timeout, this, &TMainF::WarningTimerTimer);
}

TMainF::~TMainF()
{
    // FormDestroy: runs after the other windows are gone.
    SaveSettings();
    HelpQuit();
    PuceRBitmap = PuceGBitmap = PuceBBitmap = MotifBitmap = LogoBitmap = QImage();
    MainF = nullptr;
}

void TMainF::LoadImages()
{
    const QColor buttonFace = palette().color(QPalette::Button);
    const QColor olive(128, 128, 0);
    PuceRBitmap = LoadBitmapResource(QStringLiteral("PuceR")).convertToFormat(QImage::Format_RGB32);
    ReplaceColor(PuceRBitmap, olive, buttonFace);
    PuceGBitmap = LoadBitmapResource(QStringLiteral("PuceG")).convertToFormat(QImage::Format_RGB32);
    ReplaceColor(PuceGBitmap, olive, buttonFace);
    PuceBBitmap = LoadBitmapResource(QStringLiteral("PuceB")).convertToFormat(QImage::Format_RGB32);
    ReplaceColor(PuceBBitmap, olive, buttonFace);
    MotifBitmap = LoadBitmapResource(QStringLiteral("Motif")).convertToFormat(QImage::Format_RGB32);
    LogoBitmap = LoadBitmapResource(QStringLiteral("Logo")).convertToFormat(QImage::Format_RGB32);
    if (LogoBitmap.width() > 1 && LogoBitmap.height() > 1)
        ReplaceColor(LogoBitmap, QColor(255, 0, 0), LogoBitmap.pixelColor(1, 1));
    ControlBitmap = LoadBitmapResource(QStringLiteral("Control"));
}

void TMainF::ReportDisplayMode(int bitsPerPixel, int width, int height)
{
    QString colours;
    switch (bitsPerPixel) {
    case 8: colours = QStringLiteral("256 couleurs."); WarningFlag = true; break;
    case 16: colours = QStringLiteral("65536 couleurs."); WarningFlag = false; break;
    case 24:
    case 32: colours = QStringLiteral("16 millions de couleurs."); WarningFlag = false; break;
    default: colours = QStringLiteral("16 couleurs."); WarningFlag = true; break;
    }
    DisplayModeText = QStringLiteral("Affichage %1 sur %2 pixels, ").arg(width).arg(height) + colours;
}

void TMainF::ReportDisplayMode()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    ReportDisplayMode(screen->depth(), pixels.width(), pixels.height());
}

void TMainF::ApplyHints()
{
    if (ControlF)
        ControlF->ApplyHints(HintFlag);
}

void TMainF::setVisible(bool visible)
{
    // The placements go in before the window is mapped: the window manager
    // then frames it where it was, rather than moving a mapped window whose
    // frame it has not yet reported.
    if (visible && FirstShow && !isVisible())
        FormShow();
    QMainWindow::setVisible(visible);
}

void TMainF::FormShow()
{
    ApplyHints();
    ApplyPlace(this, MainPlace);
    if (ControlF)
        ApplyPos(ControlF, ControlPlace);
    if (DisplayF)
        ApplyPlace(DisplayF, DisplayPlace);
    if (MesuresF)
        ApplyPlace(MesuresF, MesuresPlace);
    FirstShow = false;
}

bool TMainF::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TMainF::FormActivate()
{
    if (StatusDone)
        return;
    FUi->ModeLab->setText(TitleText + QStringLiteral(" - ") + DisplayModeText);
    FUi->ModeLab->adjustSize();
    QLabel *warning = FUi->WarningLab;
    warning->move(FUi->ModeLab->x() + FUi->ModeLab->width() + 10, warning->y());
    if (WarningFlag) {
        warning->setText(QStringLiteral("Affichage conseillé : 65536 couleurs"));
        SetTextColor(warning, WarningRed);
        FWarningBlinks = 0;
        FWarningTimer.start();
    } else {
        warning->setText(QStringLiteral("Affichage convenable"));
        SetTextColor(warning, FineGreen);
    }
    warning->adjustSize();
    StatusDone = true;
}

void TMainF::WarningTimerTimer()
{
    QLabel *warning = FUi->WarningLab;
    const bool red = warning->palette().color(QPalette::WindowText) == WarningRed;
    if (++FWarningBlinks >= WarningBlinks) {
        FWarningTimer.stop();
        SetTextColor(warning, WarningRed);
        return;
    }
    SetTextColor(warning, red ? palette().color(QPalette::Button) : WarningRed);
}

bool TMainF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FUi->Client && event->type() == QEvent::Paint)
        TileBackground(FUi->Client);
    if (watched == FUi->Client && event->type() == QEvent::Resize)
        AlignBars();
    return QMainWindow::eventFilter(watched, event);
}

void TMainF::AlignBars()
{
    // The top bevel keeps to the top, the status line and its bevel to the
    // bottom, all across the whole width.
    const int w = FUi->Client->width(), h = FUi->Client->height();
    FUi->Bevel1->setGeometry(0, 0, w, 3);
    FUi->Bevel2->setGeometry(0, h - 23, w, 3);
    FUi->Panel1->setGeometry(0, h - 20, w, 20);
}

void TMainF::TileBackground(QWidget *surface)
{
    if (MotifBitmap.isNull())
        return;
    QPainter painter(surface);
    const int tw = MotifBitmap.width(), th = MotifBitmap.height();
    const int columns = surface->width() / tw, rows = surface->height() / th;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            painter.drawImage(column * tw, row * th, MotifBitmap);
}

void TMainF::closeEvent(QCloseEvent *event)
{
    // FormClose: the placements as they are now, hidden windows included.
    CapturePlaces();
    ControlBitmap = QImage();
    FWarningTimer.stop();
    event->accept();
    if (OnQuit)
        OnQuit();
    // Closing the main window ends the program, whatever else is open.
    QCoreApplication::quit();
}

void TMainF::CapturePlaces()
{
    CapturePlace(this, MainPlace);
    if (ControlF)
        CapturePlace(ControlF, ControlPlace);
    if (DisplayF)
        CapturePlace(DisplayF, DisplayPlace);
    if (MesuresF)
        CapturePlace(MesuresF, MesuresPlace);
}

void TMainF::Type1MenuClick()
{
    hide();
    if (DisplayF)
        DisplayF->show();
}

void TMainF::QuitMenuClick() { close(); }

void TMainF::PreferencesMenuClick()
{
#ifdef Q_OS_WASM
    // In a web page a dialog's own event loop, started from a menu, spins
    // without end with Qt 6.4 (events it may not deliver stay pending): the
    // dialog opens without one, and the hints follow its closing.
    if (OptionF) {
        connect(OptionF, &QDialog::finished, this, &TMainF::ApplyHints, Qt::UniqueConnection);
        OptionF->open();
        return;
    }
#else
    if (OptionF)
        OptionF->exec();
#endif
    ApplyHints();
}

void TMainF::WinHlpMenuClick() { HelpJump(QStringLiteral("Sommaire")); }

void TMainF::LisezMoiMenuClick()
{
#ifdef Q_OS_WIN
    // Notepad of the Windows folder, given the path as one quoted argument:
    // unquoted, a folder with a blank ("C:\Program Files") would split it.
    // Windows paths cannot hold a quote, so the quoting cannot be escaped.
    const QString notepad = WinDir + QStringLiteral("\\NotePad.exe");
    if (WinDir.isEmpty() || !QFile::exists(notepad))
        return;
    QProcess editor;
    editor.setProgram(notepad);
    editor.setNativeArguments(QLatin1Char('"') + QDir::toNativeSeparators(ExeDir + QStringLiteral("/Lisezmoi.txt"))
                              + QLatin1Char('"'));
    editor.startDetached();
#elif defined(Q_OS_WASM)
    // The page starts no programs: the read-me served beside it opens in a
    // new tab of the browser, which shows text files itself.
    QDesktopServices::openUrl(QUrl(QStringLiteral("Lisezmoi.txt")));
#else
    // The desktop's opener stands for the text editor; its folder stands for
    // the system folder. Started directly with the path as one argument:
    // no shell, so no path can change what runs.
    const QString opener = WinDir + QStringLiteral("/xdg-open");
    if (!QFile::exists(opener))
        return;
    QProcess::startDetached(opener, {ExeDir + QStringLiteral("/Lisezmoi.txt")});
#endif
}

void TMainF::WebAuteurMenuClick() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(AuthorWebAddress))); }

QUrl TMainF::MailUrl()
{
    // The subject is percent-encoded: inserted raw, a title with "&", "#" or
    // "?" would cut the address or add fields to it.
    return QUrl(QStringLiteral("mailto:%1?Subject=%2")
                    .arg(QString::fromLatin1(AuthorMailAddress), QString::fromLatin1(QUrl::toPercentEncoding(TitleText))),
                QUrl::StrictMode);
}

void TMainF::MailAuteurMenuClick() { QDesktopServices::openUrl(MailUrl()); }

void TMainF::AboutMenuClick()
{
    if (!SplashF)
        return;
    if (SplashF->isVisible()) {
        QApplication::beep();  // the start-up splash is still up
        return;
    }
    SplashF->ShowAbout();  // modal, Tag 1: no timer
}
