// Tests of the journal recorder: writes queued to its thread in order, their outcomes as
// signals, failures with a reason, and nothing lost when it is destroyed with writes pending.
#include "JournalFixtures.h"
#include "journal/JournalRecorder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zl;
using zl::test::sampleRun;

namespace {

// Drives a JournalRecorder on a journal file in a fresh temporary folder and checks it by two
// routes: signals caught by spies, and state read directly once waitForPending() returns. The
// order matters: queue the writes, wait for them, then let QTRY_COMPARE run the event loop until
// the signals have arrived. Two tests go on to open the same file with a plain Journal, which
// shows what really reached the disk.
const QDateTime kDay = QDateTime(QDate(2024, 3, 10), QTime(9, 30), QTimeZone::utc());

} // namespace

class JournalRecorderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsInOrder();
    void recentTexts();
    void failuresSayWhy();
    void setAsideIsToldOnce();
    void destructionWaitsForWrites();
};

void JournalRecorderTest::recordsInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    JournalRecorder recorder(path);
    QSignalSpy opened(&recorder, &JournalRecorder::opened);
    QSignalSpy recorded(&recorder, &JournalRecorder::recorded);
    QSignalSpy failed(&recorder, &JournalRecorder::failed);
    QList<JournalRun> runs;
    for (int n = 0; n < 20; ++n) {
        // Run 0 ends at 09:30:00 and run 19 at 09:30:19, so newest-first order can be checked
        // further down.
        runs.append(sampleRun(n, kDay.addSecs(n)));
        recorder.record(runs.back());
    }
    QVERIFY(recorder.waitForPending(30000));
    QCOMPARE(recorder.openResult().status, JournalOpenResult::Status::Created);
    QVERIFY(recorder.lastFailure().isEmpty());
    // The waiting check comes first because it runs the event loop; the plain counts of opened and
    // failed below rely on the signals it has delivered.
    QTRY_COMPARE(recorded.size(), 20);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(failed.size(), 0);
    qint64 previous = 0;
    for (int n = 0; n < 20; ++n) {
        JournalRun run = recorded.at(n).at(0).value<JournalRun>();
        QVERIFY(run.id > previous);
        previous = run.id;
        // The id is known only once the run is written. Copying it over lets the whole-run
        // comparison cover the other fields, and deleteRun() below needs it.
        runs[n].id = run.id;
        QCOMPARE(run, runs[n]);
    }

    // The window's own connection reads them and deletes one through the recorder.
    Journal reader;
    QCOMPARE(reader.open(path, JournalOpenMode::Attach).status, JournalOpenResult::Status::Opened);
    QCOMPARE(reader.runs().size(), 20);
    // The journal lists the newest run first, so the front is the one recorded last.
    QCOMPARE(reader.runs().front(), runs.back());
    QSignalSpy deleted(&recorder, &JournalRecorder::runDeleted);
    recorder.deleteRun(runs.front().id);
    QVERIFY(recorder.waitForPending());
    QTRY_COMPARE(deleted.size(), 1);
    QCOMPARE(reader.runCount(), 19);
}

// Three notes give three signals, each with a list of recent texts; only the last list is checked.
void JournalRecorderTest::recentTexts()
{
    QTemporaryDir dir;
    JournalRecorder recorder(dir.filePath(QStringLiteral("Journal.sqlite")));
    QSignalSpy changed(&recorder, &JournalRecorder::recentTextsChanged);
    recorder.noteTextLoaded(QStringLiteral("/книги/a.txt"), QStringLiteral("a.txt"));
    recorder.noteTextLoaded(QStringLiteral("/книги/b.txt"), QStringLiteral("b.txt"));
    recorder.noteReadingStopped(QStringLiteral("/книги/a.txt"), 64);
    QVERIFY(recorder.waitForPending());
    QTRY_COMPARE(changed.size(), 3);
    const QList<RecentText> texts = changed.back().at(0).value<QList<RecentText>>();
    QCOMPARE(texts.size(), 2);
    // b.txt was loaded last, yet a.txt leads: stopping in a text moves it to the front as loading
    // does.
    QCOMPARE(texts.front().path, QStringLiteral("/книги/a.txt"));
    QCOMPARE(texts.front().percent, 64);
    QCOMPARE(texts.back().percent, 0);
}

