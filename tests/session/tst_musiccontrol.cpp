// Tests of the music rules on a scripted player: starting and stopping, the marker, the loop on
// notices, the menu states, the shut-down and the restore at start.
#include "session/MusicControl.h"
#include "support/FakeMusicPlayer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zl;
using zl::test::FakeMusicPlayer;

namespace {

// Runs MusicControl over a fake player that writes down its calls as text, so a test can compare
// the exact order of open, play, stop and close. A typical test builds a Fixture, starts its file,
// clears the list of calls, acts and compares what was added. The player's Tag is the marker that
// music is on, 1 or 0, and is checked apart from whether sound is playing, since the two may
// differ. The player's finish() plays the part of a sound that has ended, and failures arrive as
// the control's failed signal.
QStringList calls(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

// A player with a control over it and a real file to play.
struct Fixture {
    // The file has to exist, since canStart() and restoreWanted() turn a missing one down. Its
    // content does not matter: the fake player accepts it unless a test marks it unplayable or
    // makes play fail.
    Fixture()
    {
        file = dir.filePath(QStringLiteral("песня.mp3"));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write("not really music");
    }

    QTemporaryDir dir;
    QString file;
    // Declared before the control, which is given its address: members are built in this order and
    // destroyed in reverse, so the player outlives the control.
    FakeMusicPlayer player;
    MusicControl control{&player};
    QSignalSpy failures{&control, &MusicControl::failed};
};

} // namespace

class TestMusicControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startPlaysAndTurnsMusicOn();
    void failedStartTurnsMusicOffAndSaysWhy_data();
    void failedStartTurnsMusicOffAndSaysWhy();
    void endingStopsAndClosesOnlyWhatIsOpen();
    void noticesLoopOnlyWhileMusicIsOn();
    void shutDownKeepsTheMarkerAndIgnoresLateNotices();
    void menuStates_data();
    void menuStates();
    void restoreAtStart_data();
    void restoreAtStart();
    void dialogFolder_data();
    void dialogFolder();
    void withoutPlayerNothingPlays();
};

void TestMusicControl::startPlaysAndTurnsMusicOn()
{
    Fixture f;
    QVERIFY(f.control.start(f.file));
    QCOMPARE(f.player.calls,
             QStringList({QStringLiteral("open ") + f.file, QStringLiteral("play")}));
    QVERIFY(f.player.playing());
    QCOMPARE(f.player.Tag, 1);
    QVERIFY(f.control.musicOn());
    QCOMPARE(f.failures.size(), 0);
}

// A start can fail at two points, at opening or at playing. Both must end the same way: false,
// marker off, one message.
void TestMusicControl::failedStartTurnsMusicOffAndSaysWhy_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("cannot open") << false;
    QTest::newRow("opens but cannot play") << true;
}

void TestMusicControl::failedStartTurnsMusicOffAndSaysWhy()
{
    QFETCH(bool, opens);
    Fixture f;
    f.player.Tag = 1; // left on by an earlier file
    // The fake refuses the file at open when it is listed as unplayable; failPlay lets it open and
    // then refuses to play.
    if (opens)
        f.player.failPlay = true;
    else
        f.player.unplayable << f.file;

    QVERIFY(!f.control.start(f.file));
    // The marker was 1 before the call, so this proves that the failed start cleared it.
    QCOMPARE(f.player.Tag, 0);
    QCOMPARE(f.failures.size(), 1);
    QCOMPARE(f.failures.first().first().toString(), MusicControl::failedMessage());
    QCOMPARE(MusicControl::failedMessage(),
             QStringLiteral("Не удалось открыть файл. Возможно расширение его имени не "
                            "соответствует формату, в котором он сохранен."));
}

