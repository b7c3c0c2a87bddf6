// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlF.h"

#include "DisplayF.h"
#include "GasState.h"
#include "FixedRowDelegate.h"
#include "Glyph.h"
#include "HelpService.h"
#include "Parameters.h"
#include "ui_ControlF.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QWindow>
#include <QTimer>

TControlF *ControlF = nullptr;

namespace {
const QColor Olive(128, 128, 0);
}

// A tool window with a close box only: minimising or maximising it would lose
// it for the session.
TControlF::TControlF(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      FUi(new Ui::TControlF)
{
    FUi->setupUi(this);
    // Tooltips while the animation window is the active one, too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Laid out in pixels for Arial 11 px; Liberation Sans has the same
    // metrics once the hinting no longer widens the glyphs.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferNoHinting);
    setFont(font);
    // The labels size themselves to their text, as the design assumes.
    for (QLabel *label : {FUi->NbLab, FUi->Label1, FUi->Label2})
        label->adjustSize();
    setFixedSize(235, 91);
    setAttribute(Qt::WA_QuitOnClose, false);

    struct Picture { QToolButton *button; const char *name; };
    const Picture pictures[] = {
        {FUi->BoostBout, "BoostBout"}, {FUi->CounterBout, "CounterBout"}, {FUi->FScreenBout, "FScreenBout"},
        {FUi->AideBout, "AideBout"}, {FUi->CloseBout, "CloseBout"}, {FUi->CloseWinBout, "CloseWinBout"},
    };
    for (const Picture &p : pictures) {
        const QPixmap glyph = GlyphPixmap(QLatin1String(p.name), Olive);
        p.button->setIcon(glyph);
        p.button->setIconSize(glyph.size());
        // Keep the tooltip text; the hint option decides whether it shows.
        // A screen reader hears it, keys included, whatever the option.
        p.button->setProperty("hintText", p.button->toolTip());
        p.button->setAccessibleDescription(p.button->toolTip().trimmed());
    }
    ApplyHints(false);

    const QPixmap plus = GlyphPixmap(QStringLiteral("SpinUp"), Qt::white);
    const QPixmap bar = GlyphPixmap(QStringLiteral("SpinDown"), Qt::white);
    const std::pair<TSpinButton *, QLabel *> spins[] = {
        {FUi->NbSpin, FUi->NbLab}, {FUi->SizeSpin, FUi->Label1}, {FUi->SpeedSpin, FUi->Label2}};
    for (auto [spin, label] : spins) {
        spin->SetUpGlyph(plus);
        spin->SetDownGlyph(bar);
        // Heard as "Plus : nombre de molécules", after the list's label.
        QString list = label->text();
        if (!list.isEmpty())
            list[0] = list[0].toLower();
        spin->SetListName(list);
    }

    // activated: only a pick by the user, never a selection from the program.
    connect(FUi->NbCombo, &QComboBox::activated, this, [](int i) { SetNbIndex(i); });
    connect(FUi->SizeCombo, &QComboBox::activated, this, [](int i) { SetSizeIndex(i); });
    connect(FUi->SpeedCombo, &QComboBox::activated, this, [](int i) { SetSpeedIndex(i); });
    connect(FUi->NbSpin, &TSpinButton::UpClick, this, [] { SetNbIndex(NbMolecsIndex + 1); });
    connect(FUi->NbSpin, &TSpinButton::DownClick, this, [] { SetNbIndex(NbMolecsIndex - 1); });
    connect(FUi->SizeSpin, &TSpinButton::UpClick, this, [] { SetSizeIndex(SizeMolecsIndex + 1); });
    connect(FUi->SizeSpin, &TSpinButton::DownClick, this, [] { SetSizeIndex(SizeMolecsIndex - 1); });
    connect(FUi->SpeedSpin, &TSpinButton::UpClick, this, [] { SetSpeedIndex(SpeedMolecsIndex + 1); });
    connect(FUi->SpeedSpin, &TSpinButton::DownClick, this, [] { SetSpeedIndex(SpeedMolecsIndex - 1); });
    connect(FUi->BoostBout, &QToolButton::clicked, this, &TControlF::BoostBoutClick);
    // The sticky buttons act on every change of their state, not only on a
    // click: a screen reader's toggle action flips the state without one.
    // The program's own flips block the signal.
    connect(FUi->CounterBout, &QToolButton::toggled, this, &TControlF::CounterBoutClick);
    connect(FUi->FScreenBout, &QToolButton::toggled, this, &TControlF::FScreenBoutClick);
    connect(FUi->AideBout, &QToolButton::clicked, this, &TControlF::AideBoutClick);
    connect(FUi->CloseBout, &QToolButton::clicked, this, &TControlF::CloseBoutClick);
    connect(FUi->CloseWinBout, &QToolButton::clicked, this, &TControlF::CloseWinBoutClick);
    for (QWidget *w : {static_cast<QWidget *>(FUi->NbCombo), static_cast<QWidget *>(FUi->SizeCombo),
                       static_cast<QWidget *>(FUi->SpeedCombo), static_cast<QWidget *>(FUi->NbSpin),
                       static_cast<QWidget *>(FUi->SizeSpin), static_cast<QWidget *>(FUi->SpeedSpin)})
        w->installEventFilter(this);
    for (const Picture &p : pictures)
        p.button->installEventFilter(this);
    for (QComboBox *list : {FUi->NbCombo, FUi->SizeCombo, FUi->SpeedCombo}) {
        // Dropped down: a list of 14 px rows, at most 12 visible, the current
        // entry selected; closed: the program's style narrows the arrow so
        // the longest entry fits the box.
        list->setMaxVisibleItems(12);
        list->setItemDelegate(new FixedRowDelegate(14, list));
        list->setProperty("narrowArrow", true);
    }
}

TControlF::~TControlF() = default;

void TControlF::ApplyHints(bool shown)
{
    for (QToolButton *b : findChildren<QToolButton *>())
        b->setToolTip(shown ? b->property("hintText").toString() : QString());
}

void TControlF::showEvent(QShowEvent *event)
{
    // X11 window managers draw minimise and maximise boxes on a utility
    // window whatever the Motif hints say; a torn-off toolbar gets a close
    // box only. The type is read when the window is mapped, which comes
    // after this event, and it can only be set on a native window that
    // exists: closing destroys it, so it is set afresh at every show (the
    // attribute only acts when it changes).
    setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
    setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TControlF::FormShow()
{
    ButtonsInStep();
    if (FDisplay)
        FDisplay->Placement().PanelShown();
}

void TControlF::ButtonsInStep()
{
    const QSignalBlocker counter(FUi->CounterBout), fullScreen(FUi->FScreenBout);
    FUi->CounterBout->setChecked(CounterFlag);
    FUi->FScreenBout->setChecked(FullScreenFlag);
    ControlShown = true;
}

void TControlF::ShownAgain() { ButtonsInStep(); }

void TControlF::closeEvent(QCloseEvent *event)
{
    ControlShown = false;
    if (FDisplay)
        FDisplay->Placement().PanelClosed();
    event->accept();
}

void TControlF::keyPressEvent(QKeyEvent *event)
{
    if (!PassKey(event))
        QWidget::keyPressEvent(event);
}

bool TControlF::eventFilter(QObject *watched, QEvent *event)
{
    // A list, spin button or picture button with the focus would take Space
    // and the arrows for itself (a closed list would change the experiment,
    // a button would move the focus): the animation window's keys go to the
    // animation window first, but for those the focused control is there for.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (TakesKey(watched, *key))
            return false;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (auto *button = qobject_cast<QToolButton *>(watched); button && enter) {
            button->click();
            return true;
        }
        // Enter on a spin button would add a reading to the measurements
        // the user is not looking at: it does nothing there.
        if (qobject_cast<TSpinButton *>(watched) && enter)
            return true;
        if (PassKey(key))
            return true;
    }
    // A closed list never changes on a wheel turn: the wheel over the panel
    // moves the piston, as over the animation window.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TControlF::TakesKey(QObject *focused, const QKeyEvent &event)
{
    // A list steps with Up and Down and opens with Alt+Down; a spin button
    // steps with Up and Down. Page Up and Page Down still move the piston.
    const bool upDown = event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
    return upDown && (qobject_cast<QComboBox *>(focused) || qobject_cast<TSpinButton *>(focused));
}

bool TControlF::PassKey(QKeyEvent *event)
{
    // The animation window's keys work from the panel too.
    if (!TDisplayF::IsWindowKey(event->key()) || !FDisplay || !FDisplay->isVisible())
        return false;
    QCoreApplication::sendEvent(FDisplay, event);
    event->accept();  // or it would go on up to the panel and run twice
    return true;
}

void TControlF::wheelEvent(QWheelEvent *event)
{
    if (FDisplay && FDisplay->isVisible())
        FDisplay->WheelMessage(event->angleDelta().y());
    event->accept();
}

void TControlF::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, &TControlF::CloseIfMinimised);
}

