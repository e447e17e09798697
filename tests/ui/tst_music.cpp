// Tests of the background music commands: choosing, starting and stopping a file, the menu
// states, the endless loop, the shut-down and the start-up restore, on a scripted player.
#include "session/MusicControl.h"
#include "settings/SettingsFile.h"
#include "support/TestWindows.h"
#include "ui/widgets/TTimer.h"
#include "ui/windows/MusicMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace zl;
using zl::test::FakeMusicPlayer;
using zl::test::TestWindows;

namespace {

// The tests press the main form's music actions and read the outcome from the scripted player's
// call log and Tag, the recorded dialogs and messages, and the settings, either live or read back
// from "ZLData". chooseMusic() queues the file dialog's answer and then triggers the choice, so
// the results can be checked as soon as it returns. Tests that span two runs give the same folder
// to a second TestWindows, often after exitWhilePlaying() has left settings there. Tag is checked
// apart from playing(), because at shut-down the two differ on purpose.
const QString kText = QStringLiteral("Раз два три четыре пять шесть семь восемь девять десять.");

// Returns the absolute path, because the tests compare it with the stored file name and with the
// player's "open " entries. The result is an empty string when the file cannot be created.
QString makeFile(const QString& path)
{
    // QFile does not create folders, so without this step open() would fail for paths such as
    // "/music/a.wav" in a fresh folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("not really music");
    return QFileInfo(path).absoluteFilePath();
}

// Chooses `file` in the music dialog.
void chooseMusic(TestWindows& w, const std::optional<QString>& file)
{
    // The answer has to be queued before the trigger, which runs the command and its dialog before
    // it returns. std::nullopt stands for a cancelled dialog.
    w.dialogs.openAnswers.enqueue(file);
    w.form1().N34->trigger();
}

// Plays `file` and leaves the program with the remember option as given.
void exitWhilePlaying(const QString& folder, const QString& file, bool remember = true)
{
    TestWindows w(folder);
    // Triggering a checkable action toggles it, so it is triggered only when its state differs
    // from the wanted one; an unconditional trigger could switch the option the wrong way.
    if (w.form1().MnRemAll->isChecked() != remember)
        w.form1().MnRemAll->trigger();
    chooseMusic(w, file);
    // A failed QCOMPARE leaves only this helper: the test is marked as failed, but the caller goes
    // on, and ActClose is not triggered here.
    QCOMPARE(w.player.Tag, 1);
    w.form1().ActClose->trigger();
}

} // namespace

class TestMusic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosingPlaysAndRemembers();
    void dialogStartsInTheMusicFolderOrTheStartFolder();
    void choosingWhilePlayingStopsFirstAndCancelLeavesItOff();
    void failingFileKeepsTheRememberedOnes_data();
    void failingFileKeepsTheRememberedOnes();
    void startAndStopCommands();
    void menuStates_data();
    void menuStates();
    void noticeLoopsOnlyWhileMusicIsOn();
    void choosingPausesAReadingRunButStartAndStopDoNot();
    void shutDownKeepsTheMarkerAndIgnoresLateNotices();
    void musicRestoredAtStart_data();
    void musicRestoredAtStart();
    void overlongPathIsStoredCutAndNotRestored();
};

void TestMusic::choosingPlaysAndRemembers()
{
    TestWindows w;
    const QString file = makeFile(w.workDir() + QStringLiteral("/music/песня.mp3"));
    chooseMusic(w, file);

    // Comparing the whole list also proves that exactly one file dialog was opened.
    QCOMPARE(w.dialogs.filters, QStringList{MusicMenu::musicFilter()});
    QCOMPARE(MusicMenu::musicFilter(),
             QStringLiteral("Музыкальные файлы|*.avi;*.mov;*.mp?;*.wav;*.mid|Все файлы|*.*;*"));
    // A choice stops the player even when nothing was played before. There is no "close" here,
    // since no file was open yet; compare the "stop", "close" pair when a file is replaced.
    QCOMPARE(w.player.calls, QStringList({QStringLiteral("stop"), QStringLiteral("open ") + file,
                                          QStringLiteral("play")}));
    QVERIFY(w.player.playing());
    QCOMPARE(w.player.Tag, 1);
    QCOMPARE(w.form1().Settings.MusicFile(), file);
    QCOMPARE(w.form1().Settings.MusicDir(), w.workDir() + QStringLiteral("/music"));
    QVERIFY(w.dialogs.messages.isEmpty());
}

