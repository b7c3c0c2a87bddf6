// SPDX-License-Identifier: GPL-3.0-or-later
// The focus seen on the screen, under the program's style: in each window,
// from its activation on and without a first Tab, the control with the
// focus is ringed, and every pixel of the ring differs from the unfocused
// look by at least 3:1.
//
// Contrast as WCAG 2 defines it: (L1 + 0.05) / (L2 + 0.05), L1 the lighter,
// L = 0.2126 R + 0.7152 G + 0.0722 B of the linear channels, a channel c of
// 0..1 being c / 12.92 up to 0.04045 and ((c + 0.055) / 1.055)^2.4 above.
// Worked by hand:
//   #ABABAB, the desktop style's edge of a control: c = 171/255 = 0.6706,
//     ((0.6706 + 0.055) / 1.055)^2.4 = 0.6877^2.4 = 0.4072 = L;
//   #26709E, its focus line: R 0.1490 -> 0.0194, G 0.4392 -> 0.1620,
//     B 0.6196 -> 0.3419; L = 0.0041 + 0.1159 + 0.0247 = 0.1447;
//     against #ABABAB (0.4572) / (0.1947) = 2.35, too little;
//   #000080, the ring: only B, 0.5020 -> 0.5279^2.4 = 0.2159, L = 0.0722 x
//     0.2159 = 0.01559;
//     against #ABABAB (0.4572) / (0.06559) = 6.97;
//   #EFEFEF, the window's face: c = 0.9373 -> 0.9405^2.4 = 0.8632 = L;
//     against the ring (0.9132) / (0.06559) = 13.92.
// The desktop style paints a window's face #EFEFEF, so a ring around a
// control on the plain face measures 13.92.

#include "TestRegistry.h"

#include "FluxarStyle.h"
#include "ProgramFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <cmath>

namespace {
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb rgb) { return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb)); }

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The control of a window by object name, class name or button text; the
// window's own focus when which is empty.
QWidget *Find(QWidget *window, const QString &which)
{
    if (which.isEmpty())
        return window->focusWidget();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (w->objectName() == which || QLatin1String(w->metaObject()->className()) == which
            || (button && button->text() == which))
            return w;
    }
    return nullptr;
}

// The 2 px band around the control, in the window's pixels.
QList<QPoint> Band(QWidget *control)
{
    const QRect inner(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    const QRect outer = inner.adjusted(-FluxarStyle::RingWidth, -FluxarStyle::RingWidth, FluxarStyle::RingWidth,
                                       FluxarStyle::RingWidth);
    QList<QPoint> band;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!inner.contains(x, y))
                band << QPoint(x, y);
    return band;
}

QImage Shot(QWidget *window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
} // namespace

class TestFocusRing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void contrastAsWorkedByHand();
    void ringedFromActivation_data();
    void ringedFromActivation();

private:
    QString FBaseStyle;
};

void TestFocusRing::initTestCase()
{
    FBaseStyle = QApplication::style()->name();
    QApplication::setStyle(new FluxarStyle);
}

void TestFocusRing::cleanupTestCase() { QApplication::setStyle(QStyleFactory::create(FBaseStyle)); }

void TestFocusRing::contrastAsWorkedByHand()
{
    QCOMPARE(std::round(Contrast(qRgb(0x26, 0x70, 0x9E), qRgb(0xAB, 0xAB, 0xAB)) * 100) / 100, 2.35);
    QCOMPARE(std::round(Contrast(FluxarStyle::RingColor.rgb(), qRgb(0xAB, 0xAB, 0xAB)) * 100) / 100, 6.97);
    QCOMPARE(std::round(Contrast(qRgb(0xEF, 0xEF, 0xEF), FluxarStyle::RingColor.rgb()) * 100) / 100, 13.92);
}

void TestFocusRing::ringedFromActivation_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");  // empty: the one the window gives the focus to
    QTest::newRow("menu link") << QStringLiteral("menu") << QString();
    QTest::newRow("options button") << QStringLiteral("options") << QString();
    QTest::newRow("options check box") << QStringLiteral("options") << QStringLiteral("SplashCheck");
    QTest::newRow("options tab") << QStringLiteral("options") << QStringLiteral("QTabBar");
    QTest::newRow("measures button") << QStringLiteral("measures") << QString();
    QTest::newRow("measures list") << QStringLiteral("measures") << QStringLiteral("QComboBox");
    QTest::newRow("measures table") << QStringLiteral("measures") << QStringLiteral("QTableWidget");
    QTest::newRow("help text") << QStringLiteral("help") << QStringLiteral("QTextBrowser");
    QTest::newRow("panel list") << QStringLiteral("panel") << QStringLiteral("NbCombo");
}

void TestFocusRing::ringedFromActivation()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    Program p(QString(), QStringLiteral(FLUXAR_HELP_SOURCE));
    QWidget *shown = window == QLatin1String("menu")      ? static_cast<QWidget *>(p.Main())
                   : window == QLatin1String("options")   ? static_cast<QWidget *>(p.Options())
                   : window == QLatin1String("measures")  ? static_cast<QWidget *>(p.Mesures())
                   : window == QLatin1String("panel")     ? static_cast<QWidget *>(p.Control())
                                                          : p.Help();
    shown->show();
    QApplication::setActiveWindow(shown);
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QWidget *target = Find(shown, control);
    QVERIFY(target);
    if (!control.isEmpty())
        target->setFocus(Qt::OtherFocusReason);  // as a click would, no key
    QTRY_COMPARE(QApplication::focusWidget(), target);
    const QImage focused = Shot(shown);
    target->clearFocus();
    QTRY_VERIFY(!QApplication::focusWidget());
    const QImage unfocused = Shot(shown);

    const QList<QPoint> band = Band(target);
    double least = 1e9;
    QPoint where;
    int ring = 0, inside = 0;
    for (const QPoint &at : band) {
        if (!focused.rect().contains(at))
            continue;
        ++inside;
        const double c = Contrast(focused.pixel(at), unfocused.pixel(at));
        if (c < least) {
            least = c;
            where = at;
        }
        ring += focused.pixel(at) == FluxarStyle::RingColor.rgb();
    }
    qInfo("least contrast %.2f at (%d, %d), %d ring pixels of %d", least, where.x(), where.y(), ring, inside);
    QVERIFY2(least >= 3.0, qPrintable(QStringLiteral("%1:1 at (%2, %3)").arg(least, 0, 'f', 2).arg(where.x()).arg(where.y())));
    QCOMPARE(ring, inside);  // a whole ring, not cut by the row the control sits in
}

FLUXAR_TEST(TestFocusRing)
#include "TestFocusRing.moc"