void TestMusicControl::endingStopsAndClosesOnlyWhatIsOpen()
{
    Fixture f;
    // Nothing open: the stop finds nothing, so nothing is closed.
    f.control.endForChoice();
    f.control.turnOff();
    // One stop from each of the two calls and no close: a file is closed only if there was
    // something to stop.
    QCOMPARE(f.player.calls, calls({"stop", "stop"}));

    // Both ways of ending must behave alike, so they are run through the same checks as member
    // pointers. The second pass also shows that a file can be started again after it was closed.
    for (void (MusicControl::*end)() : {&MusicControl::endForChoice, &MusicControl::turnOff}) {
        f.control.start(f.file);
        f.player.calls.clear();
        (f.control.*end)();
        QCOMPARE(f.player.calls, calls({"stop", "close"}));
        QCOMPARE(f.player.Tag, 0);
        QVERIFY(!f.player.isOpen());
    }
}

void TestMusicControl::noticesLoopOnlyWhileMusicIsOn()
{
    Fixture f;
    // With the marker still 0 a notice must not start anything.
    f.player.finish(); // before anything plays
    QVERIFY(f.player.calls.isEmpty());

    f.control.start(f.file);
    f.player.calls.clear();
    f.player.finish();
    f.player.finish();
    // Each notice repeats the sound with a play alone; the file stays open and is not opened
    // again.
    QCOMPARE(f.player.calls, calls({"play", "play"}));

    f.control.turnOff();
    f.player.calls.clear();
    // Stopping may itself bring a notice. Were it taken for the end of the song, the music would
    // start again right after being turned off.
    f.player.finish(); // the notice of the stopped sound
    QVERIFY(f.player.calls.isEmpty());
}

// Unlike turnOff(), the shut-down leaves the marker at 1, the state that restoreWanted() takes as
// its first argument at the next start.
void TestMusicControl::shutDownKeepsTheMarkerAndIgnoresLateNotices()
{
    Fixture f;
    f.control.start(f.file);
    f.player.calls.clear();
    f.control.shutDown();
    QCOMPARE(f.player.calls, calls({"stop", "close"}));
    QVERIFY(f.control.musicOn()); // it was playing when the program ended
    // The marker is still 1 here, so it alone cannot tell a loop from a late notice; the control
    // must also know that it has shut down.
    f.player.finish();
    QCOMPARE(f.player.calls.size(), 2);
    QVERIFY(!f.player.playing());
}

void TestMusicControl::menuStates_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QString>("file"); // "real", "gone" or "none"
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<bool>("canStop");
    QTest::newRow("silent, file there") << false << "real" << true << false;
    QTest::newRow("silent, file gone") << false << "gone" << false << false;
    QTest::newRow("silent, nothing chosen") << false << "none" << false << false;
    // The file is there, yet starting is not offered: at most one of the two menu items is
    // available at a time.
    QTest::newRow("playing") << true << "real" << false << true;
}

void TestMusicControl::menuStates()
{
    QFETCH(bool, playing);
    QFETCH(QString, file);
    QFETCH(bool, canStart);
    QFETCH(bool, canStop);
    Fixture f;
    if (playing)
        f.control.start(f.file);
    // Taken before the file may be removed: "gone" keeps a path that leads nowhere, while "none"
    // has no path at all.
    QString musicFile = f.file;
    if (file == QStringLiteral("gone"))
        QFile::remove(f.file);
    else if (file == QStringLiteral("none"))
        musicFile.clear();
    QCOMPARE(f.control.canStart(musicFile), canStart);
    QCOMPARE(f.control.canStop(), canStop);
}

// The restore is decided in two steps. "wanted" is the answer of restoreWanted(), from the stored
// settings and the file's existence; "plays" is what restore() then achieves. The last two rows
// pass the first step and fail in the second.
void TestMusicControl::restoreAtStart_data()
{
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("change"); // what happened since the last session
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<bool>("plays");
    QTest::newRow("on and remembered") << true << true << QString() << true << true;
    QTest::newRow("was off") << false << true << QString() << false << false;
    QTest::newRow("not remembered") << true << false << QString() << false << false;
    QTest::newRow("file deleted") << true << true << QStringLiteral("delete") << false << false;
    QTest::newRow("folder gone by the time it plays")
        << true << true << QStringLiteral("folder") << true << false;
    QTest::newRow("no longer plays")
        << true << true << QStringLiteral("unplayable") << true << false;
}

