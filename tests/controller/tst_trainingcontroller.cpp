// Tests of the trainer's rules: the runs a real session ends go into a real journal file with
// the settings and the text they ran with; accidental starts stay out; the text's file and the
// recent texts outlive the program.
#include "FakeLineSource.h"
#include "FakeReadingOptions.h"
#include "controller/TrainingController.h"
#include "journal/Journal.h"
#include "journal/JournalRecorder.h"
#include "session/ReadingSession.h"
#include "support/FakeClock.h"
#include "support/KeptRuns.h"
#include "support/TextFixtures.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zl;
using zl::test::FakeClock;
using zl::test::wordLines;

namespace {

// One value for the session's delay, the reported settings and the clock's step, so a run's active
// time is its ticks times this: 150 ticks give 15000 ms.
constexpr int kDelay = 100;

// A real session and trainer over fake lines, options and clock. Passing the same folder to one
// fixture after another plays the program being closed and started again.
struct Fixture {
    // The state folder is `folder`, or a fresh one.
    explicit Fixture(const QString& folder = {})
        : lines(wordLines(200, 5)), training(session, folder.isEmpty() ? dir.path() : folder)
    {
        options.length = 1;
        session.setDelay(kDelay);
        training.setRunSettings([] {
            return RunSettings{kDelay, 1, 1, PauseMode::Smart, true};
        });
        // The path is asked of the trainer each time, not fixed here, so a test that calls
        // textLoaded() gets a title from the file, and the others get one from the words below.
        training.setTextIdentity([this] {
            return TextIdentity{training.textPath(), QStringLiteral("Жили-были дед и баба, была у них курочка Ряба"),
                                QStringLiteral("0123456789abcdef0123456789abcdef")};
        });
    }

    // A run of `ticks` ticks on time, then stopped.
    void readTicks(int ticks)
    {
        session.start();
        for (int i = 0; i < ticks; ++i) {
            // The clock moves first, so that each tick finds exactly one delay gone by.
            clock.advance(kDelay);
            session.tick();
        }
        // Stopping is what ends the run and hands it to the journal; a test of a run still going
        // must tick by itself.
        session.stop();
    }

    QList<JournalRun> runs() { return zl::test::keptRuns(training); }

    // Built in this order, whatever the initializer list says: `dir` before `training`, which may
    // take its path, and the fakes before `session`, which refers to them.
    QTemporaryDir dir;
    FakeLineSource lines;
    FakeReadingOptions options;
    FakeClock clock;
    QTimer timer;
    ReadingSession session{lines, options, clock, timer};
    TrainingController training;
};

} // namespace

class TestTrainingController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endedRunIsKeptWithItsSettingsAndText();
    void accidentalStartIsNotKept();
    void runStillGoingAtExitIsKept();
    void textFileAndRecentTextsOutliveTheProgram();
    void titleOfAText_data();
    void titleOfAText();
    void pauseModeOfTheOptions_data();
    void pauseModeOfTheOptions();
    void optionsOutliveTheProgramOrSayTheyCannot();
};

void TestTrainingController::endedRunIsKeptWithItsSettingsAndText()
{
    Fixture f;
    QSignalSpy recorded(&f.training, &TrainingController::runRecorded);
    f.readTicks(150);

    const QList<JournalRun> runs = f.runs();
    QCOMPARE(runs.size(), 1);
    const JournalRun& run = runs.first();
    // The session still gives the facts of the run after it has stopped, so the journal's numbers
    // can be compared with their source.
    const RunFacts facts = f.session.runFacts();
    QCOMPARE(run.charsShown, facts.chars);
    QCOMPARE(run.wordsShown, facts.words);
    QCOMPARE(run.activeMs, 150 * kDelay);
    QCOMPARE(run.speed().wordsPerMinute, facts.speed().wordsPerMinute);
    QCOMPARE(run.delayMs, kDelay);
    QCOMPARE(run.pauseMode, PauseMode::Smart);
    QVERIFY(run.fullScreen);
    // With no file the title is the first six words: the hyphenated pair counts as one, and the
    // comma stays with its word.
    QCOMPARE(run.title, QStringLiteral("Жили-были дед и баба, была у"));
    QCOMPARE(run.fingerprint, QStringLiteral("0123456789abcdef0123456789abcdef"));
    // wait() returns true only for a signal that comes while it waits. If the signal came earlier,
    // the wait runs out after two seconds and the count decides.
    QVERIFY(recorded.wait(2000) || recorded.size() == 1);
}

void TestTrainingController::accidentalStartIsNotKept()
{
    Fixture f;
    // Only 300 ms of reading, against the 15000 ms of the run that is kept above.
    f.readTicks(3); // three chunks
    QVERIFY(f.runs().isEmpty());
    QVERIFY(!QFile::exists(f.training.journalPath())); // nothing asked for the journal yet
}

void TestTrainingController::runStillGoingAtExitIsKept()
{
    Fixture f;
    f.session.start();
    // Ticks by hand instead of readTicks(), which would stop the run and so record it before
    // closing() could.
    for (int i = 0; i < 120; ++i) {
        f.clock.advance(kDelay);
        f.session.tick();
    }
    // Records the run without ending it, so the journal must take a run that the session still
    // counts as running.
    f.training.closing();
    QVERIFY(f.session.running()); // the run is restored at the next start
    const QList<JournalRun> runs = f.runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().activeMs, 120 * kDelay);
}