void TestMusic::dialogStartsInTheMusicFolderOrTheStartFolder()
{
    TestWindows w;
    const QString start = w.form1().StartDir;
    const QString file = makeFile(w.workDir() + QStringLiteral("/music/a.wav"));
    chooseMusic(w, std::nullopt); // nothing stored yet
    chooseMusic(w, file);
    chooseMusic(w, std::nullopt); // the stored folder
    QDir(w.workDir() + QStringLiteral("/music")).removeRecursively();
    chooseMusic(w, std::nullopt); // the stored folder is gone
    // The second entry is still the start folder, because the music folder is stored only after a
    // file is chosen in that dialog. The four calls therefore give start, start, music, start: the
    // last one falls back because the stored folder no longer exists.
    QCOMPARE(w.dialogs.openDirs,
             QStringList({start, start, w.workDir() + QStringLiteral("/music"), start}));
}

void TestMusic::choosingWhilePlayingStopsFirstAndCancelLeavesItOff()
{
    TestWindows w;
    const QString file = makeFile(w.workDir() + QStringLiteral("/a.ogg"));
    chooseMusic(w, file);
    w.player.calls.clear();

    // Starts as false, so the test also fails if the dialog never opens and the callback is not
    // run.
    bool silentWhileOpen = false;
    w.dialogs.whileOpen = [&] {
        silentWhileOpen =
            w.player.Tag == 0 && !w.player.isOpen() &&
            w.player.calls == QStringList({QStringLiteral("stop"), QStringLiteral("close")});
    };
    chooseMusic(w, std::nullopt);
    QVERIFY(silentWhileOpen);
    QCOMPARE(w.player.calls.size(), 2); // nothing opened after the cancel
    QCOMPARE(w.player.Tag, 0);
    QCOMPARE(w.form1().Settings.MusicFile(), file);

    // The remembered file starts again by hand.
    w.dialogs.whileOpen = nullptr;
    // Emitting aboutToShow stands in for opening the menu, which sets the enabled states.
    // QAction::trigger() does nothing on a disabled action, so the check of N35 comes before its
    // use.
    Q_EMIT w.form1().N4->menu()->aboutToShow();
    QVERIFY(w.form1().N35->isEnabled());
    w.form1().N35->trigger();
    QVERIFY(w.player.playing());
    QCOMPARE(w.player.calls.last(), QStringLiteral("play"));
    QCOMPARE(w.player.Tag, 1);
}

void TestMusic::failingFileKeepsTheRememberedOnes_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("cannot open") << false;
    QTest::newRow("opens but cannot play") << true;
}