void TestMusicControl::restoreAtStart()
{
    QFETCH(bool, wasOn);
    QFETCH(bool, remember);
    QFETCH(QString, change);
    QFETCH(bool, wanted);
    QFETCH(bool, plays);
    Fixture f;
    QString musicDir = f.dir.path();
    if (change == QStringLiteral("delete"))
        QFile::remove(f.file);
    // The file is deleted before this call because its existence is part of the answer; the other
    // changes come after it.
    QCOMPARE(MusicControl::restoreWanted(wasOn, f.file, remember), wanted);
    // Without the wish restore() is not called, so "plays" goes unread in these rows.
    if (!wanted)
        return;

    if (change == QStringLiteral("folder"))
        musicDir = f.dir.filePath(QStringLiteral("нет такой"));
    else if (change == QStringLiteral("unplayable"))
        f.player.unplayable << f.file;
    // In the "folder" row the file itself still exists; only the folder handed over is missing,
    // and that alone must keep the music silent.
    f.control.restore(musicDir, f.file);
    QCOMPARE(f.player.playing(), plays);
    QCOMPARE(f.player.Tag, plays ? 1 : 0);
    // A missing folder is noticed before the player is touched, while an unplayable file is found
    // out only by trying to open it.
    QCOMPARE(f.player.calls.isEmpty(), change == QStringLiteral("folder"));
    QCOMPARE(f.failures.size(), 0); // a failed restore is silent
}

// The music folder is preferred, then the fallback, and each only if it exists. With neither there
// the answer is an empty string.
void TestMusicControl::dialogFolder_data()
{
    QTest::addColumn<QString>("music"); // "", "there" or "gone"
    QTest::addColumn<bool>("fallbackThere");
    QTest::addColumn<QString>("expected"); // "music", "fallback" or ""
    QTest::newRow("music folder") << "there" << true << "music";
    QTest::newRow("none stored") << "" << true << "fallback";
    QTest::newRow("music folder gone") << "gone" << true << "fallback";
    QTest::newRow("both gone") << "gone" << false << "";
}

void TestMusicControl::dialogFolder()
{
    QFETCH(QString, music);
    QFETCH(bool, fallbackThere);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString musicDir = dir.filePath(QStringLiteral("музыка"));
    const QString fallback = dir.filePath(QStringLiteral("старт"));
    if (music == QStringLiteral("there"))
        QDir().mkpath(musicDir);
    if (fallbackThere)
        QDir().mkpath(fallback);
    // An empty setting and a path to a folder that is gone are different inputs with the same
    // outcome, the fallback.
    const QString given = music.isEmpty() ? QString() : musicDir;
    const QString wanted = expected == QStringLiteral("music")      ? musicDir
                           : expected == QStringLiteral("fallback") ? fallback
                                                                    : QString();
    QCOMPARE(MusicControl::dialogFolder(given, fallback), wanted);
}

// A null player is allowed: the calls up to the first count below do nothing and stay silent.
void TestMusicControl::withoutPlayerNothingPlays()
{
    MusicControl control(nullptr);
    QSignalSpy failures(&control, &MusicControl::failed);
    control.endForChoice();
    control.turnOff();
    control.shutDown();
    control.playerFinished();
    control.restore(QDir::tempPath(), QStringLiteral("/nowhere.mp3"));
    QVERIFY(!control.musicOn());
    QCOMPARE(failures.size(), 0);
    // Only a start asked for directly reports its failure; the restore above with the same file
    // stayed silent.
    QVERIFY(!control.start(QStringLiteral("/nowhere.mp3")));
    QCOMPARE(failures.size(), 1);
}

QTEST_GUILESS_MAIN(TestMusicControl)
#include "tst_musiccontrol.moc"