void TestTrainingController::textFileAndRecentTextsOutliveTheProgram()
{
    QTemporaryDir state;
    const QString book = QStringLiteral("/тексты/Книга.txt");
    {
        // Each fixture lives in its own block, so the earlier one is destroyed before the next
        // opens the same folder.
        Fixture f(state.path());
        f.training.textLoaded(book);
        // Reading begins at 40 percent, so the later check for more than 40 proves that the place
        // kept is where the run stopped, not where it began.
        f.session.seekPercent(40);
        f.readTicks(150);
        QCOMPARE(f.runs().first().title, QStringLiteral("Книга.txt"));
    }
    {
        Fixture f(state.path());
        QCOMPARE(f.training.textPath(), book);
        const QList<RecentText> recent = f.training.recentTexts();
        QCOMPARE(recent.size(), 1);
        QCOMPARE(recent.first().path, book);
        QVERIFY(recent.first().percent > 40); // where the run stopped
        // Has to overwrite the stored path, not merely leave it: the third fixture would otherwise
        // still find the book.
        f.training.textLoaded({}); // a pasted text has no file
    }
    Fixture f(state.path());
    QVERIFY(f.training.textPath().isEmpty());
}

void TestTrainingController::titleOfAText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("firstWords");
    QTest::addColumn<QString>("title");

    // A path wins over the words, and the title is the bare file name with its extension.
    QTest::newRow("file") << QStringLiteral("/книги/Война и мир.fb2") << QStringLiteral("Eh bien")
                          << QStringLiteral("Война и мир.fb2");
    // Blanks at the start go, and a tab, a newline or a double space becomes one space; the
    // seventh word is dropped.
    QTest::newRow("six words") << QString() << QStringLiteral("  раз два\tтри\nчетыре пять шесть семь")
                               << QStringLiteral("раз два три четыре пять шесть");
    // Each word has 19 characters: three with two spaces make 59, and a fourth would make 79, over
    // the limit of 60. The length ends this title before the six-word limit does.
    QTest::newRow("sixty characters")
        << QString() << QString(QStringLiteral("очень-длинное-слово ").repeated(5))
        << QStringLiteral("очень-длинное-слово очень-длинное-слово очень-длинное-слово");
    // With no earlier word to stop after, the word itself is cut at 60.
    QTest::newRow("one word over the limit")
        << QString() << QString(80, u'ж') << QString(60, u'ж');
    QTest::newRow("control characters") << QString() << QStringLiteral("a\x01b\x1f c")
                                        << QStringLiteral("a\x01b\x1f c");
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestTrainingController::titleOfAText()
{
    QFETCH(QString, path);
    QFETCH(QString, firstWords);
    QFETCH(QString, title);
    QCOMPARE(TrainingController::titleOf({path, firstWords, {}}), title);
}

void TestTrainingController::pauseModeOfTheOptions_data()
{
    QTest::addColumn<bool>("signs");
    // Both enums travel as int: the test casts the pause back and compares the modes as numbers.
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("mode");

    using Pause = FakeReadingOptions::Pause;
    QTest::newRow("smart") << true << int(Pause::Smart) << int(PauseMode::Smart);
    QTest::newRow("long") << true << int(Pause::Long) << int(PauseMode::Long);
    QTest::newRow("short") << true << int(Pause::Short) << int(PauseMode::Short);
    QTest::newRow("without pause") << true << int(Pause::None) << int(PauseMode::None);
    // The chosen pause is still Smart here, but with the signs off it has no say.
    QTest::newRow("punctuation not heeded") << false << int(Pause::Smart) << int(PauseMode::None);
}

void TestTrainingController::pauseModeOfTheOptions()
{
    QFETCH(bool, signs);
    QFETCH(int, pause);
    QFETCH(int, mode);
    FakeReadingOptions options;
    options.signs = signs;
    options.setPause(FakeReadingOptions::Pause(pause));
    QCOMPARE(int(TrainingController::pauseModeOf(options)), mode);
}

// The check and pace options are read back at the next start; where "Trainer.ini" cannot be
// written the option still works and the user is told it is not kept.
void TestTrainingController::optionsOutliveTheProgramOrSayTheyCannot()
{
    QTemporaryDir dir;
    {
        Fixture f(dir.path());
        QSignalSpy notices(&f.training, &TrainingController::notice);
        f.training.setCheckEnabled(true);
        f.training.setAutoPaceEnabled(true);
        // Writes that succeed are silent; a notice is for failure alone.
        QCOMPARE(notices.size(), 0);
    }
    {
        Fixture f(dir.path());
        QVERIFY(f.training.checkEnabled());
        QVERIFY(f.training.autoPaceEnabled());
    }

    QTemporaryDir blocked; // a folder in the file's place: no write can succeed, also as root
    // The folder must be in place before the fixture is built, so that the trainer meets it from
    // its first access on.
    QVERIFY(QDir(blocked.path()).mkdir(QStringLiteral("Trainer.ini")));
    Fixture f(blocked.path());
    QSignalSpy notices(&f.training, &TrainingController::notice);
    f.training.setCheckEnabled(true);
    // The option holds in memory although it could not be written.
    QVERIFY(f.training.checkEnabled());
    QCOMPARE(notices.size(), 1);
    // The first argument of the first notice is its text, and it has to name the file concerned.
    QVERIFY(notices.first().first().toString().contains(QStringLiteral("Trainer.ini")));
}

QTEST_GUILESS_MAIN(TestTrainingController)
#include "tst_trainingcontroller.moc"
