// Tests of the widening run without widgets: the growth rule, and runs of a real session whose
// chunks keep to the growing cap, ending at the limit or at the end of the text, kept in a real
// journal as widening runs with their start and final length.
#include "FakeLineSource.h"
#include "FakeReadingOptions.h"
#include "controller/TrainingController.h"
#include "controller/WideningRun.h"
#include "journal/Journal.h"
#include "session/ReadingSession.h"
#include "support/FakeClock.h"
#include "support/KeptRuns.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zl;
using zl::test::FakeClock;

namespace {

// Ticks a ReadingSession by hand on a fake clock and checks that a WideningRun moves the chunk cap
// as its WideningPlan says. Data goes in a circle: a chunk is cut under options.length,
// chunksReady reports it, the run announces a new cap through lengthChanged, and the fixture
// writes that into options.length for the next cut. TrainingController meanwhile keeps the run in
// a journal, which the tests read back. begin() comes before session.start(), because the first
// chunk must already be cut under the plan's start length.
constexpr int kDelay = 100;
constexpr int kUserLength = 12;

// One paragraph of `words` one-letter words: a chunk under a cap c ≥ 3 holds c - 2 or c - 1
// characters.
QStringList oneLetterWords(int words)
{
    QStringList letters;
    for (int i = 0; i < words; ++i)
        letters << QString(QChar(u'а' + i % 32));
    return {letters.join(u' ')};
}

// Members are built in the order of their declaration: session is made from lines, options, clock
// and timer, and training from session and the path of dir, so these must stay above their users.
struct Fixture {
    explicit Fixture(int words) : lines(oneLetterWords(words)), training(session, dir.path())
    {
        options.length = kUserLength;
        options.signs = false;
        session.setDelay(kDelay);
        training.setRunSettings([this] {
            return RunSettings{kDelay, 1, options.length, PauseMode::None, false};
        });
        // Each chunk with the cap it was cut under (read before the run changes the cap).
        QObject::connect(&session, &ReadingSession::chunksReady, &session,
                         [this](const QStringList& chunks) {
                             for (const QString& chunk : chunks) {
                                 // An empty string is no chunk; recording it would spoil
                                 // cut.size(), which the tests compare with the plan.
                                 if (!chunk.isEmpty())
                                     cut << qMakePair(chunk, options.length);
                             }
                         });
        // Made after the chunksReady connection above: Qt calls direct slots in the order they
        // were connected, so the recorder reads the old cap before a slot of the run can change
        // it.
        widening = std::make_unique<WideningRun>(session);
        training.setWidening(widening.get());
        QObject::connect(widening.get(), &WideningRun::lengthChanged, &session,
                         [this](int length) { options.length = length; });
    }

    // Ticks on time until the run ends or `ticks` have come.
    void tickUpTo(int ticks)
    {
        // The bound keeps a run that does not end from hanging the test.
        for (int i = 0; i < ticks && session.running(); ++i) {
            clock.advance(kDelay);
            session.tick();
        }
    }

    // The newest run comes first, as the test with two runs relies on.
    QList<JournalRun> runs() { return zl::test::keptRuns(training); }

    QTemporaryDir dir;
    FakeLineSource lines;
    FakeReadingOptions options;
    FakeClock clock;
    QTimer timer;
    ReadingSession session{lines, options, clock, timer};
    TrainingController training;
    std::unique_ptr<WideningRun> widening;
    QList<QPair<QString, int>> cut;
};

} // namespace

class TestWideningRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void growthRule_data();
    void growthRule();
    void runGrowsToTheLimitAndEnds();
    void endOfTextEndsTheRunAtItsLength();
    void stoppedOrClosedRunGivesTheUserLengthBack();
};

void TestWideningRun::growthRule_data()
{
    QTest::addColumn<WideningPlan>("plan");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("lengths"); // after 0, every, 2 × every, … chunks
    QTest::addColumn<int>("totalChunks");
    QTest::newRow("step 1") << WideningPlan{5, 1, 20, 8} << true << QList<int>{5, 6, 7, 8, 8}
                            << 80;
    // 13 + 4 would be 17, so the last step is cut to 15. Four lengths of 10 chunks each make 40.
    QTest::newRow("short last step")
        << WideningPlan{5, 4, 10, 15} << true << QList<int>{5, 9, 13, 15, 15} << 40;
    // Uses the shortest start and the longest limit that are accepted; the rows with start 0 and
    // limit 51 lie just outside.
    QTest::newRow("one step to the limit")
        << WideningPlan{1, 49, 1, 50} << true << QList<int>{1, 50, 50} << 2;
    QTest::newRow("start at the limit") << WideningPlan{20, 1, 20, 20} << false << QList<int>{}
                                        << 0;
    QTest::newRow("start above the limit")
        << WideningPlan{21, 1, 20, 20} << false << QList<int>{} << 0;
    QTest::newRow("start 0") << WideningPlan{0, 1, 20, 20} << false << QList<int>{} << 0;
    QTest::newRow("limit 51") << WideningPlan{5, 1, 20, 51} << false << QList<int>{} << 0;
    QTest::newRow("every 0") << WideningPlan{5, 1, 0, 20} << false << QList<int>{} << 0;
    QTest::newRow("step 0") << WideningPlan{5, 0, 20, 20} << false << QList<int>{} << 0;
}

