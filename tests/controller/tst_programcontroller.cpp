// Tests of the program's reading rules without widgets: a start asks for a text when there is
// none and hides a shown editor first; a toggle starts or stops; losing activity pauses when
// asked; the shut-down ends the music, settles the editor and keeps a run still going; the
// saved session's plan.
#include "FakeLineSource.h"
#include "FakeReadingOptions.h"
#include "controller/ProgramController.h"
#include "controller/TrainingController.h"
#include "session/MusicControl.h"
#include "session/ReadingSession.h"
#include "settings/TSettingsRec.h"
#include "support/FakeClock.h"
#include "support/FakeMusicPlayer.h"
#include "support/KeptRuns.h"
#include "support/TextFixtures.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zl;
using zl::test::FakeClock;
using zl::test::FakeMusicPlayer;
using zl::test::wordLines;

namespace {

// The editor as the rules see it: what it holds, whether it shows, what it was asked to do.
class FakeView final : public ProgramController::TextView {
public:
    // Trimming makes blanks count as no text: " \n\t" is as blank here as an empty string.
    bool textBlank() const override { return text.trimmed().isEmpty(); }
    bool textLoading() const override { return loading; }
    bool editorShown() const override { return shown; }
    // Swaps the text at once and starts nothing itself. A run that follows a "load" therefore
    // comes from the controller going on in the same start() call, once it finds the new text is
    // not blank. With loadGives empty the text stays blank and no run can follow.
    void loadFileAndStart() override
    {
        calls << QStringLiteral("load");
        text = loadGives;
    }
    // Turns the flag off as well as noting the call, so a test can tell from `shown` afterwards
    // whether the controller hid the editor.
    void hideEditor() override
    {
        calls << QStringLiteral("hide");
        shown = false;
    }
    void locateCaret() override { calls << QStringLiteral("locate"); }
    void stopTrackingCaret() override { calls << QStringLiteral("untrack"); }

    QString text;
    QString loadGives; // what a file asked for turns out to hold (empty: cancelled, or later)
    bool shown = false;
    bool loading = false;
    // The calls in the order they came. Tests compare the whole list, so an extra call or a
    // swapped order fails as surely as an absent one.
    QStringList calls;
};

// A real controller, session and trainer over fakes, with a state folder of its own for each test.
// Time moves by hand: ticks() advances the clock and calls the session directly.
struct Fixture {
    Fixture() : lines(wordLines(200, 5))
    {
        options.length = 1;
        // The same 100 ms stands in the run settings below and in ticks(). Change the three
        // together, or the ticks no longer come on time and the settings kept with a run no longer
        // match it.
        controller.session().setDelay(100);
        controller.training().setRunSettings(
            [] { return RunSettings{100, 1, 1, PauseMode::Smart, false}; });
        controller.training().setTextIdentity([] {
            return TextIdentity{{}, QStringLiteral("р0с0 р0с1"), QStringLiteral("f")};
        });
    }

    // The clock moves before each tick, so every tick comes exactly one delay after the last: 120
    // ticks make 12000 ms of reading.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(100);
            controller.session().tick();
        }
    }

    // The order of the members matters: they are built from the top down and destroyed from the
    // bottom up. The controller takes the folder's path and refers to the others, so it stays
    // last, built after them and destroyed before them.
    QTemporaryDir dir;
    FakeLineSource lines;
    FakeReadingOptions options;
    FakeClock clock;
    QTimer timer;
    FakeMusicPlayer player;
    FakeView view;
    ProgramController controller{{.lines = lines,
                                  .options = options,
                                  .clock = clock,
                                  .tickTimer = timer,
                                  .player = &player,
                                  .stateFolder = dir.path(),
                                  .view = view}};
};

} // namespace

class TestProgramController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startAsksForATextAndHidesTheEditor_data();
    void startAsksForATextAndHidesTheEditor();
    void toggleStartsOrStops();
    void losingActivityPausesWhenAsked_data();
    void losingActivityPausesWhenAsked();
    void closingSettlesEditorMusicAndRun_data();
    void closingSettlesEditorMusicAndRun();
    void restorePlan_data();
    void restorePlan();
};

