// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"
#include "DisplayFixtures.h"

#include "Collisions.h"
#include "SceneSpeech.h"

#include <QTest>

class TestSceneSpeech : public QObject {
    Q_OBJECT
private slots:
    void rateWords_data();
    void rateWords();
    void sceneWords_data();
    void sceneWords();
};

void TestSceneSpeech::rateWords_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("words");
    QTest::newRow("decimal comma") << 4.2 << "4,2 chocs";
    QTest::newRow("rounded") << 1.5625 << "1,6 choc";
    QTest::newRow("singular below 2") << 1.94 << "1,9 choc";
    QTest::newRow("plural once it reads 2") << 1.96 << "2,0 chocs";
    QTest::newRow("none") << 0.0 << "0,0 choc";
    QTest::newRow("no thousands blank") << 1234.54 << "1234,5 chocs";
}

void TestSceneSpeech::rateWords()
{
    QFETCH(double, rate);
    QTEST(RateWords(rate), "words");
}

void TestSceneSpeech::sceneWords_data()
{
    QTest::addColumn<int>("pc");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("laidOut");
    QTest::addColumn<QString>("words");
    // Scene 563 x 389, radius 10: MinY 30, MaxY 359. Five molecules from
    // Y 100 at |VY| 10 stand on 30 .. 350, 32 steps apart: one impact each
    // every 64 ticks, 5 * 20 / 64 = 1.5625 a second. Piston at 50 %:
    // PistonY 184, MaxY 174; they turn at 170, 14 steps: 5 * 20 / 28 = 3.57.
    QTest::newRow("running") << 100 << false << true << "5 molécules, piston à 100 %, 1,6 choc par seconde, en marche";
    QTest::newRow("paused") << 100 << true << true << "5 molécules, piston à 100 %, 1,6 choc par seconde, en pause";
    QTest::newRow("squeezed") << 50 << false << true << "5 molécules, piston à 50 %, 3,6 chocs par seconde, en marche";
    QTest::newRow("not laid out: no rate") << 100 << false << false << "5 molécules, piston à 100 %, en marche";
}

void TestSceneSpeech::sceneWords()
{
    QFETCH(int, pc);
    QFETCH(bool, paused);
    QFETCH(bool, laidOut);
    LayOutScene(563, 389, 10, pc);
    NbMolecs = 5;
    for (int i = 1; i <= 5; ++i) {
        Molecs[i].X = 100.0L + 50 * i;
        Molecs[i].Y = 100.0L;
        Molecs[i].VX = 1.0L;
        Molecs[i].VY = i % 2 ? 10.0L : -10.0L;
    }
    if (!laidOut)
        MaxY = MinY - 1;
    CollisionsFlag = false;
    ScenePaused = paused;
    QTEST(SceneStateText(), "words");
    ScenePaused = false;
}

FLUXAR_TEST(TestSceneSpeech)
#include "TestSceneSpeech.moc"
