// Tests of the music commands with the real player on a machine without a sound server: the
// program starts, restores, plays and exits without hanging, and a chosen file gets the message.
#include "RealWindows.h"
#include "SettingsFile.h"
#include "TTimer.h"
#include "TestWindows.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTest>

using namespace zl;
using namespace zl::test;

namespace {

QString makeTone(const QString& path)
{
    // A valid WAV header and a short silence: real media, but no device to play it on.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray wav("RIFF\x24\x10\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00"
                   "\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00data\x00\x10\x00\x00",
                   44);
    wav.append(QByteArray(4096, '\0'));
    file.write(wav);
    return path;
}

} // namespace

class TestMusicNoDevice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restoreAtStartIsSilentAndExitIsClean();
    void choosingShowsTheMessage();
};

void TestMusicNoDevice::restoreAtStartIsSilentAndExitIsClean()
{
    QTemporaryDir dir;
    const QString file = makeTone(dir.filePath(QStringLiteral("tone.wav")));
    {
        // A session that ended with music playing, the remember option on.
        TestWindows w(dir.path());
        w.form1().MnRemAll->trigger();
        w.dialogs.openAnswers.enqueue(file);
        w.form1().N34->trigger();
        QCOMPARE(w.player.Tag, 1);
        w.form1().ActClose->trigger();
    }
    QElapsedTimer timer;
    timer.start();
    {
        RealWindows w(dir.path());
        QVERIFY(w.form1->TMusicOn->isActive());
        QTRY_VERIFY(!w.form1->TMusicOn->isActive());
        QCOMPARE(w.player.Tag, 0);
        QVERIFY(!w.player.isOpen());
        QVERIFY(w.dialogs.messages.isEmpty());
        w.form1->ActClose->trigger();
    }
    QVERIFY(timer.elapsed() < 5000);
    const auto saved = readSettingsFile(dir.filePath(QStringLiteral("ZLData")));
    QVERIFY(saved && !saved->MusicOn());
}

void TestMusicNoDevice::choosingShowsTheMessage()
{
    QTemporaryDir dir;
    const QString file = makeTone(dir.filePath(QStringLiteral("tone.wav")));
    RealWindows w(dir.path());
    w.dialogs.openAnswers.enqueue(file);
    w.form1->N34->trigger();
    QCOMPARE(w.dialogs.messages, QStringList{TForm1::MusicFailedMessage});
    QCOMPARE(w.player.Tag, 0);
    QVERIFY(w.form1->Settings.MusicFile().isEmpty());
    w.form1->ActClose->trigger();
}

QTEST_MAIN(TestMusicNoDevice)
#include "tst_music_nodevice.moc"
