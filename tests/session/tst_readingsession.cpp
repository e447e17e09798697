// Tests of the reading session on fake lines and a fake clock; the tests call tick() themselves.
#include "FakeLineSource.h"
#include "FakeReadingOptions.h"
#include "session/ReadingSession.h"
#include "support/FakeClock.h"
#include "support/SessionAccess.h"
#include "support/TextFixtures.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zl;
using zl::test::stateOf;
using zl::test::FakeClock;
using zl::test::wordLines;
using zl::test::wordRun;

namespace {

constexpr int kDelay = 100;

// A session over fake lines with one word per chunk, one display line and a delay of kDelay.
struct Fixture {
    explicit Fixture(const QStringList& text) : lines(text)
    {
        options.length = 1;
        session.setDelay(kDelay);
    }

    ReadingState& state() { return stateOf(session); }

    // The chunks of the next tick; empty when the tick showed nothing.
    QStringList tick()
    {
        QSignalSpy shown(&session, &ReadingSession::chunksReady);
        session.tick();
        return shown.isEmpty() ? QStringList() : shown.first().first().toStringList();
    }

    // Ticks on time until `chunk` shows; the number of slots that took, or -1.
    int slotsUntil(const QString& chunk, int limit = 60)
    {
        for (int slot = 1; slot <= limit; ++slot) {
            clock.advance(kDelay);
            if (tick().value(0) == chunk)
                return slot;
        }
        return -1;
    }

    FakeLineSource lines;
    FakeReadingOptions options;
    FakeClock clock;
    QTimer timer;
    ReadingSession session{lines, options, clock, timer};
};

} // namespace

class TestReadingSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startAndStopKeepTheRunAndItsTime();
    void ticksFillTheLineCount();
    void noDisplayTakesNoChunksButCountsThePause();
    void endOfTextStopsOnTheNextTick();
    void percentOfTheText_data();
    void percentOfTheText();
    void seekMovesTheStream_data();
    void seekMovesTheStream();
    void goToStartLeavesTheTicksAlone();
    void suspendAndResume();
    void lateTickTakesItsSlotAndShortensTheWait();
    void lateTickCountsMissedSlotsAgainstThePause_data();
    void lateTickCountsMissedSlotsAgainstThePause();
    void newDelayStartsAFreshGrid();
    void countersAndTimes();
    void runFactsCountWhatWasShownWhileItShowed();
    void stepsBackShowTheChunksAgainAndCountThemOnce();
    void stepBackToTheSentenceStart();
    void stepBackOnSeveralLines();
};

void TestReadingSession::startAndStopKeepTheRunAndItsTime()
{
    Fixture f(wordLines(3, 5));
    QSignalSpy running(&f.session, &ReadingSession::runningChanged);
    QSignalSpy reset(&f.session, &ReadingSession::countersReset);
    f.state().EndOfText = true;
    f.state().StreamDone = true;

    f.session.start();
    QVERIFY(f.session.running());
    QVERIFY(f.session.ticking());
    QVERIFY(!f.state().EndOfText && !f.state().StreamDone);
    QCOMPARE(f.session.readStart(), f.clock.now);
    QCOMPARE(f.session.countStart(), f.clock.now);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(running.size(), 1);
    QCOMPARE(running.first().first().toBool(), true);

    f.clock.advance(4000);
    f.session.stop();
    QVERIFY(!f.session.running());
    QVERIFY(!f.session.ticking());
    QCOMPARE(f.session.readTotal(), 4000);
    QCOMPARE(running.size(), 2);
    QCOMPARE(running.last().first().toBool(), false);

    // A second stop changes nothing; the next run adds to the total.
    f.clock.advance(1000);
    f.session.stop();
    QCOMPARE(f.session.readTotal(), 4000);
    QCOMPARE(running.size(), 2);
    f.session.start();
    f.clock.advance(500);
    QCOMPARE(f.session.readingTime(), 4500);
    f.session.stop();
    QCOMPARE(f.session.readTotal(), 4500);
}

void TestReadingSession::ticksFillTheLineCount()
{
    Fixture f(wordLines(4, 3));
    QSignalSpy percent(&f.session, &ReadingSession::percentChanged);
    f.session.setLineCount(3);
    f.session.start();

    QCOMPARE(f.tick(), QStringList({QStringLiteral("р000с000"), QStringLiteral("р000с001"),
                                    QStringLiteral("р000с002")}));
    // All four lines are fetched at once (the buffer tops up to 400 characters); every fetched
    // line and every tick report the share.
    QCOMPARE(f.state().CurLine, 0); // the pass has wrapped round to the first line
    QVERIFY(f.state().StreamDone);
    QVERIFY(!percent.isEmpty());
    QCOMPARE(percent.last().first().toInt(), 0);
    // The top-up earned a pause tick; then the next words.
    QCOMPARE(f.tick(), QStringList());
    QCOMPARE(f.tick().value(0), QStringLiteral("р001с000"));
}

