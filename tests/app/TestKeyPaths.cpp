// SPDX-License-Identifier: GPL-3.0-or-later
// The program worked without a mouse: from the control a window gives the
// focus to at its activation, so many Tabs, then one key, and what it does.

#include "TestRegistry.h"

#include "ProgramFixture.h"
#include "TimeStep.h"
#include "ui_MainF.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace {
// Two readings in the measurement table, the first selected.
void TwoRows(TMesuresF *window)
{
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 20; ++i)
            StepMolecs();
        window->RelevBoutClick();
    }
    QCOMPARE(int(window->Rows().size()), 2);
    window->findChild<QTableWidget *>()->selectRow(0);
}

QString FocusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (auto *button = qobject_cast<QAbstractButton *>(focus))
        return button->text();
    return focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className()) : focus->objectName();
}
} // namespace

class TestKeyPaths : public QObject {
    Q_OBJECT
private slots:
    void keyPath_data();
    void keyPath();
};

void TestKeyPaths::keyPath_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("reached");  // the control the Tabs lead to
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");
    // The menu window's links, in screen order; the inert " Non utilisé "
    // is passed over, and the last Tab comes back to the first.
    QTest::newRow("menu: Enter on the first link") << "menu" << 0 << "LinkLab1" << int(Qt::Key_Return) << "animation shown";
    QTest::newRow("menu: Space on the help link") << "menu" << 1 << "LinkLab4" << int(Qt::Key_Space) << "help shown";
    QTest::newRow("menu: Enter on the other programs") << "menu" << 2 << "LinkLab3" << int(Qt::Key_Enter) << "help shown";
    QTest::newRow("menu: Space on quit") << "menu" << 3 << "LinkLab5" << int(Qt::Key_Space) << "menu closed";
    QTest::newRow("menu: Tab round to the first") << "menu" << 4 << "LinkLab1" << int(Qt::Key_Backtab) << "on LinkLab5";
    // The measurement window opens on "Relever"; Enter on a button presses
    // that button, never "Relever".
    QTest::newRow("measures: Enter on Relever") << "measures" << 0 << "&Relever" << int(Qt::Key_Return) << "3 rows";
    QTest::newRow("measures: Enter on Supprimer") << "measures" << 1 << "&Supprimer" << int(Qt::Key_Return) << "1 rows";
    QTest::newRow("measures: Enter on Effacer") << "measures" << 2 << "&Effacer" << int(Qt::Key_Enter) << "0 rows";
    // Duration list, then the table: its rows do not keep the Tab.
    QTest::newRow("measures: Tab out of the table") << "measures" << 7 << "QTableWidget" << int(Qt::Key_Tab) << "on &Copier";
    QTest::newRow("measures: Backtab out of the table") << "measures" << 7 << "QTableWidget" << int(Qt::Key_Backtab) << "on QComboBox";
}

void TestKeyPaths::keyPath()
{
    QFETCH(QString, window);
    QFETCH(int, tabs);
    QFETCH(QString, reached);
    QFETCH(int, key);
    QFETCH(QString, effect);
    Program p(QString(), QStringLiteral(FLUXAR_HELP_SOURCE));
    QWidget *shown = p.Main();
    if (window == QLatin1String("measures")) {
        p.Main()->Type1MenuClick();  // the gas runs in the animation
        shown = p.Mesures();
        TwoRows(p.Mesures());
    }
    shown->show();
    QApplication::setActiveWindow(shown);
    QVERIFY(QTest::qWaitForWindowActive(shown));
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusName(), reached);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    if (effect == QLatin1String("animation shown"))
        QVERIFY(p.Display()->isVisible() && !p.Main()->isVisible());
    else if (effect == QLatin1String("help shown"))
        QVERIFY(p.Help()->isVisible());
    else if (effect == QLatin1String("menu closed"))
        QVERIFY(!p.Main()->isVisible());
    else if (effect.startsWith(QLatin1String("on ")))
        QCOMPARE(FocusName(), effect.mid(3));
    else if (effect.endsWith(QLatin1String(" rows")))
        QCOMPARE(int(p.Mesures()->Rows().size()), effect.section(QLatin1Char(' '), 0, 0).toInt());
    else
        QFAIL("unknown effect");
}

FLUXAR_TEST(TestKeyPaths)
#include "TestKeyPaths.moc"
