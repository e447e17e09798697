// Tests of the program's reading rules without widgets: a start asks for a text when there is
// none and hides a shown editor first; a toggle starts or stops; losing activity pauses when
// asked; the shut-down ends the music, settles the editor and keeps a run still going; the
// saved session's plan.
#include "FakeLineSource.h"
#include "FakeReadingOptions.h"
#include "controller/ProgramController.h"
#include "controller/TrainingController.h"
#include "journal/Journal.h"
#include "session/MusicControl.h"
#include "session/ReadingSession.h"
#include "support/FakeClock.h"
#include "support/FakeMusicPlayer.h"
#include "support/TextFixtures.h"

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
    bool textBlank() const override { return text.trimmed().isEmpty(); }
    bool editorShown() const override { return shown; }
    void loadFileAndStart() override
    {
        calls << QStringLiteral("load");
        text = loadGives;
    }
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
    QStringList calls;
};

struct Fixture {
    Fixture() : lines(wordLines(200, 5))
    {
        options.length = 1;
        controller.session().setDelay(100);
        controller.training().setRunSettings(
            [] { return RunSettings{100, 1, 1, PauseMode::Smart, false}; });
        controller.training().setTextIdentity([] {
            return TextIdentity{{}, QStringLiteral("р0с0 р0с1"), QStringLiteral("f")};
        });
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(100);
            controller.session().tick();
        }
    }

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
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("loadGives");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("started");

    const QString words = QStringLiteral("два слова");
    const QStringList untrack{QStringLiteral("untrack")};
    QTest::newRow("text, editor hidden") << words << QString() << false << untrack << true;
    QTest::newRow("text, editor shown: hidden first")
        << words << QString() << true << QStringList{QStringLiteral("hide"), QStringLiteral("untrack")}
        << true;
    QTest::newRow("blanks only: a file is asked for, and read at once")
        << QStringLiteral(" \n\t") << words << false
        << QStringList{QStringLiteral("load"), QStringLiteral("untrack")} << true;
    QTest::newRow("empty, the file cancelled or still loading: no run")
        << QString() << QString() << true << QStringList{QStringLiteral("load")} << false;
}

void TestProgramController::startAsksForATextAndHidesTheEditor()
{
    QFETCH(QString, text);
    QFETCH(QString, loadGives);
    QFETCH(bool, shown);
    QFETCH(QStringList, calls);
    QFETCH(bool, started);

    Fixture f;
    f.view.text = text;
    f.view.loadGives = loadGives;
    f.view.shown = shown;
    QSignalSpy starting(&f.controller, &ProgramController::runStarting);
    f.controller.start();
    QCOMPARE(f.view.calls, calls);
    QCOMPARE(f.controller.session().running(), started);
    QCOMPARE(starting.size(), started ? 1 : 0);
    QCOMPARE(f.view.shown, shown && !started);
}

void TestProgramController::toggleStartsOrStops()
{
    Fixture f;
    f.view.text = QStringLiteral("текст");
    f.controller.toggleRun();
    QVERIFY(f.controller.session().running());
    f.controller.toggleRun();
    QVERIFY(!f.controller.session().running());
    f.controller.toggleRun();
    QVERIFY(f.controller.session().running());
}

void TestProgramController::losingActivityPausesWhenAsked_data()
{
    QTest::addColumn<bool>("pauseOnFocusLoss");
    QTest::addColumn<bool>("boxOpen");
    QTest::addColumn<bool>("tickingWhileInactive");
    QTest::addColumn<bool>("tickingOnReturn");

    QTest::newRow("not asked") << false << false << true << true;
    QTest::newRow("asked") << true << false << false << true;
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
    f.controller.programActivated(pauseOnFocusLoss, boxOpen);
    QCOMPARE(f.controller.session().ticking(), tickingOnReturn);
}

void TestProgramController::closingSettlesEditorMusicAndRun_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("music");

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
    f.view.shown = shown;
    f.view.calls.clear();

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
    f.controller.training().finishWrites();
    Journal journal;
    const bool opened =
        journal.open(f.controller.training().journalPath(), JournalOpenMode::ReadOnly).isOpen();
    QCOMPARE(opened ? journal.runs().size() : 0, reading ? 1 : 0);
}

void TestProgramController::restorePlan_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("readText");
    QTest::addColumn<bool>("showFull");
    QTest::addColumn<bool>("start");

    QTest::newRow("not remembered") << false << true << true << false << false << false;
    QTest::newRow("stopped in the window") << true << false << false << false << false << false;
    QTest::newRow("stopped in full screen") << true << false << true << false << true << false;
    QTest::newRow("reading: the text now, then the run") << true << true << false << true << false
                                                         << true;
}

void TestProgramController::restorePlan()
{
    QFETCH(bool, remember);
    QFETCH(bool, reading);
    QFETCH(bool, fullScreen);
    QFETCH(bool, readText);
    QFETCH(bool, showFull);
    QFETCH(bool, start);

    const ProgramController::Restore plan =
        ProgramController::restorePlan(remember, reading, fullScreen);
    QCOMPARE(plan.readText, readText);
    QCOMPARE(plan.fullScreen, showFull);
    QCOMPARE(plan.start, start);
}

QTEST_MAIN(TestProgramController)
#include "tst_programcontroller.moc"