void TestReadingSession::noDisplayTakesNoChunksButCountsThePause()
{
    Fixture f(wordLines(2, 5));
    bool shown = false;
    f.session.setDisplayCheck([&shown] { return shown; });
    f.session.start();
    f.state().PauseTicks = 1;
    QSignalSpy percent(&f.session, &ReadingSession::percentChanged);

    QCOMPARE(f.tick(), QStringList()); // the pause tick
    QCOMPARE(f.state().PauseTicks, 0);
    QCOMPARE(f.tick(), QStringList()); // nothing to show on
    QCOMPARE(f.state().ReadBuffer.size(), 0);
    QCOMPARE(percent.size(), 1); // the share is set again all the same
    shown = true;
    QCOMPARE(f.tick(), QStringList({QStringLiteral("р000с000")}));
}

void TestReadingSession::endOfTextStopsOnTheNextTick()
{
    Fixture f({QStringLiteral("один два")});
    f.session.setLineCount(2);
    QSignalSpy ended(&f.session, &ReadingSession::endOfText);
    f.session.start();

    QCOMPARE(f.tick(), QStringList({QStringLiteral("один"), QStringLiteral("два")}));
    // The text ends inside the tick: the lines after it come empty.
    QStringList last;
    for (int i = 0; i < 10 && !f.state().EndOfText; ++i)
        last = f.tick();
    QVERIFY(f.state().EndOfText);
    QCOMPARE(last, QStringList({QString(), QString()}));
    QVERIFY(f.session.running());
    QCOMPARE(ended.size(), 0);

    // The next tick ends the run, even with a pause pending.
    f.state().PauseTicks = 2;
    QCOMPARE(f.tick(), QStringList());
    QVERIFY(!f.session.running());
    QVERIFY(!f.session.ticking());
    QCOMPARE(ended.size(), 1);

    // A new start reads the text again from the first line.
    f.session.start();
    QVERIFY(!f.state().EndOfText);
    f.state().PauseTicks = 0;
    QCOMPARE(f.tick(), QStringList({QStringLiteral("один"), QStringLiteral("два")}));
}

void TestReadingSession::percentOfTheText_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("lineAtPercent"); // the line a seek to `percent` picks

    QTest::newRow("empty text") << 0 << 5 << 0 << 0;
    QTest::newRow("start") << 7 << 0 << 0 << 0;
    QTest::newRow("rounds down") << 3 << 2 << 66 << 1;
    QTest::newRow("exact") << 200 << 50 << 25 << 50;
    QTest::newRow("huge text") << 40'000'000 << 39'999'999 << 99 << 39'600'000;
}

void TestReadingSession::percentOfTheText()
{
    QFETCH(int, lines);
    QFETCH(int, line);
    QFETCH(int, percent);
    QFETCH(int, lineAtPercent);

    // A line source of any size without its text: only the count is asked for.
    struct CountOnly : LineSource {
        int count = 0;
        int lineCount() const override { return count; }
        QString line(int) const override { return QStringLiteral("слово"); }
    } source;
    source.count = lines;
    FakeReadingOptions options;
    FakeClock clock;
    QTimer timer;
    ReadingSession session(source, options, clock, timer);

    QCOMPARE(session.percentOf(line), percent);
    QCOMPARE(ReadingSession::percentOf(line, lines), percent);
    QCOMPARE(session.lineAt(percent), lineAtPercent);
    session.placeAt(line);
    QCOMPARE(session.percent(), percent);
}

void TestReadingSession::seekMovesTheStream_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("passDone"); // the pass over the text had fetched its last line

    QTest::newRow("stopped") << false << false;
    QTest::newRow("running") << true << false;
    QTest::newRow("running, pass done") << true << true;
}

