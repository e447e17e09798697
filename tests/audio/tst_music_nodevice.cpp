// Tests of the music commands with the real player on a machine where music cannot play: no
// sound server, or (with ZL_TEST_PRIVATE_PULSE=1 and GStreamer's plug-ins hidden) a sound server
// but no decoder. The program starts, restores and exits without hanging, and a chosen file gets
// the message.
#include "RealWindows.h"
#include "session/MusicControl.h"
#include "settings/SettingsFile.h"
#include "support/PulseServer.h"
#include "support/TestWindows.h"
#include "ui/widgets/TTimer.h"

#include <QAction>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTest>

#include <memory>

using namespace zl;
using namespace zl::test;

class TestMusicNoDevice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void restoreAtStartIsSilentAndExitIsClean();
    void choosingShowsTheMessage();

private:
    QString makeTone(const QTemporaryDir& dir);
    std::unique_ptr<PulseServer> pulse_;
};

void TestMusicNoDevice::initTestCase()
{
    if (qEnvironmentVariableIntValue("ZL_TEST_PRIVATE_PULSE") == 1) {
        pulse_ = std::make_unique<PulseServer>();
        QVERIFY2(pulse_->running(), qPrintable(pulse_->error()));
        QVERIFY(!QMediaDevices::defaultAudioOutput().isNull());
    } else {
        QVERIFY(QMediaDevices::defaultAudioOutput().isNull());
    }
}

QString TestMusicNoDevice::makeTone(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    return writeToneWav(path, 1.0, 440.0) ? path : QString();
}

void TestMusicNoDevice::restoreAtStartIsSilentAndExitIsClean()
{
    QTemporaryDir dir;
    const QString file = makeTone(dir);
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
    const QString file = makeTone(dir);
    RealWindows w(dir.path());
    w.dialogs.openAnswers.enqueue(file);
    w.form1->N34->trigger();
    QCOMPARE(w.dialogs.messages, QStringList{MusicControl::failedMessage()});
    QCOMPARE(w.player.Tag, 0);
    QVERIFY(w.form1->Settings.MusicFile().isEmpty());
    w.form1->ActClose->trigger();
}

QTEST_MAIN(TestMusicNoDevice)
#include "tst_music_nodevice.moc"