// Both rows first play the good file and only then arm the failure, so there are remembered values
// that the failed choice could overwrite.
void TestMusic::failingFileKeepsTheRememberedOnes()
{
    QFETCH(bool, opens);
    TestWindows w;
    const QString good = makeFile(w.workDir() + QStringLiteral("/good/a.mp3"));
    const QString bad = makeFile(w.workDir() + QStringLiteral("/bad/b.mp3"));
    chooseMusic(w, good);
    // The two rows fail at different stages: failPlay lets the file open and refuses to play it,
    // while a path in unplayable is refused for that file.
    if (opens)
        w.player.failPlay = true;
    else
        w.player.unplayable << bad;

    chooseMusic(w, bad);
    QCOMPARE(w.dialogs.messages, QStringList{MusicControl::failedMessage()});
    QCOMPARE(MusicControl::failedMessage(),
             QStringLiteral("Не удалось открыть файл. Возможно расширение его имени не "
                            "соответствует формату, в котором он сохранен."));
    QCOMPARE(w.player.Tag, 0);
    QCOMPARE(w.form1().Settings.MusicFile(), good);
    QCOMPARE(w.form1().Settings.MusicDir(), w.workDir() + QStringLiteral("/good"));

    // A failed start by hand says the same and leaves the music off.
    w.player.unplayable << good;
    // Both failures are now set, so the start by hand fails in either row, whichever one was armed
    // above.
    w.player.failPlay = true;
    w.form1().N35->trigger();
    // One message comes from the failed choice and one from the failed start.
    QCOMPARE(w.dialogs.messages.size(), 2);
    QCOMPARE(w.player.Tag, 0);
}

void TestMusic::startAndStopCommands()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QString file = makeFile(w.workDir() + QStringLiteral("/a.flac"));
    chooseMusic(w, file);
    w.player.calls.clear();

    f.Pum36->trigger();
    QCOMPARE(w.player.calls, QStringList({QStringLiteral("stop"), QStringLiteral("close")}));
    QCOMPARE(w.player.Tag, 0);
    QVERIFY(!w.player.isOpen());

    f.Pum35->trigger();
    // mid(2) skips the "stop" and "close" checked above. What remains shows that a start by hand
    // opens the file anew and, unlike a choice, logs no "stop" of its own.
    QCOMPARE(w.player.calls.mid(2),
             QStringList({QStringLiteral("open ") + file, QStringLiteral("play")}));
    QCOMPARE(w.player.Tag, 1);
    QVERIFY(w.player.playing());
}

void TestMusic::menuStates_data()
{
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<bool>("stopEnabled");
    QTest::newRow("main menu, silent, file there") << false << false << true << true << false;
    QTest::newRow("main menu, silent, file gone") << false << false << false << false << false;
    QTest::newRow("main menu, playing") << false << true << true << false << true;
    QTest::newRow("popup, silent, file there") << true << false << true << true << false;
    QTest::newRow("popup, silent, file gone") << true << false << false << false << false;
    QTest::newRow("popup, playing") << true << true << true << false << true;
}

// The main menu and the popup have separate actions for the same commands, so each row picks one
// set and runs the same steps on it.
void TestMusic::menuStates()
{
    QFETCH(bool, popup);
    QFETCH(bool, playing);
    QFETCH(bool, fileExists);
    QFETCH(bool, startEnabled);
    QFETCH(bool, stopEnabled);
    TestWindows w;
    TForm1& f = w.form1();
    QAction* menu = popup ? f.N40 : f.N4;
    QAction* choose = popup ? f.Pum34 : f.N34;
    QAction* start = popup ? f.Pum35 : f.N35;
    QAction* stop = popup ? f.Pum36 : f.N36;

    // Nothing chosen yet: only the choice.
    Q_EMIT menu->menu()->aboutToShow();
    QVERIFY(choose->isEnabled() && !start->isEnabled() && !stop->isEnabled());

    const QString file = makeFile(w.workDir() + QStringLiteral("/a.wav"));
    chooseMusic(w, file);
    if (!playing) {
        // The silent rows stop through N36 even when the popup is tested. In the main menu rows
        // the earlier aboutToShow left N36 disabled, so without this refresh the trigger would do
        // nothing and the music would go on.
        Q_EMIT f.N4->menu()->aboutToShow();
        f.N36->trigger();
    }
    // The settings still name the file after this, so the start command can only be disabled by a
    // look at the disk.
    if (!fileExists)
        QFile::remove(file);
    // The states are set again each time the menu opens.
    start->setEnabled(!startEnabled);
    // Each action is first put in the wrong state. In the "playing" rows start is enabled and stop
    // disabled, the reverse of what is expected, so the checks pass only if the menu handler sets
    // all three.
    stop->setEnabled(!stopEnabled);
    choose->setEnabled(false);
    Q_EMIT menu->menu()->aboutToShow();
    QCOMPARE(start->isEnabled(), startEnabled);
    QCOMPARE(stop->isEnabled(), stopEnabled);
    QVERIFY(choose->isEnabled());
}

