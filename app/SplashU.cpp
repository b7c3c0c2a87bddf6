// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashU.h"

#include "BuiltInTexts.h"
#include "OptionU.h"
#include "SupLabU.h"
#include "ui_SplashF.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>

TSplashF *SplashF = nullptr;

namespace {
// How long the start-up splash may wait for the window system to map it
// before it paints anyway: a desktop maps a window in milliseconds.
constexpr int ExposeWaitMs = 1000;

void SetLinkLook(TSuperLab *label)
{
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(label->foregroundRole(), QColor(0, 0, 128)); // navy
    // Opaque, on the button face, as the panel under it.
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    label->setPalette(p);
    label->SetLinkCursor(crLinkHand);
    // Right-aligned under the version line: an address longer than the
    // label grows it to the left rather than losing its start.
    const QRect place = label->geometry();
    const int width = std::max(place.width(), label->sizeHint().width());
    label->setGeometry(place.right() + 1 - width, place.y(), width, place.height());
}
} // namespace

TSplashF::TSplashF(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui(std::make_unique<Ui::TSplashF>()), FStopTimer(new QTimer(this))
{
    ui->setupUi(this);
    // Laid out in pixels for this font: it must not follow the desktop's.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(366, 228);
    // The splash is never the window whose closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    FStopTimer->setInterval(StopDelayMs);
    // A coarse timer may fire up to 5 % early (0.35 s of the 7 s): the
    // splash stays its full time.
    FStopTimer->setTimerType(Qt::PreciseTimer);
    connect(FStopTimer, &QTimer::timeout, this, &TSplashF::StopTimerTimer);

    ui->Lab1->setText(VersionText);
    // Its caption is never shown: a screen reader says the title line the
    // window shows instead.
    setAccessibleName(VersionText);
    SetLinkLook(ui->SLab1);
    SetLinkLook(ui->SLab2);
    connect(ui->SLab1, &TSuperLab::clicked, this, &TSplashF::SLab1Click);
    connect(ui->SLab2, &TSuperLab::clicked, this, &TSplashF::SLab2Click);

    ui->Zone->installEventFilter(this);
    // Clicks on the logo and the two text lines, which take no mouse events
    // themselves, come up to the panel; the links keep theirs.
    ui->Panel1->installEventFilter(this);
}

TSplashF::~TSplashF() = default;

void TSplashF::ShowStartup()
{
    // At start-up the menu window has the keyboard while the splash shows:
    // a key anywhere in the program closes the splash.
    QCoreApplication::instance()->installEventFilter(this);
    show();
    // FormShow has started the timer for Tag 0; starting a running QTimer
    // again would push its end further.
    if (!FStopTimer->isActive())
        FStopTimer->start();
    // The program creates its other windows before its event loop runs:
    // wait for the window to be mapped, then paint it now.
    const QDeadlineTimer deadline(ExposeWaitMs);
    while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TSplashF::ShowAbout()
{
    if (isVisible())
        return false;
    FTag = 1;
#ifdef Q_OS_WASM
    open();  // no loop of its own in a web page: see TMainF::PreferencesMenuClick
#else
    exec();
#endif
    return true;
}

void TSplashF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSplashF::FormShow()
{
    CentreOnScreen();
    setAccessibleDescription(FTag == 0 ? QStringLiteral("Écran de démarrage") : QStringLiteral("A propos"));
    if (FTag == 0)
        FStopTimer->start();
}

void TSplashF::CentreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TSplashF::done(int result)
{
    FStopTimer->stop();
    QCoreApplication::instance()->removeEventFilter(this);
    QDialog::done(result);
}

void TSplashF::keyPressEvent(QKeyEvent *)
{
    close();
}

bool TSplashF::eventFilter(QObject *watched, QEvent *event)
{
    // The key itself goes on to its window.
    if (event->type() == QEvent::KeyPress && FTag == 0 && isVisible() && watched->isWidgetType()) {
        close();
        return false;
    }
    if (watched == ui->Zone && event->type() == QEvent::Paint) {
        ZonePaint();
        return true;
    }
    // A click: the left button pressed and released over the panel.
    if (watched == ui->Panel1
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        mouse->accept();
        if (event->type() == QEvent::MouseButtonRelease && ui->Panel1->rect().contains(mouse->position().toPoint()))
            ZoneClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSplashF::ZoneClick() { close(); }

void TSplashF::ZonePaint()
{
    if (LogoBitmap.isNull())
        return;
    QPainter painter(ui->Zone);
    painter.drawImage(0, 0, LogoBitmap);
}

void TSplashF::StopTimerTimer()
{
    FStopTimer->stop();
    close();
}

void TSplashF::SLab1Click()
{
    if (OnWebLink)
        OnWebLink();
}

void TSplashF::SLab2Click()
{
    if (OnMailLink)
        OnMailLink();
}
