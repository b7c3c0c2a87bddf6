// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinButtonAccessible.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>

namespace {

QString HalfName(const TSpinHalf &half)
{
    const QString word = half.Half() == TSpinButton::Up ? QStringLiteral("Plus") : QStringLiteral("Moins");
    const QString &list = half.Spin()->ListName();
    return list.isEmpty() ? word : word + QStringLiteral(" : ") + list;
}

class SpinHalfAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit SpinHalfAccessible(TSpinHalf *half) : QAccessibleObject(half) {}

    TSpinHalf *Half() const { return static_cast<TSpinHalf *>(object()); }
    QWindow *window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(Half()->Spin()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? HalfName(*Half()) : QString();
    }

    QRect rect() const override
    {
        const TSpinButton *spin = Half()->Spin();
        const QRect local = spin->HalfRect(Half()->Half());
        return QRect(spin->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const TSpinButton *spin = Half()->Spin();
        s.invisible = !spin->isVisible();
        s.disabled = !spin->isEnabled();
        s.pressed = spin->Pressed() == Half()->Half();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        TSpinButton *spin = Half()->Spin();
        if (action == pressAction() && spin->isEnabled())
            spin->Activate(Half()->Half());
    }
};

class SpinButtonAccessible : public QAccessibleWidget {
public:
    explicit SpinButtonAccessible(TSpinButton *spin) : QAccessibleWidget(spin, QAccessible::Grouping) {}

    TSpinButton *Spin() const { return static_cast<TSpinButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        const QString &list = Spin()->ListName();
        if (t == QAccessible::Name && Spin()->accessibleName().isEmpty() && !list.isEmpty())
            return QStringLiteral("Plus ou moins : ") + list;
        if (t == QAccessible::Description && Spin()->accessibleDescription().isEmpty())
            return QStringLiteral("Haut ou + : plus ; Bas ou - : moins");
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        const TSpinButton::Half half = index == 0 ? TSpinButton::Up : index == 1 ? TSpinButton::Down : TSpinButton::None;
        QObject *object = Spin()->HalfObject(half);
        return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        for (int i = 0; i < 2; ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const TSpinButton::Half half = Spin()->HalfAt(Spin()->mapFromGlobal(QPoint(x, y)));
        return half == TSpinButton::None ? nullptr : child(half == TSpinButton::Up ? 0 : 1);
    }
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TSpinButton"))
        return new SpinButtonAccessible(static_cast<TSpinButton *>(object));
    if (className == QLatin1String("TSpinHalf"))
        return new SpinHalfAccessible(static_cast<TSpinHalf *>(object));
    return nullptr;
}

} // namespace

void InstallSpinButtonAccessible()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}