void TestMusic::noticeLoopsOnlyWhileMusicIsOn()
{
    TestWindows w;
    const QString file = makeFile(w.workDir() + QStringLiteral("/a.mp3"));
    chooseMusic(w, file);
    w.player.calls.clear();

    // finish() plays the part of the end-of-file notice. Two in a row show that the loop goes on
    // after the first repeat, and the log shows that a repeat needs "play" alone, without opening
    // the file again.
    w.player.finish();
    w.player.finish();
    QCOMPARE(w.player.calls, QStringList({QStringLiteral("play"), QStringLiteral("play")}));

    w.form1().N36->trigger();
    // Drops the entries of the stop itself, so that anything logged afterwards could only come
    // from the notice.
    w.player.calls.clear();
    w.player.finish();
    QVERIFY(w.player.calls.isEmpty());
}

void TestMusic::choosingPausesAReadingRunButStartAndStopDoNot()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    f.ActBtStart->trigger();
    QVERIFY(f.running() && f.t1->isActive() && f.T2->isActive());

    bool pausedWhileOpen = false;
    w.dialogs.whileOpen = [&] {
        pausedWhileOpen = !f.t1->isActive() && !f.T2->isActive();
    };
    const QString file = makeFile(w.workDir() + QStringLiteral("/a.mp3"));
    // Moves the clock away from the moment the run started; otherwise an untouched count start
    // would equal the current time and the check below would prove nothing.
    w.clock.advance(5000);
    chooseMusic(w, file);
    QVERIFY(pausedWhileOpen);
    QVERIFY(f.t1->isActive() && f.T2->isActive());
    QCOMPARE(f.session().countStart(), w.clock.nowMs()); // the speed count starts afresh

    const qint64 countStart = f.session().countStart();
    w.clock.advance(5000);
    f.N36->trigger();
    f.N35->trigger();
    QVERIFY(f.t1->isActive() && f.T2->isActive());
    // The clock is 5000 ms past countStart by now, so a reset by either command would show as a
    // different value.
    QCOMPARE(f.session().countStart(), countStart);
    f.ActBtStop->trigger();
}

void TestMusic::shutDownKeepsTheMarkerAndIgnoresLateNotices()
{
    // Declared outside the blocks, so the folder outlives both windows and the second run finds
    // the settings of the first.
    QTemporaryDir dir;
    const QString file = makeFile(dir.path() + QStringLiteral("/a.mp3"));
    {
        TestWindows w(dir.path());
        chooseMusic(w, file);
        w.player.calls.clear();
        w.form1().ActClose->trigger();
        QCOMPARE(w.player.calls, QStringList({QStringLiteral("stop"), QStringLiteral("close")}));
        // Tag stays 1 although the player is closed, unlike after the stop command. The saved
        // MusicOn is accordingly true below, which lets the next start restore the music.
        QCOMPARE(w.player.Tag, 1);
        // Tag is still 1 here, so the marker alone must not decide whether a notice repeats the
        // file; otherwise the closed player would be started again.
        w.player.finish(); // a notice after the shut-down began
        QCOMPARE(w.player.calls.size(), 2);
        QVERIFY(!w.player.playing());
    }
    auto saved = readSettingsFile(dir.path() + QStringLiteral("/ZLData"));
    QVERIFY(saved && saved->MusicOn());
    QCOMPARE(saved->MusicFile(), file);

    {
        TestWindows w(dir.path());
        w.form1().N36->trigger(); // nothing plays: off at the next exit
        w.form1().ActClose->trigger();
    }
    saved = readSettingsFile(dir.path() + QStringLiteral("/ZLData"));
    QVERIFY(saved && !saved->MusicOn());
}