void TestReadingSession::seekMovesTheStream()
{
    QFETCH(bool, running);
    QFETCH(bool, passDone);

    Fixture f(wordLines(100, 10));
    if (running) {
        f.session.start();
        QCOMPARE(f.slotsUntil(QStringLiteral("р000с000")), 1);
    }
    f.state().ReadBuffer.setText(QStringLiteral("старое слово "));
    f.state().StreamDone = passDone;
    const qint64 countStart = f.session.countStart();
    f.clock.advance(kDelay / 2); // between slots: the seek starts a fresh grid

    f.session.seekPercent(40);
    QCOMPARE(f.state().CurLine, 40);
    QVERIFY(f.state().ReadBuffer.isEmpty());
    QVERIFY(!f.state().StreamDone);
    QCOMPARE(f.session.ticking(), running);
    QCOMPARE(f.session.running(), running);
    QCOMPARE(f.session.countStart(), countStart); // a seek keeps the speed counters
    if (running) {
        f.state().PauseTicks = 0;
        f.clock.advance(kDelay);
        QCOMPARE(f.tick(), QStringList({QStringLiteral("р040с000")}));
        QCOMPARE(f.timer.interval(), kDelay); // on time on the new grid
    }
}

void TestReadingSession::goToStartLeavesTheTicksAlone()
{
    Fixture f(wordLines(10, 5));
    f.session.start();
    QCOMPARE(f.slotsUntil(QStringLiteral("р000с000")), 1);
    f.state().CurLine = 6;
    f.state().StreamDone = true;
    QSignalSpy percent(&f.session, &ReadingSession::percentChanged);

    f.session.goToStart();
    QCOMPARE(f.state().CurLine, 0);
    QVERIFY(f.state().ReadBuffer.isEmpty() && !f.state().StreamDone);
    QCOMPARE(percent.size(), 1);
    QCOMPARE(percent.first().first().toInt(), 0);
    QVERIFY(f.session.ticking());
    QCOMPARE(f.slotsUntil(QStringLiteral("р000с000")), 2); // after the pending top-up pause
}

void TestReadingSession::suspendAndResume()
{
    Fixture f(wordLines(3, 5));
    QSignalSpy ticking(&f.session, &ReadingSession::tickingChanged);

    // Without a run, resuming starts nothing.
    f.session.suspend();
    f.session.resume();
    QVERIFY(!f.session.ticking());

    f.session.start();
    const qint64 started = f.clock.now;
    f.clock.advance(3000);
    f.session.suspend();
    QVERIFY(f.session.running());
    QVERIFY(!f.session.ticking());
    QCOMPARE(ticking.last().first().toBool(), false);
    QCOMPARE(f.session.countStart(), started);

    f.clock.advance(2000);
    f.session.resume();
    QVERIFY(f.session.ticking());
    QCOMPARE(ticking.last().first().toBool(), true);
    QCOMPARE(f.session.countStart(), f.clock.now); // fresh speed counters
    QCOMPARE(f.session.readStart(), started);      // the run goes on
    f.clock.advance(kDelay);
    QCOMPARE(f.tick(), QStringList({QStringLiteral("р000с000")}));
}

// The tick of slot 2 comes in the middle of slot 4: one chunk, and the timer waits only for
// slot 5; from there the full delay runs again.
void TestReadingSession::lateTickTakesItsSlotAndShortensTheWait()
{
    Fixture f({wordRun(QStringLiteral("слово"), 40)});
    f.session.start();

    f.clock.advance(kDelay);
    QCOMPARE(f.tick(), QStringList({QStringLiteral("слово000")}));
    f.clock.advance(3 * kDelay + kDelay / 2);
    QCOMPARE(f.tick(), QStringList({QStringLiteral("слово001")}));
    QVERIFY(f.timer.isActive());
    QCOMPARE(f.timer.interval(), kDelay - kDelay / 2);
    f.clock.advance(kDelay - kDelay / 2);
    QCOMPARE(f.tick(), QStringList({QStringLiteral("слово002")}));
    QCOMPARE(f.timer.interval(), kDelay);
    f.clock.advance(kDelay);
    QCOMPARE(f.tick(), QStringList({QStringLiteral("слово003")}));
    QCOMPARE(f.timer.interval(), kDelay);
}

void TestReadingSession::lateTickCountsMissedSlotsAgainstThePause_data()
{
    QTest::addColumn<int>("missed");   // slots the tick after "бета." misses
    QTest::addColumn<int>("nextSlot"); // slot of "гамма", counted from the slot of "бета."

    // "бета." ends a sentence: it stays for three slots.
    QTest::newRow("on time") << 0 << 3;
    QTest::newRow("one slot missed") << 1 << 3;
    QTest::newRow("two slots missed") << 2 << 3;
    QTest::newRow("five slots missed") << 5 << 6;
}

