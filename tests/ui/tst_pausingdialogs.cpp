// Tests of the dialogs that pause the reading: every kind of dialog stops the ticks while it is
// open and gives a run back with fresh speed counters; without a run nothing starts again.
#include "FakeLineSource.h"
#include "FakeReadingOptions.h"
#include "session/ReadingSession.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogs.h"
#include "ui/widgets/PausingDialogs.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zl;
using zl::test::FakeClock;
using zl::test::ScriptedDialogs;

// Puts a ReadingSession behind the PausingDialogs wrapper and watches its ticking from inside
// scripted dialogs. Each table row is a callable that queues its own answer, if it needs one, and
// opens one kind of dialog, so a single test body serves them all and can call it twice. The first
// call happens during a run, the second after stop().
class TestPausingDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyDialogPausesTheRun_data();
    void everyDialogPausesTheRun();
};

using Open = std::function<void(Dialogs&, ScriptedDialogs&)>;
// Lets the test table hold the callables as a column of their own type.
Q_DECLARE_METATYPE(Open)

void TestPausingDialogs::everyDialogPausesTheRun_data()
{
    QTest::addColumn<Open>("open");
    QTest::newRow("open file") << Open([](Dialogs& d, ScriptedDialogs& s) {
        s.openAnswers.enqueue(std::nullopt);
        d.openFile(nullptr, {}, {});
    });
    QTest::newRow("save file") << Open([](Dialogs& d, ScriptedDialogs& s) {
        s.saveAnswers.enqueue(std::nullopt);
        d.saveFile(nullptr, {}, {});
    });
    QTest::newRow("font") << Open([](Dialogs& d, ScriptedDialogs& s) {
        s.fontAnswers.enqueue(std::nullopt);
        d.chooseFont(nullptr, {});
    });
    QTest::newRow("colour") << Open([](Dialogs& d, ScriptedDialogs& s) {
        s.colorAnswers.enqueue(std::nullopt);
        d.chooseColor(nullptr, {});
    });
    QTest::newRow("message") << Open([](Dialogs& d, ScriptedDialogs&) { d.message(nullptr, {}); });
    QTest::newRow("question") << Open([](Dialogs& d, ScriptedDialogs& s) {
        s.askAnswers.enqueue(true);
        // The answer has to come through the wrapper unchanged.
        QVERIFY(d.ask(nullptr, {}));
    });
}

void TestPausingDialogs::everyDialogPausesTheRun()
{
    QFETCH(Open, open);
    FakeLineSource lines({QStringLiteral("один два три")});
    FakeReadingOptions options;
    FakeClock clock;
    QTimer timer;
    ReadingSession session(lines, options, clock, timer);
    ScriptedDialogs scripted;
    PausingDialogs dialogs(scripted, session);
    // Starts as true, so a dialog that never opens fails the check as well.
    bool tickingWhileOpen = true;
    scripted.whileOpen = [&] { tickingWhileOpen = session.ticking(); };

    session.start();
    // Created after start(), so only signals caused by the dialog are counted.
    QSignalSpy reset(&session, &ReadingSession::countersReset);
    open(dialogs, scripted);
    QVERIFY(!tickingWhileOpen);
    QVERIFY(session.ticking());
    QCOMPARE(reset.size(), 1);

    // Without a run the timers stop as well, and nothing is given back.
    session.stop();
    QSignalSpy ticking(&session, &ReadingSession::tickingChanged);
    open(dialogs, scripted);
    QVERIFY(!session.ticking());
    // Opening the dialog reports false once more although the run has already stopped; a second
    // signal would mean that ticking was switched on again afterwards.
    QCOMPARE(ticking.size(), 1);
    QCOMPARE(ticking.first().first().toBool(), false);
    QCOMPARE(reset.size(), 1);
}

QTEST_MAIN(TestPausingDialogs)
#include "tst_pausingdialogs.moc"