void TestMusic::musicRestoredAtStart_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("change"); // what happens between the runs
    // "armed" tells whether the start-up timer runs once the window exists, and "plays" what its
    // tick leads to. A deleted file is noticed before arming, one that no longer plays only at the
    // tick.
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("plays");
    QTest::newRow("remembered") << true << QString() << true << true;
    QTest::newRow("not remembered") << false << QString() << false << false;
    QTest::newRow("file deleted") << true << QStringLiteral("delete") << false << false;
    QTest::newRow("file no longer plays") << true << QStringLiteral("unplayable") << true << false;
}

void TestMusic::musicRestoredAtStart()
{
    QFETCH(bool, remember);
    QFETCH(QString, change);
    QFETCH(bool, armed);
    QFETCH(bool, plays);
    QTemporaryDir dir;
    const QString file = makeFile(dir.path() + QStringLiteral("/music/a.mp3"));
    exitWhilePlaying(dir.path(), file, remember);
    if (change == QStringLiteral("delete"))
        QFile::remove(file);

    TestWindows w(dir.path());
    if (change == QStringLiteral("unplayable"))
        w.player.unplayable << file;
    QCOMPARE(w.form1().TMusicOn->isActive(), armed);
    QCOMPARE(w.form1().TMusicOn->interval(), 500);
    // Because nothing is opened during construction, marking the file unplayable after the window
    // was built still comes in time.
    QVERIFY(w.player.calls.isEmpty()); // nothing before the timer fires
    if (armed)
        w.form1().TMusicOnTimer(); // the timer's tick
    QCOMPARE(w.player.playing(), plays);
    QCOMPARE(w.player.Tag, plays ? 1 : 0);
    // Only the first entry is compared, since what follows depends on whether the file opens. The
    // condition also keeps first() away from an empty list in the rows without a tick.
    if (armed)
        QCOMPARE(w.player.calls.first(), QStringLiteral("open ") + file);
    QVERIFY(w.dialogs.messages.isEmpty()); // a failed restore is silent
    // The tick was a direct call, not a timeout, so in the armed rows the handler itself has to
    // stop the timer.
    QVERIFY(!w.form1().TMusicOn->isActive());
}

void TestMusic::overlongPathIsStoredCutAndNotRestored()
{
    QTemporaryDir dir;
    QString folder = dir.path();
    // The length is counted in UTF-8 bytes, where a Cyrillic letter takes two, so each round adds
    // 42. From a 20-byte folder, seven rounds give 314 bytes. Nested folders keep each single name
    // short enough for the file system.
    while (folder.toUtf8().size() < 300)
        folder += QStringLiteral("/папка-с-длинным-именем");
    const QString file = makeFile(folder + QStringLiteral("/музыка.mp3"));
    QVERIFY(!file.isEmpty());
    exitWhilePlaying(dir.path(), file);

    const auto saved = readSettingsFile(dir.path() + QStringLiteral("/ZLData"));
    QVERIFY(saved && saved->MusicOn());
    // Not compared for equality: 255 bytes may end inside a two-byte letter, and the cut then has
    // to come earlier. The startsWith check below would fail if half a letter were left behind.
    QVERIFY(saved->MusicFile().toUtf8().size() <= 255);
    QVERIFY(file.startsWith(saved->MusicFile()));

    TestWindows w(dir.path());
    // MusicOn was saved as true, so it is the cut path, which names no existing file, that keeps
    // the timer off.
    QVERIFY(!w.form1().TMusicOn->isActive());
    Q_EMIT w.form1().N4->menu()->aboutToShow();
    QVERIFY(!w.form1().N35->isEnabled());
}

QTEST_MAIN(TestMusic)
#include "tst_music.moc"
