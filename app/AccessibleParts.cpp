// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleParts.h"

#include "SupLabU.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace {
bool Decorative(const QObject *object) { return object->property("decorative").toBool(); }

class LinkLabel : public QAccessibleWidget {
public:
    explicit LinkLabel(TSuperLab *label) : QAccessibleWidget(label, QAccessible::Link) {}
    TSuperLab *Label() const { return static_cast<TSuperLab *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Label()->text().trimmed();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = s.disabled || !Label()->LinkEnabled();
        s.linked = !s.disabled;
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (!state().disabled)
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && !state().disabled)
            emit Label()->clicked();
        else
            QAccessibleWidget::doAction(action);
    }
};

class Image : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit Image(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override { return widget()->size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }
};

// Qt's scroll bars have no name; a reader says which way this one scrolls.
class ScrollBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScrollBar(QScrollBar *bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}
    QScrollBar *Bar() const { return static_cast<QScrollBar *>(widget()); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Bar()->orientation() == Qt::Vertical ? QStringLiteral("Défilement vertical")
                                                        : QStringLiteral("Défilement horizontal");
        if (t == QAccessible::Value)
            return QString::number(Bar()->value());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant &value) override { Bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }
};

// A plain container whose decorative children are left out; the others, as
// Qt lists them (no windows, menus or focus ring).
class Container : public QAccessibleWidget {
public:
    explicit Container(QWidget *widget) : QAccessibleWidget(widget) {}
    QList<QWidget *> Shown() const
    {
        QList<QWidget *> shown;
        for (QWidget *child : widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !qobject_cast<QFocusFrame *>(child) && !qobject_cast<QMenu *>(child)
                && !Decorative(child))
                shown << child;
        return shown;
    }
    int childCount() const override { return int(Shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> shown = Shown();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(Shown().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Asked once for each class up the object's line: answer for its own.
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *label = qobject_cast<TSuperLab *>(widget))
        return new LinkLabel(label);
    if (auto *bar = qobject_cast<QScrollBar *>(widget))
        return new ScrollBar(bar);
    if (widget->property("image").toBool())
        return new Image(widget);
    if (widget->metaObject() == &QWidget::staticMetaObject) {
        const QList<QWidget *> children = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (std::any_of(children.begin(), children.end(), Decorative))
            return new Container(widget);
    }
    return nullptr;
}
} // namespace

void InstallAccessibleParts()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}