void TControlF::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Unmapped by the window manager: minimised (Qt reports the minimised
    // state only the first time), or its desktop left.
    if (event->spontaneous())
        QTimer::singleShot(0, this, &TControlF::CloseIfMinimised);
}

bool TControlF::Mapped() const
{
    return windowHandle() && windowHandle()->isExposed();
}

void TControlF::CloseIfMinimised()
{
    // Minimised along with the animation window (a window manager takes a
    // transient with its window, and the panel is one in full screen): it
    // comes back with the window, so it is left to the window manager.
    if (FDisplay && (FDisplay->isMinimized() || !FDisplay->windowHandle()
                     || !FDisplay->windowHandle()->isExposed()))
        return;
    // Minimised anyway (by the window manager's keys): the panel
    // counts as hidden, so that F2, the corner and the popup bring it back.
    if (ControlShown && (isMinimized() || !Mapped()))
        close();  // also hides it for Qt, which may still count it as shown
}

void TControlF::ShowPanel()
{
    // Shown again as it was before a minimise (the native window may hold
    // the state without the widget knowing).
    if (isVisible() && (isMinimized() || !Mapped()))
        hide();  // still iconic in the window system: map it afresh
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (QWindow *w = windowHandle())
        w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
    if (FDisplay)
        FDisplay->Placement().BeforePanelShow();
    show();
    raise();
}