void TestReadingSession::lateTickCountsMissedSlotsAgainstThePause()
{
    QFETCH(int, missed);
    QFETCH(int, nextSlot);

    Fixture f({QStringLiteral("альфа бета. гамма ") + wordRun(QStringLiteral("ф"), 80)});
    f.options.length = 5;
    f.session.start();
    QVERIFY(f.slotsUntil(QStringLiteral("бета.")) > 0);

    f.clock.advance((1 + missed) * kDelay);
    int slot = 1 + missed;
    QString shown = f.tick().value(0);
    while (shown.isEmpty() && slot < 20) {
        f.clock.advance(kDelay);
        shown = f.tick().value(0);
        ++slot;
    }
    QCOMPARE(shown, QStringLiteral("гамма")); // one chunk on, whatever the lateness
    QCOMPARE(slot, nextSlot);
}

void TestReadingSession::newDelayStartsAFreshGrid()
{
    Fixture f({wordRun(QStringLiteral("слово"), 40)});
    f.session.start();
    f.clock.advance(3 * kDelay + kDelay / 2);
    f.tick(); // late: the timer runs a shortened wait
    QCOMPARE(f.timer.interval(), kDelay / 2);

    // The new delay replaces the shortened wait and runs from now.
    f.session.setDelay(300);
    QCOMPARE(f.timer.interval(), 300);
    f.clock.advance(300);
    f.tick();
    QCOMPARE(f.timer.interval(), 300);

    // Without ticks the delay is only stored.
    f.session.stop();
    f.session.setDelay(200);
    QCOMPARE(f.timer.interval(), 200);
    QVERIFY(!f.session.ticking());
}

void TestReadingSession::countersAndTimes()
{
    Fixture f({wordRun(QStringLiteral("слово"), 200)});
    const qint64 created = f.clock.now;
    f.options.length = 50;
    f.session.start();
    f.state().WordCount = 100;
    f.state().CharCount = 1000;
    f.clock.advance(60'000);
    QCOMPARE(f.session.speed().wordsPerMinute, 100);
    QCOMPARE(f.session.speed().charsPerMinute, 1000);
    QCOMPARE(f.session.workTime(), f.clock.now - created);

    f.session.resetCounters();
    QCOMPARE(f.state().WordCount, 0);
    QCOMPARE(f.state().CharCount, 0);
    QCOMPARE(f.session.speed().charsPerMinute, 0);

    f.session.resetWorkTime();
    QCOMPARE(f.session.workTime(), 0);
    f.session.resetReadingTime();
    QCOMPARE(f.session.readTotal(), 0);
    QCOMPARE(f.session.readingTime(), 0);
}

QTEST_GUILESS_MAIN(TestReadingSession)
// A run's facts add up every chunk shown across counter resets, and its time only while a
// window showed the chunks: suspended ticks, ticks with nothing to show on and seeks add nothing.
void TestReadingSession::runFactsCountWhatWasShownWhileItShowed()
{
    Fixture f(wordLines(40, 5));
    bool shown = true;
    f.session.setDisplayCheck([&shown] { return shown; });
    QSignalSpy ended(&f.session, &ReadingSession::runEnded);
    f.session.seekLine(10);
    f.session.start();

    int words = 0;
    int chars = 0;
    qint64 activeMs = 0;
    const auto tickShown = [&](int count) {
        for (int i = 0; i < count; ++i) {
            f.clock.advance(kDelay);
            activeMs += kDelay;
            for (const QString& chunk : f.tick()) {
                words += chunk.isEmpty() ? 0 : 1;
                chars += int(chunk.size());
            }
        }
    };
    tickShown(12);
    f.session.resetCounters(); // as a new delay does
    tickShown(8);
    f.session.suspend(); // a dialog
    f.clock.advance(5000);
    f.session.resume();
    tickShown(5);
    shown = false; // the window hidden: the ticks go on, nothing is shown
    for (int i = 0; i < 4; ++i) {
        f.clock.advance(kDelay);
        QCOMPARE(f.tick(), QStringList());
    }
    shown = true;
    f.clock.advance(kDelay); // the span before the first tick shown again counts
    f.tick();
    const RunFacts during = f.session.runFacts();
    QCOMPARE(during.activeMs, activeMs + kDelay);
    f.session.seekPercent(80); // a jump shows nothing
    QCOMPARE(f.session.runFacts().words, during.words);
    f.clock.advance(30);
    f.session.stop();

    QCOMPARE(ended.size(), 1);
    const auto facts = ended.first().first().value<RunFacts>();
    QVERIFY(words > 15);
    QCOMPARE(facts.percentStart, 25);
    QCOMPARE(facts.percentEnd, f.session.percent());
    QCOMPARE(facts.activeMs, activeMs + kDelay + 30);
    QCOMPARE(facts.words, during.words);
    QVERIFY(facts.words >= words); // the last tick's chunk adds to what the loop counted
    QVERIFY(facts.words <= words + 1);
    QCOMPARE(facts.chunks, facts.words); // one word a chunk, one line
    QVERIFY(facts.chars >= chars);
    const SpeedFigures speed = facts.speed();
    const SpeedFigures expected =
        speedFigures(facts.words, facts.chars, TimeToSeconds(facts.activeMs));
    QCOMPARE(speed.wordsPerMinute, expected.wordsPerMinute);
    QCOMPARE(speed.charsPerMinute, expected.charsPerMinute);
    QCOMPARE(f.session.runFacts().words, facts.words); // kept once the run has ended
}

void TestReadingSession::stepsBackShowTheChunksAgainAndCountThemOnce()
{
    Fixture f(wordLines(6, 5));
    f.options.signs = false;
    QVERIFY(!f.session.stepBack()); // no run
    f.session.start();
    QStringList seen;
    const auto tickUntilShown = [&](int count) {
        while (seen.size() < count) {
            f.clock.advance(kDelay);
            const QStringList chunks = f.tick();
            if (!chunks.isEmpty())
                seen << chunks.first();
        }
    };
    tickUntilShown(10);
    const RunFacts before = f.session.runFacts();

    // At once the chunk before the one on screen; the run goes on from there.
    QSignalSpy shown(&f.session, &ReadingSession::chunksReady);
    QVERIFY(f.session.stepBack());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toStringList(), QStringList{seen.at(8)});
    QCOMPARE(f.session.runFacts().words, before.words - 1);
    QVERIFY(f.session.stepBack());
    QVERIFY(f.session.stepBack());
    QCOMPARE(shown.last().first().toStringList(), QStringList{seen.at(6)});
    QCOMPARE(f.session.runFacts().stepsBack, 3);
    QCOMPARE(f.session.ticking(), true);
    f.clock.advance(kDelay);
    QCOMPARE(f.tick(), QStringList{seen.at(7)});

    // To the end: every word of the text counted once, whatever was shown twice.
    QSignalSpy ended(&f.session, &ReadingSession::runEnded);
    for (int i = 0; i < 200 && ended.isEmpty(); ++i) {
        f.clock.advance(kDelay);
        f.tick();
    }
    QCOMPARE(ended.size(), 1);
    const RunFacts facts = ended.first().first().value<RunFacts>();
    QCOMPARE(facts.words, 30);
    QCOMPARE(facts.chars, int(f.lines.lines.join(QString()).remove(u' ').size()));
    QCOMPARE(facts.stepsBack, 3);
    QVERIFY(!f.session.stepBack()); // the run has ended
}