void TestProgramController::startAsksForATextAndHidesTheEditor_data()
{
    // `text` is what the editor holds at the start, `loadGives` what it holds after a file was
    // asked for. `calls` is the exact list expected of the view.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("loadGives");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("started");

    const QString words = QStringLiteral("два слова");
    // Each row that starts a run ends its calls with this one, and the rows without a run lack it.
    const QStringList untrack{QStringLiteral("untrack")};
    QTest::newRow("text, editor hidden") << words << QString() << false << false << untrack << true;
    QTest::newRow("text, editor shown: hidden first")
        << words << QString() << true << false
        << QStringList{QStringLiteral("hide"), QStringLiteral("untrack")} << true;
    // The text trims to nothing, so "load" comes first; the fake then holds two words, and the
    // same start() goes on to the run.
    QTest::newRow("blanks only: a file is asked for, and read at once")
        << QStringLiteral(" \n\t") << words << false << false
        << QStringList{QStringLiteral("load"), QStringLiteral("untrack")} << true;
    // The editor stays shown here: it is hidden for a run, not for the mere attempt.
    QTest::newRow("empty, the file cancelled or still loading: no run")
        << QString() << QString() << true << false << QStringList{QStringLiteral("load")} << false;
    // The text at hand could be read, yet the load in progress wins: the view is asked for nothing
    // and the editor stays as it is.
    QTest::newRow("a file being read: no run, no second file")
        << words << QString() << true << true << QStringList() << false;
    // loadGives holds words on purpose: if start() asked for a file in spite of the load, a run
    // would begin and the row would fail.
    QTest::newRow("a file being read into an empty editor")
        << QString() << words << false << true << QStringList() << false;
}

void TestProgramController::startAsksForATextAndHidesTheEditor()
{
    QFETCH(QString, text);
    QFETCH(QString, loadGives);
    QFETCH(bool, shown);
    QFETCH(bool, loading);
    QFETCH(QStringList, calls);
    QFETCH(bool, started);

    Fixture f;
    f.view.text = text;
    f.view.loadGives = loadGives;
    f.view.shown = shown;
    f.view.loading = loading;
    // The spy has to be connected before start(), since it counts only the signals sent after
    // that.
    QSignalSpy starting(&f.controller, &ProgramController::runStarting);
    f.controller.start();
    QCOMPARE(f.view.calls, calls);
    QCOMPARE(f.controller.session().running(), started);
    QCOMPARE(starting.size(), started ? 1 : 0);
    // A shown editor ends hidden exactly when a run started: shown and started gives false, shown
    // without a run gives true.
    QCOMPARE(f.view.shown, shown && !started);
}

void TestProgramController::toggleStartsOrStops()
{
    Fixture f;
    // Without a text that is not blank, the first toggle would ask for a file instead of starting.
    f.view.text = QStringLiteral("текст");
    // The spy's count adds up over the whole test and is not reset, so the sizes below read 0, 0,
    // 1, 2.
    QSignalSpy cleared(&f.controller, &ProgramController::linesCleared);
    f.controller.toggleRun();
    QVERIFY(f.controller.session().running());
    f.controller.toggleRun();
    QVERIFY(!f.controller.session().running());
    QCOMPARE(cleared.size(), 0); // a click keeps the chunks on screen
    f.controller.toggleRun(ProgramController::Lines::Clear);
    QVERIFY(f.controller.session().running());
    QCOMPARE(cleared.size(), 0); // a start clears nothing
    f.controller.toggleRun(ProgramController::Lines::Clear);
    QVERIFY(!f.controller.session().running());
    QCOMPARE(cleared.size(), 1); // the space key empties the lines
    f.controller.stop(ProgramController::Lines::Clear);
    QCOMPARE(cleared.size(), 2); // Stop empties them, also with no run
}

void TestProgramController::losingActivityPausesWhenAsked_data()
{
    // A paused run is still running() but not ticking(), so the two ticking columns tell a pause
    // from a run that goes on.
    QTest::addColumn<bool>("pauseOnFocusLoss");
    QTest::addColumn<bool>("boxOpen");
    QTest::addColumn<bool>("tickingWhileInactive");
    QTest::addColumn<bool>("tickingOnReturn");

    QTest::newRow("not asked") << false << false << true << true;
    QTest::newRow("asked") << true << false << false << true;
    // Coming back is not enough while a box is open: the run stays paused.
    QTest::newRow("asked, an about box still open") << true << true << false << false;
}

void TestProgramController::losingActivityPausesWhenAsked()
{
    QFETCH(bool, pauseOnFocusLoss);
    QFETCH(bool, boxOpen);
    QFETCH(bool, tickingWhileInactive);
    QFETCH(bool, tickingOnReturn);

    Fixture f;
    f.view.text = QStringLiteral("текст");
    f.controller.start();
    f.controller.programDeactivated(pauseOnFocusLoss);
    QCOMPARE(f.controller.session().ticking(), tickingWhileInactive);
    QVERIFY(f.controller.session().running()); // a pause, not a stop
    // The same option value goes to both calls, as if the user had not changed it while away.
    f.controller.programActivated(pauseOnFocusLoss, boxOpen);
    QCOMPARE(f.controller.session().ticking(), tickingOnReturn);
}