// The folder "missing" is not there, so the journal cannot open and each of the two queued writes
// must fail with its own message.
void JournalRecorderTest::failuresSayWhy()
{
    QTemporaryDir dir;
    JournalRecorder recorder(dir.filePath(QStringLiteral("missing/Journal.sqlite")));
    QSignalSpy failed(&recorder, &JournalRecorder::failed);
    QSignalSpy recorded(&recorder, &JournalRecorder::recorded);
    recorder.record(sampleRun(0, kDay));
    recorder.recordSchulte({0, kDay, 9, SchulteSymbols::Digits, 1000, 0});
    QVERIFY(recorder.waitForPending());
    const JournalOpenResult opened = recorder.openResult();
    QCOMPARE(opened.status, JournalOpenResult::Status::Failed);
    QVERIFY(opened.message.startsWith(QStringLiteral("Дневник тренировок недоступен: ")));
    QTRY_COMPARE(failed.size(), 2);
    // The message reads "what failed: cause." and the check below takes the cause alone: the text
    // after the first colon and space, less the last character. That piece must also occur in the
    // message of the failed opening.
    const QString reason = failed.at(0).at(0).toString();
    QVERIFY2(reason.startsWith(QStringLiteral("Чтение не записано в дневник: ")), qPrintable(reason));
    // The reason names the cause, not only that the journal is closed.
    QVERIFY2(opened.message.contains(reason.mid(reason.indexOf(QLatin1Char(':')) + 2).chopped(1)),
             qPrintable(reason));
    // Only the latest failure is kept, so the exercise has replaced the reading run.
    QVERIFY(recorder.lastFailure().startsWith(QStringLiteral("Упражнение не записано")));
    QCOMPARE(recorded.size(), 0);
    // A failed opening must not create the folder as a side effect.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

void JournalRecorderTest::setAsideIsToldOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    {
        // The inner scope closes the file, so its bytes are on disk before a recorder opens it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(10000, '\x7f'));
    }
    // The first pass meets the junk file and starts a new journal in its place; the second finds
    // that journal and has nothing to tell. Each recorder is gone before the next one opens the
    // path.
    for (bool first : {true, false}) {
        JournalRecorder recorder(path);
        QSignalSpy opened(&recorder, &JournalRecorder::opened);
        recorder.record(sampleRun(0, kDay));
        QVERIFY(recorder.waitForPending());
        QTRY_COMPARE(opened.size(), 1);
        const auto result = opened.at(0).at(0).value<JournalOpenResult>();
        QCOMPARE(result.status, first ? JournalOpenResult::Status::SetAside
                                      : JournalOpenResult::Status::Opened);
        QCOMPARE(result.message.isEmpty(), !first);
        // Setting a bad file aside is no failure: the run is still written, to the new journal.
        QVERIFY(recorder.lastFailure().isEmpty());
    }
}

void JournalRecorderTest::destructionWaitsForWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    {
        // No waitForPending() here: the end of the scope destroys the recorder right after the 30
        // writes are queued, so the count below holds only if the destructor finishes them.
        auto recorder = std::make_unique<JournalRecorder>(path);
        for (int n = 0; n < 30; ++n)
            recorder->record(sampleRun(n, kDay.addSecs(n)));
    }
    Journal journal;
    QVERIFY(journal.open(path).isOpen());
    QCOMPARE(journal.runCount(), 30);
}

QTEST_GUILESS_MAIN(JournalRecorderTest)
#include "tst_journalrecorder.moc"
