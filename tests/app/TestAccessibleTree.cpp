// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets: every window of the program walked through
// Qt's accessibility interfaces, as the AT-SPI bridge walks them. A control
// a pupil can reach or act on must say what it is; an image in the tree must
// say what it shows (decorative ones are left out of the tree); a surface
// the program paints itself must not be a nameless blank.

#include "TestRegistry.h"

#include "BuiltInTexts.h"
#include "ProgramFixture.h"
#include "TimeStep.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QTest>

namespace {
QString Who(QAccessibleInterface *iface)
{
    QString who = QString::fromLatin1(QAccessible::staticMetaObject.enumerator(
                                          QAccessible::staticMetaObject.indexOfEnumerator("Role"))
                                          .valueToKey(iface->role()));
    if (QObject *object = iface->object()) {
        who += QLatin1Char(' ') + QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            who += QLatin1Char(' ') + object->objectName();
    }
    return who;
}

bool Actionable(QAccessibleInterface *iface)
{
    // A value a reader can change (a scroll bar, a spin box): the AT-SPI
    // bridge offers it Increase and Decrease.
    if (iface->valueInterface() && !iface->state().readOnly && iface->role() != QAccessible::ProgressBar)
        return true;
    QAccessibleActionInterface *actions = iface->actionInterface();
    if (!actions)
        return false;
    for (const QString &action : actions->actionNames())
        if (action != QAccessibleActionInterface::setFocusAction())
            return true;
    return false;
}

// A plain widget with nothing in it is a surface someone paints on: what
// must be named for it, the widget itself or the scroll area (a chart) whose
// viewport it is; null when it is no such surface.
QWidget *BareSurface(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || widget->metaObject() != &QWidget::staticMetaObject
        || !widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty() || widget->width() < 8
        || widget->height() < 8)
        return nullptr;
    auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget ? area : widget;
}

bool Named(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface && !iface->text(QAccessible::Name).trimmed().isEmpty();
}

void Walk(QAccessibleInterface *iface, const QString &path, QSet<QAccessibleInterface *> &seen, QStringList &offenders)
{
    if (!iface || !iface->isValid() || seen.contains(iface))
        return;
    seen.insert(iface);
    // A drop-down list is read through its box, which has the name; the
    // list's entries name themselves.
    QAccessibleInterface *parent = iface->parent();
    if (iface->role() == QAccessible::List && parent && parent->role() == QAccessible::ComboBox)
        return;
    const QString here = path.isEmpty() ? Who(iface) : path + QStringLiteral(" > ") + Who(iface);
    const QString name = iface->text(QAccessible::Name).trimmed();
    if ((iface->state().focusable || Actionable(iface)) && name.isEmpty())
        offenders << here + QStringLiteral(": control without a name");
    if (iface->role() == QAccessible::Graphic && iface->text(QAccessible::Description).trimmed().isEmpty())
        offenders << here + QStringLiteral(": image without a description");
    if (QWidget *surface = BareSurface(iface->object()); surface && !Named(surface))
        offenders << here + QStringLiteral(": painted surface without a name");
    // A list says its entry as its name: what it chooses is its label's.
    if (iface->role() == QAccessible::ComboBox && iface->relations(QAccessible::Label).isEmpty())
        offenders << here + QStringLiteral(": list not tied to its label");
    for (int i = 0; i < iface->childCount(); ++i)
        Walk(iface->child(i), here, seen, offenders);
}

// The offenders in a window's tree: hidden pages too (a tab widget lists
// all of its pages), which a reader reaches once they are shown.
QStringList Offenders(QWidget *window)
{
    QStringList offenders;
    QSet<QAccessibleInterface *> seen;
    Walk(QAccessible::queryAccessibleInterface(window), QString(), seen, offenders);
    return offenders;
}

void Show(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}
} // namespace

class TestAccessibleTree : public QObject {
    Q_OBJECT
private slots:
    void everyControlNamed_data();
    void everyControlNamed();
    void windowsTellThemselvesApart_data();
    void windowsTellThemselvesApart();
};

void TestAccessibleTree::everyControlNamed_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"menu", "animation", "panel", "options", "about", "help", "measures"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void TestAccessibleTree::everyControlNamed()
{
    QFETCH(QString, window);
    Program p(QString(), QStringLiteral(FLUXAR_HELP_SOURCE));
    QWidget *shown = nullptr;
    if (window == QLatin1String("menu")) {
        shown = p.Main();
        Show(shown);
    } else if (window == QLatin1String("animation") || window == QLatin1String("panel")) {
        p.Main()->Type1MenuClick();  // the animation window with its panel
        QVERIFY(QTest::qWaitForWindowExposed(p.Display()));
        shown = window == QLatin1String("panel") ? static_cast<QWidget *>(p.Control()) : p.Display();
    } else if (window == QLatin1String("options")) {
        shown = p.Options();
        Show(shown);
    } else if (window == QLatin1String("about")) {
        p.Splash()->SetTag(1);
        shown = p.Splash();
        Show(shown);
    } else if (window == QLatin1String("help")) {
        p.Help()->ShowTopic(QStringLiteral("Sommaire"));
        shown = p.Help();
    } else {
        p.Main()->Type1MenuClick();  // so that the sweeps are offered
        p.Mesures()->ShowWindow();
        shown = p.Mesures();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        for (int i = 0; i < 20; ++i)
            StepMolecs();
        p.Mesures()->RelevBoutClick();  // a row, and its cells in the tree
        QCOMPARE(int(p.Mesures()->Rows().size()), 1);
    }
    const QStringList offenders = Offenders(shown);
    // Each with its whole path above; the failure says the last two steps.
    QStringList shortly;
    for (const QString &offender : offenders) {
        qWarning("%s", qPrintable(offender));
        shortly << offender.section(QStringLiteral(" > "), -2);
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(QStringLiteral("%1 offenders:\n").arg(offenders.size())
                                             + shortly.join(QLatin1Char('\n'))));
}

void TestAccessibleTree::windowsTellThemselvesApart_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("description");
    // The menu and the animation carry the same title, the version line.
    QTest::newRow("menu") << QStringLiteral("menu") << QStringLiteral("Menu");
    QTest::newRow("animation") << QStringLiteral("animation") << QStringLiteral("Animation");
    QTest::newRow("splash") << QStringLiteral("splash") << QStringLiteral("Écran de démarrage");
    QTest::newRow("about") << QStringLiteral("about") << QStringLiteral("A propos");
}

void TestAccessibleTree::windowsTellThemselvesApart()
{
    QFETCH(QString, window);
    QFETCH(QString, description);
    Program p;
    QWidget *shown = window == QLatin1String("menu") ? static_cast<QWidget *>(p.Main())
                   : window == QLatin1String("animation") ? static_cast<QWidget *>(p.Display())
                                                          : p.Splash();
    if (window == QLatin1String("about"))
        p.Splash()->SetTag(1);
    Show(shown);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(shown);
    // Named by the title a pupil would read: the version line, for the
    // splash too, whose own caption is never shown.
    QCOMPARE(iface->text(QAccessible::Name), VersionText);
    QCOMPARE(iface->text(QAccessible::Description), description);
    const bool splash = shown == p.Splash();
    QCOMPARE(shown->windowTitle(), splash ? QStringLiteral("SplashF") : VersionText);  // the titles stay
    shown->close();
}

FLUXAR_TEST(TestAccessibleTree)
#include "TestAccessibleTree.moc"