void TestProgramController::closingSettlesEditorMusicAndRun_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("music");

    // The two rows flip all three flags together, so each flag is seen both on and off, but mixed
    // cases, such as music with the editor shown, are not tried.
    QTest::newRow("editor shown, stopped, silent") << true << false << false;
    QTest::newRow("editor hidden, reading, music") << false << true << true;
}

void TestProgramController::closingSettlesEditorMusicAndRun()
{
    QFETCH(bool, shown);
    QFETCH(bool, reading);
    QFETCH(bool, music);

    Fixture f;
    f.view.text = QStringLiteral("текст");
    if (music)
        QVERIFY(f.controller.music().start(QStringLiteral("rain.mp3")));
    if (reading) {
        f.controller.start();
        f.ticks(120); // twelve seconds: a run the journal keeps
    }
    // Set only after the start, because start() would itself hide a shown editor.
    f.view.shown = shown;
    // Drops the "untrack" noted by start(), so that the list below holds the calls of close()
    // alone.
    f.view.calls.clear();

    // The result tells the state from before the shut-down: hiding the editor and ending the music
    // change both during close(), yet editorOn and musicOn must still equal what was set above.
    const ProgramController::Closing closing = f.controller.close();
    QCOMPARE(closing.editorOn, shown);
    QCOMPARE(closing.reading, reading);
    // The sound stops; the marker keeps whether it was on, for the next start.
    QCOMPARE(closing.musicOn, music);
    QVERIFY(!f.player.playing());
    // A shown editor hides (the position follows its caret); a hidden one takes the caret to
    // the reading position.
    QCOMPARE(f.view.calls, QStringList{shown ? QStringLiteral("hide") : QStringLiteral("locate")});

    // A run still going is in the journal.
    QCOMPARE(zl::test::keptRuns(f.controller.training()).size(), reading ? 1 : 0);
}

void TestProgramController::restorePlan_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("editorOn");
    QTest::addColumn<int>("music"); // 0 off, 1 on, 2 on but its file is gone
    QTest::addColumn<QList<bool>>("plan"); // read text, full screen, start, editor, music

    using P = QList<bool>;
    // Every saved flag is on and the music file exists, so only `remember` being off can empty the
    // plan.
    QTest::newRow("not remembered") << false << true << true << true << 1
                                    << P{false, false, false, false, false};
    QTest::newRow("stopped in the window") << true << false << false << false << 0
                                           << P{false, false, false, false, false};
    // Full screen and music come back without a run: neither depends on `reading`.
    QTest::newRow("stopped in full screen, music")
        << true << false << true << false << 1 << P{false, true, false, false, true};
    // Reading the text and starting go together in every row, as a run needs its text first.
    QTest::newRow("reading: the text now, then the run")
        << true << true << false << false << 0 << P{true, false, true, false, false};
    // Value 2 saves the music as on but creates no file, so the last flag of the plan is false.
    QTest::newRow("editor open, the music's file gone")
        << true << false << false << true << 2 << P{false, false, false, true, false};
}

void TestProgramController::restorePlan()
{
    QFETCH(bool, remember);
    QFETCH(bool, reading);
    QFETCH(bool, fullScreen);
    QFETCH(bool, editorOn);
    QFETCH(int, music);
    QFETCH(QList<bool>, plan);

    QTemporaryDir dir;
    const QString musicFile = dir.filePath(QStringLiteral("rain.mp3"));
    // Opening for writing creates an empty file, and that it exists is enough for the plan. With 0
    // and 2 the saved path leads to nothing.
    if (music == 1) {
        QFile file(musicFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TSettingsRec saved;
    saved.setReading(reading);
    saved.setFullScreen(fullScreen);
    saved.setEditorOn(editorOn);
    // Both 1 and 2 are saved as on; they differ only in whether the file is there.
    saved.setMusicOn(music != 0);
    saved.setMusicFile(musicFile);

    // A static call: the plan is worked out from the saved settings and the option alone, with no
    // controller or view.
    const ProgramController::Restore got = ProgramController::restorePlan(saved, remember);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<bool>{got.readText, got.fullScreen, got.start, got.reopenEditor,
                          got.restoreMusic}),
             plan);
}

QTEST_MAIN(TestProgramController)
#include "tst_programcontroller.moc"