void TestReadingSession::stepBackToTheSentenceStart()
{
    Fixture f({QStringLiteral("один два три. четыре пять «шесть» семь!»"),
               QStringLiteral("восемь девять.")});
    f.session.start();
    QCOMPARE(f.slotsUntil(QStringLiteral("«шесть»")) > 0, true);
    QSignalSpy shown(&f.session, &ReadingSession::chunksReady);
    QVERIFY(f.session.stepBackToSentence());
    QCOMPARE(shown.last().first().toStringList(), QStringList{QStringLiteral("четыре")});
    // At the start of a sentence: the one before.
    QVERIFY(f.session.stepBackToSentence());
    QCOMPARE(shown.last().first().toStringList(), QStringList{QStringLiteral("один")});
    QVERIFY(!f.session.stepBackToSentence()); // nothing before the first sentence
    // A sentence that ends in a mark and a closing quote is a sentence.
    QCOMPARE(f.slotsUntil(QStringLiteral("восемь")) > 0, true);
    QVERIFY(f.session.stepBackToSentence());
    QCOMPARE(shown.last().first().toStringList(), QStringList{QStringLiteral("четыре")});
    QCOMPARE(f.session.runFacts().stepsBack, 3);
}

void TestReadingSession::stepBackOnSeveralLines()
{
    Fixture f(wordLines(10, 5));
    f.options.signs = false;
    f.session.setLineCount(3);
    f.session.start();
    QList<QStringList> screens;
    while (screens.size() < 3) {
        f.clock.advance(kDelay);
        const QStringList chunks = f.tick();
        if (!chunks.isEmpty())
            screens << chunks;
    }
    // One chunk back: the screen starts one chunk earlier.
    QSignalSpy shown(&f.session, &ReadingSession::chunksReady);
    QVERIFY(f.session.stepBack());
    const QStringList expected = {screens.at(1).at(2), screens.at(2).at(0), screens.at(2).at(1)};
    QCOMPARE(shown.last().first().toStringList(), expected);
}

#include "tst_readingsession.moc"