void TControlF::ClosePanel() { close(); }

void TControlF::SelectListItem(GasList list, int index)
{
    QComboBox *combo = list == GasList::Count ? FUi->NbCombo : list == GasList::Size ? FUi->SizeCombo : FUi->SpeedCombo;
    combo->setCurrentIndex(index);
}

void TControlF::ToggleCounterButton()
{
    FUi->CounterBout->toggle();  // its handler runs on the change
}

void TControlF::FlipFullScreenButton()
{
    const QSignalBlocker blocker(FUi->FScreenBout);
    FUi->FScreenBout->toggle();
}

void TControlF::ClickBoostButton() { FUi->BoostBout->click(); }

void TControlF::BoostBoutClick()
{
    if (FDisplay)
        FDisplay->TimeJump();
}

void TControlF::CounterBoutClick()
{
    CounterFlag = FUi->CounterBout->isChecked();
    if (FDisplay)
        FDisplay->FormResize();
}

void TControlF::FScreenBoutClick()
{
    FullScreenFlag = FUi->FScreenBout->isChecked();
    if (FDisplay)
        FDisplay->ToggleFullScreen();
}

void TControlF::AideBoutClick() { HelpJump(QStringLiteral("CONTROLE")); }

void TControlF::CloseBoutClick() { close(); }

void TControlF::CloseWinBoutClick()
{
    if (FDisplay)
        FDisplay->close();
}
