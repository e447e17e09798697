// Tests of the status strip on a bare reading session, without the main window.
#include "engine/ReadingState.h"
#include "FakeLineSource.h"
#include "FakeReadingOptions.h"
#include "session/ReadingSession.h"
#include "support/Checks.h"
#include "support/FakeClock.h"
#include "support/SessionAccess.h"
#include "ui/panels/StatusStrip.h"
#include "ui/widgets/TTimer.h"

#include <QAction>
#include <QTest>

using namespace zl;
using zl::test::names;
using zl::test::stateOf;
using zl::test::FakeClock;

namespace {

constexpr qint64 kSecond = 1000;

struct StripFixture {
    StripFixture()
    {
        strip.attach(session, speedTimer, workTimer);
        for (QAction* a :
             {&timeAndSpeed, &timeOfReading, &timeOfWork, &inSigns, &inWords, &popupTimeAndSpeed,
              &popupTimeOfReading, &popupTimeOfWork, &popupInSigns, &popupInWords})
            a->setCheckable(true);
        strip.setViewItems({&timeAndSpeed, &timeOfReading, &timeOfWork, &inSigns, &inWords},
                           {&popupTimeAndSpeed, &popupTimeOfReading, &popupTimeOfWork,
                            &popupInSigns, &popupInWords});
    }

    // The strip's panels shown, by objectName, the strip itself included.
    QStringList shownPanels() const
    {
        QStringList shown;
        if (!strip.isHidden())
            shown << strip.objectName();
        for (TPanel* p :
             {strip.readingPanel(), strip.workPanel(), strip.signsPanel(), strip.wordsPanel()}) {
            if (!p->isHidden())
                shown << p->objectName();
        }
        return shown;
    }

    FakeLineSource lines{{QStringLiteral("раз два три")}};
    FakeReadingOptions options;
    FakeClock clock;
    QTimer tickTimer;
    ReadingSession session{lines, options, clock, tickTimer};
    TTimer speedTimer;
    TTimer workTimer;
    QAction timeAndSpeed, timeOfReading, timeOfWork, inSigns, inWords;
    QAction popupTimeAndSpeed, popupTimeOfReading, popupTimeOfWork, popupInSigns, popupInWords;
    StatusStrip strip;
};

} // namespace

class TestStatusStrip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figuresFollowTheSession();
    void checkMarksChooseThePanels_data();
    void checkMarksChooseThePanels();
};

void TestStatusStrip::figuresFollowTheSession()
{
    StripFixture f;
    TPanel* reading = f.strip.readingPanel();
    TPanel* signs = f.strip.signsFigure();
    TPanel* words = f.strip.wordsFigure();

    // The reading time waits for the mark of the first run.
    f.session.start();
    f.clock.advance(5 * kSecond);
    f.strip.speedTick();
    QCOMPARE(reading->caption(), QStringLiteral("0:00:00   "));
    f.workTimer.Tag = 1;
    f.strip.speedTick();
    QCOMPARE(reading->caption(), QStringLiteral("0:00:05"));

    // The figures come on the tick the cadence reaches 3, from the session's counters.
    f.speedTimer.Tag = 2;
    stateOf(f.session).WordCount = 50;
    stateOf(f.session).CharCount = 300;
    f.strip.speedTick();
    QCOMPARE(words->caption(), QStringLiteral("600"));
    QCOMPARE(signs->caption(), QStringLiteral("3600"));

    // A reset of the session's counters empties them at once and warms up again: two cadences.
    f.clock.advance(kSecond);
    f.session.resetCounters();
    QVERIFY(words->caption().isEmpty() && signs->caption().isEmpty());
    QCOMPARE(f.speedTimer.Tag, -6);
    stateOf(f.session).WordCount = 20;
    stateOf(f.session).CharCount = 120;
    for (int tick = 1; tick <= 8; ++tick) {
        f.clock.advance(kSecond / 4);
        f.strip.speedTick();
        QVERIFY2(signs->caption().isEmpty(), qPrintable(QString::number(tick)));
    }
    f.clock.advance(kSecond);
    f.strip.speedTick();
    QCOMPARE(signs->caption(), QStringLiteral("2400"));
    QCOMPARE(words->caption(), QStringLiteral("400"));

    // The resets: the reading time shows zero at once, the work time on its next tick.
    f.strip.resetReadingTime();
    QCOMPARE(reading->caption(), QStringLiteral("0:00:00"));
    QCOMPARE(f.session.readingTime(), 0);
    f.clock.advance(3 * kSecond);
    f.strip.resetWorkTime();
    f.clock.advance(2 * kSecond);
    f.strip.workTick();
    QCOMPARE(f.strip.workPanel()->caption(), QStringLiteral("0:00:02"));
}

void TestStatusStrip::checkMarksChooseThePanels_data()
{
    QTest::addColumn<bool>("strip");
    QTest::addColumn<bool>("work");  // the work time rather than the reading time
    QTest::addColumn<bool>("words"); // the speed in words rather than in characters
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("reading time, characters")
        << true << false << false << names({"PnTimeAndSpeed", "PnReading", "PnSigns"});
    QTest::newRow("work time, words")
        << true << true << true << names({"PnTimeAndSpeed", "PnWork", "PnWords"});
    QTest::newRow("strip hidden keeps its choices")
        << false << true << false << names({"PnWork", "PnSigns"});
}

void TestStatusStrip::checkMarksChooseThePanels()
{
    QFETCH(bool, strip);
    QFETCH(bool, work);
    QFETCH(bool, words);
    QFETCH(QStringList, shown);

    StripFixture f;
    f.timeAndSpeed.setChecked(strip);
    f.timeOfWork.setChecked(work);
    f.timeOfReading.setChecked(!work);
    f.inWords.setChecked(words);
    f.inSigns.setChecked(!words);
    f.strip.showAsChecked();
    QCOMPARE(f.shownPanels(), shown);

    // Each choice shows one panel of its pair and moves the marks; the popup mirrors them.
    f.strip.showTimeOfReading();
    f.strip.showSpeedInWords();
    f.strip.toggleTimeAndSpeed();
    QCOMPARE(f.strip.isHidden(), strip);
    QVERIFY(f.timeOfReading.isChecked() && !f.timeOfWork.isChecked());
    QVERIFY(f.inWords.isChecked() && !f.inSigns.isChecked());
    QVERIFY(!f.strip.readingPanel()->isHidden() && f.strip.workPanel()->isHidden());
    QVERIFY(!f.strip.wordsPanel()->isHidden() && f.strip.signsPanel()->isHidden());
    f.strip.mirrorToPopup();
    QCOMPARE(f.popupTimeAndSpeed.isChecked(), !strip);
    QVERIFY(f.popupTimeOfReading.isChecked() && !f.popupTimeOfWork.isChecked());
    QVERIFY(f.popupInWords.isChecked() && !f.popupInSigns.isChecked());
}

QTEST_MAIN(TestStatusStrip)
#include "tst_statusstrip.moc"
