// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneView.h"

#include "SceneRenderer.h"
#include "SceneSpeech.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

class SceneAccessible : public QAccessibleWidget {
public:
    explicit SceneAccessible(QWidget *view) : QAccessibleWidget(view, QAccessible::Animation) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: case QAccessible::Value: return SceneStateText();
        case QAccessible::Description:
            return QStringLiteral("Gaz dans la boîte. Haut, Bas : piston ; Espace : pause ; "
                                  "touche Menu ou Maj+F10 : commandes");
        default: return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface *SceneFactory(const QString &className, QObject *object)
{
    return className == QLatin1String("SceneView") ? new SceneAccessible(static_cast<QWidget *>(object)) : nullptr;
}

} // namespace

SceneView::SceneView(QWidget *parent) : QWidget(parent)
{
    static const bool installed = (QAccessible::installFactory(SceneFactory), true);
    (void)installed;
    // Every frame covers the whole area: skip Qt's background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The window's focus, so that a screen reader follows the scene; a
    // click takes it too, for the keys after a drag.
    setFocusPolicy(Qt::StrongFocus);
    FGap.setSingleShot(true);
    FGap.setInterval(SpeakGapMs);
    connect(&FGap, &QTimer::timeout, this, [this] {
        if (FPending)
            SpeakIfChanged();
        FPending = false;
    });
    FCheck.setInterval(CheckMs);
    connect(&FCheck, &QTimer::timeout, this, &SceneView::SpeakIfChanged);
}

void SceneView::Changed()
{
    if (FGap.isActive()) {
        FPending = true;
        return;
    }
    SpeakIfChanged();
    FGap.start();
}

void SceneView::SpeakIfChanged()
{
    const QString words = SceneStateText();
    if (words == FSpoken)
        return;
    FSpoken = words;
    QAccessibleEvent name(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleValueChangeEvent value(this, words);
    QAccessible::updateAccessibility(&value);
    emit Said(words);
}

void SceneView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FCheck.start();
}

void SceneView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    FCheck.stop();
    FGap.stop();
    FPending = false;
}

void SceneView::paintEvent(QPaintEvent *)
{
    if (SceneBitmap.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, SceneBitmap);
}

void SceneView::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // buttons() gives every button held, so a press made while another is down reports both.
    emit MousePressed(event->buttons(), p.x(), p.y());
}

void SceneView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit MouseMoved(event->buttons(), p.x(), p.y());
}
