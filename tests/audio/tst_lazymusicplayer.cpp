// Tests of the player the program drives: it loads the music module only when a file is first
// opened, then plays through it, notices included; without the module it fails as an unplayable
// file does.
#include "audio/LazyMusicPlayer.h"
#include "support/PulseServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zl;
using zl::test::PulseServer;

namespace {

bool multimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

} // namespace

class TestLazyMusicPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loadsTheModuleOnFirstOpenAndPlays();
    void withoutTheModuleNothingPlays();

private:
    std::unique_ptr<PulseServer> pulse_;
    QTemporaryDir dir_;
    QString tone_;
};

void TestLazyMusicPlayer::initTestCase()
{
    pulse_ = std::make_unique<PulseServer>();
    QVERIFY2(pulse_->running(), qPrintable(pulse_->error()));
    tone_ = dir_.filePath(QStringLiteral("tone.wav"));
    QVERIFY(zl::test::writeToneWav(tone_, 0.5, 440.0));
}

void TestLazyMusicPlayer::loadsTheModuleOnFirstOpenAndPlays()
{
    // A folder without the module first: the next one is tried.
    LazyMusicPlayer player({dir_.path(), QStringLiteral(ZL_MUSIC_MODULE_DIR)});
    int notices = 0;
    connect(&player, &MusicPlayer::notify, &player, [&] {
        if (++notices < 3)
            player.play();
    });
    QVERIFY(!player.stop());
    QVERIFY(!player.loaded());
    QVERIFY(!multimediaLoaded());

    QVERIFY(pulse_->startRecording());
    QVERIFY(player.open(tone_));
    QVERIFY(player.loaded());
    QVERIFY(multimediaLoaded());
    // The module's player derives from the program's one copy of the interface.
    QCOMPARE(player.loadedPlayer()->metaObject()->superClass(), &MusicPlayer::staticMetaObject);
    QVERIFY(player.isOpen());
    QVERIFY(player.play());
    // The notices reach the window's side: the 0.5 s tone plays three rounds. A notice comes
    // once a round is decoded, ahead of its sound.
    QTRY_COMPARE_WITH_TIMEOUT(notices, 3, 5000);
    QTest::qWait(2000);
    player.close();
    QVERIFY(!player.isOpen());
    const auto report = zl::test::analyseSilence(pulse_->stopRecording());
    QVERIFY2(report.soundSeconds() > 1.2, qPrintable(QString::number(report.soundSeconds())));
}

void TestLazyMusicPlayer::withoutTheModuleNothingPlays()
{
    LazyMusicPlayer player({dir_.path()});
    QVERIFY(!player.open(tone_));
    QVERIFY(!player.loaded());
    QVERIFY(!player.isOpen());
    QVERIFY(!player.play());
    QVERIFY(!player.stop());
    player.close();
    // Not tried again on every command.
    QVERIFY(!player.open(tone_));
}

QTEST_GUILESS_MAIN(TestLazyMusicPlayer)
#include "tst_lazymusicplayer.moc"
