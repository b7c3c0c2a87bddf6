// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel's three lists under the program's style: the longest
// entries fit the text field beside the arrow, and a list drops down as 14 px
// rows, at most 12 visible, the current entry selected.

#include "TestRegistry.h"

#include "ControlF.h"
#include "FluxarStyle.h"
#include "ui_ControlF.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>

// Checks the panel's three combo boxes in two states: closed, comparing the text's width with the
// rectangles the style gives out, and dropped down, counting row rectangles inside the popup's
// viewport. Each data row carries a list number, which List() turns into a combo box of a freshly
// built panel. The style is installed once for the whole class and replaced at the end, because
// RunAll() runs the test classes in one process and they share the application's style.
class TestPanelLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void longestEntriesFit_data();
    void longestEntriesFit();
    void dropsDownAsTwelveRowsOf14_data();
    void dropsDownAsTwelveRowsOf14();

private:
    QString FBaseStyle;
};

namespace {
// 0 and 1 pick the count and size lists, and any other number the speed list. The box belongs to
// the panel, so the pointer must not outlive it.
QComboBox *List(TControlF &panel, int list)
{
    auto &ui = panel.Form();
    return list == 0 ? ui.NbCombo : list == 1 ? ui.SizeCombo : ui.SpeedCombo;
}
}

void TestPanelLists::initTestCase()
{
    // Only the name is kept: setStyle() deletes the style it replaces, so a saved pointer would
    // dangle by the time of cleanupTestCase().
    FBaseStyle = QApplication::style()->name();
    QApplication::setStyle(new FluxarStyle);
}

void TestPanelLists::cleanupTestCase()
{
    QApplication::setStyle(QStyleFactory::create(FBaseStyle));
}

void TestPanelLists::longestEntriesFit_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QRect>("box");
    QTest::newRow("500 molecules") << 0 << QStringLiteral(" 500 molécules") << QRect(26, 15, 97, 22);
    QTest::newRow("400 molecules") << 0 << QStringLiteral(" 400 molécules") << QRect(26, 15, 97, 22);
    QTest::newRow("50 pixels") << 1 << QStringLiteral(" 50 pixels") << QRect(152, 15, 77, 22);
    QTest::newRow("40 pixels/c") << 2 << QStringLiteral(" 40 pixels/c") << QRect(26, 62, 81, 22);
}

void TestPanelLists::longestEntriesFit()
{
    QFETCH(int, list);
    QFETCH(QString, entry);
    QFETCH(QRect, box);
    TControlF panel;
    QComboBox *combo = List(panel, list);
    QCOMPARE(combo->geometry(), box);  // the box keeps its place and size
    // An entry missing from the list gives index -1 and so an empty current text, which the next
    // comparison catches.
    combo->setCurrentIndex(combo->findText(entry));
    QCOMPARE(combo->currentText(), entry);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.currentText = entry;
    QStyle *style = combo->style();
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    // The label is drawn 1 px in from each side of the field.
    const int textWidth = QFontMetrics(combo->font()).horizontalAdvance(entry) + 2;
    qInfo("%s: text %d px, field %d px, arrow x %d", qPrintable(entry), textWidth, field.width(), arrow.x());
    // QRect::right() is the last column inside the rectangle, so the strict comparison means that
    // field and arrow share no column.
    QVERIFY(field.right() < arrow.left());
    QVERIFY(arrow.right() < combo->width());
    QVERIFY2(textWidth <= field.width(), qPrintable(QStringLiteral("%1 > %2").arg(textWidth).arg(field.width())));
}

void TestPanelLists::dropsDownAsTwelveRowsOf14_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("visible");
    QTest::newRow("16 counts, 500 current") << 0 << 15 << 12;
    QTest::newRow("16 sizes, first current") << 1 << 0 << 12;
    QTest::newRow("11 speeds, all visible") << 2 << 4 << 11;
}

void TestPanelLists::dropsDownAsTwelveRowsOf14()
{
    QFETCH(int, list);
    QFETCH(int, current);
    QFETCH(int, visible);
    TControlF panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QComboBox *combo = List(panel, list);
    combo->setCurrentIndex(current);
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->visualRect(view->model()->index(current, 0)).height(), 14);
    QCOMPARE(view->currentIndex().row(), current);
    QVERIFY(view->selectionModel()->isSelected(view->currentIndex()));
    // Rows wholly inside the viewport.
    int shown = 0;
    // contains() adds 1 or 0. Going through all the rows makes the count independent of scrolling:
    // with row 15 of 16 current, the rows scrolled out above lie outside the viewport and add
    // nothing.
    for (int row = 0; row < combo->count(); ++row)
        shown += view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0)));
    QCOMPARE(shown, visible);
    // A list, not a menu: it opens on the box, not over the whole window.
    QVERIFY(view->window()->height() < 12 * 14 + 20);
    combo->hidePopup();
}

FLUXAR_TEST(TestPanelLists)
#include "TestPanelLists.moc"