void TestWideningRun::growthRule()
{
    QFETCH(WideningPlan, plan);
    QFETCH(bool, valid);
    QFETCH(QList<int>, lengths);
    QFETCH(int, totalChunks);
    QCOMPARE(plan.valid(), valid);
    if (!valid)
        return;
    // For step 1, lengthAfter(19) is still 5 and lengthAfter(20) is 6. The limit stands twice at
    // the end of each list to show that growth stops there.
    for (int i = 0; i < lengths.size(); ++i) {
        QCOMPARE(plan.lengthAfter(i * plan.every), lengths[i]);
        if (i > 0) // the cap holds for `every` chunks
            QCOMPARE(plan.lengthAfter(i * plan.every - 1), lengths[i - 1]);
    }
    QCOMPARE(plan.totalChunks(), totalChunks);
}

void TestWideningRun::runGrowsToTheLimitAndEnds()
{
    // The 150 chunks use about 30 × (1 + 2 + 3 + 4 + 5) = 450 words, so the limit ends this run
    // and not the text.
    Fixture f(5000);
    const WideningPlan plan{3, 2, 30, 10}; // 3, 5, 7, 9, 10: 150 chunks
    // The spies must exist before begin(), which already announces the start length.
    QSignalSpy lengths(f.widening.get(), &WideningRun::lengthChanged);
    QSignalSpy finished(f.widening.get(), &WideningRun::finished);
    f.widening->begin(plan, kUserLength);
    QCOMPARE(f.options.length, 3);
    f.session.start();
    f.tickUpTo(1000);

    QVERIFY(!f.session.running());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(f.cut.size(), plan.totalChunks());
    for (int i = 0; i < f.cut.size(); ++i) {
        const auto& [chunk, cap] = f.cut[i];
        // The chunk at index i has i chunks before it: index 29 is cut under 3, index 30 under 5.
        QCOMPARE(cap, plan.lengthAfter(i));
        QVERIFY2(chunk.size() < cap && chunk.size() >= cap - 2,
                 qPrintable(QStringLiteral("%1: «%2» under %3").arg(i).arg(chunk).arg(cap)));
    }
    QList<int> asked;
    for (const QList<QVariant>& signal : lengths)
        asked << signal.first().toInt();
    QCOMPARE(asked, (QList<int>{3, 5, 7, 9, 10, kUserLength}));
    QCOMPARE(f.options.length, kUserLength);

    const QList<JournalRun> runs = f.runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().kind, RunKind::Widening);
    QCOMPARE(runs.first().chunkLength, 3);
    QCOMPARE(runs.first().chunkLengthEnd, std::optional<int>(10));
    QCOMPARE(runs.first().activeMs, f.session.runFacts().activeMs);

    // The next run is a reading run again, with the user's cap.
    f.session.start();
    f.tickUpTo(120);
    f.session.stop();
    const QList<JournalRun> both = f.runs();
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.first().kind, RunKind::Reading);
    QCOMPARE(both.first().chunkLength, kUserLength);
    QCOMPARE(both.first().chunkLengthEnd, std::nullopt);
}

void TestWideningRun::endOfTextEndsTheRunAtItsLength()
{
    // Caps 3, 4 and 5 take 1, 2 and 2 words a chunk, so 300 chunks use 500 words; the last 200 go
    // three at a time under cap 6, in 67 chunks.
    Fixture f(700); // about 370 chunks, at caps 3 to 6
    const WideningPlan plan{3, 1, 100, 20};
    f.widening->begin(plan, kUserLength);
    f.session.start();
    f.tickUpTo(2000);
    QVERIFY(!f.session.running());
    QVERIFY(!f.widening->active());
    QCOMPARE(f.options.length, kUserLength);
    const QList<JournalRun> runs = f.runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().kind, RunKind::Widening);
    // With 367 chunks cut the cap has grown three times, from 3 to 6.
    QCOMPARE(runs.first().chunkLengthEnd, std::optional<int>(plan.lengthAfter(int(f.cut.size()))));
    // Shows that the run did grow and that the text, not the limit, ended it.
    QVERIFY(*runs.first().chunkLengthEnd > 3 && *runs.first().chunkLengthEnd < 20);
}

void TestWideningRun::stoppedOrClosedRunGivesTheUserLengthBack()
{
    {
        Fixture f(5000);
        f.widening->begin({4, 3, 50, 40}, kUserLength);
        f.session.start();
        // Past the third change, at 150 chunks, and short of the fourth, at 200.
        f.tickUpTo(160); // caps 4, 7, 10, 13
        f.session.stop();
        QCOMPARE(f.options.length, kUserLength);
        const QList<JournalRun> runs = f.runs();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().chunkLength, 4);
        QCOMPARE(runs.first().chunkLengthEnd, std::optional<int>(13));
    }
    {
        // The program closes in the middle: the run is kept as a widening run, then the
        // widening ends.
        Fixture f(5000);
        f.widening->begin({4, 3, 50, 40}, kUserLength);
        f.session.start();
        // Two changes, at 50 and 100 chunks, give 4 + 2 × 3 = 10.
        f.tickUpTo(120);
        // closing() has to come first: finish() puts options.length back to 12, while the kept run
        // must end at 10. The single entry below also shows that finish() adds no second one.
        f.training.closing();
        f.widening->finish();
        QCOMPARE(f.options.length, kUserLength);
        const QList<JournalRun> runs = f.runs();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().kind, RunKind::Widening);
        QCOMPARE(runs.first().chunkLengthEnd, std::optional<int>(10));
    }
}

QTEST_GUILESS_MAIN(TestWideningRun)
#include "tst_wideningrun.moc"
