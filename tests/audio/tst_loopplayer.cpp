// Tests of the looping music player with real audio: files are decoded and played into a
// private PulseAudio null sink, and the sink's recording is checked for sound and gaps.
#include "audio/LoopPlayer.h"
#include "support/PulseServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using namespace zl;
using namespace zl::test;

namespace {

// Upward zero crossings per second of the left channel between two frames.
double frequency(const QByteArray& pcm, qsizetype from, qsizetype to)
{
    int crossings = 0;
    qint16 previous = 0;
    for (qsizetype i = from; i < to; ++i) {
        qint16 left;
        std::memcpy(&left, pcm.constData() + i * 4, 2);
        if (i > from && previous < 0 && left >= 0)
            ++crossings;
        previous = left;
    }
    return double(crossings) * PulseServer::Rate / double(to - from);
}

struct Played {
    QByteArray pcm;
    SilenceReport report;
    int notices = 0;
    int decoderStarts = 0;
};

// A tone as an MP3 without the encoder's gapless header, as sox and many tools write them.
bool writeHeaderlessMp3(const QString& path, double seconds)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {QStringLiteral("-R"), QStringLiteral("-n"), QStringLiteral("-r"),
               QStringLiteral("44100"), QStringLiteral("-c"), QStringLiteral("2"),
               QStringLiteral("-C"), QStringLiteral("128"), path, QStringLiteral("synth"),
               QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440"),
               QStringLiteral("gain"), QStringLiteral("-6")});
    return sox.waitForFinished(60000) && sox.exitStatus() == QProcess::NormalExit &&
           sox.exitCode() == 0;
}

} // namespace

class TestLoopPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loopsWithoutGap_data();
    void loopsWithoutGap();
    void shortFileIsDecodedOnce_data();
    void shortFileIsDecodedOnce();
    void busyCallerThreadDoesNotBreakTheSound();
    void withoutARepeatItEndsAfterOneRound();
    void otherRatesAndChannelsKeepTheirPitch();
    void soundTrackOfAVideo_data();
    void soundTrackOfAVideo();
    void unplayableFilesFail_data();
    void unplayableFilesFail();
    void stopAndCloseSilence();
    void fileRemovedWhilePlaying_data();
    void fileRemovedWhilePlaying();
    void longFileIsNotDecodedIntoMemory();

private:
    // Plays `file` for `ms`, repeating it on each notice when `loop` is set; `busy` runs on
    // this thread halfway through. `decodeEachRound` makes the player decode the file for every
    // round instead of looping it from memory.
    Played play(const QString& file, int ms, bool loop, const std::function<void()>& busy = {},
                bool decodeEachRound = false);

    std::unique_ptr<PulseServer> pulse_;
    QTemporaryDir dir_;
    QString tone_;
};

void TestLoopPlayer::initTestCase()
{
    pulse_ = std::make_unique<PulseServer>();
    QVERIFY2(pulse_->running(), qPrintable(pulse_->error()));
    tone_ = dir_.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeToneWav(tone_, 1.0, 440.0));
}

Played TestLoopPlayer::play(const QString& file, int ms, bool loop,
                            const std::function<void()>& busy, bool decodeEachRound)
{
    Played played;
    LoopPlayer player;
    if (decodeEachRound)
        player.setMemoryLoopLimit(0);
    connect(&player, &MusicPlayer::notify, &player, [&] {
        ++played.notices;
        if (loop)
            player.play();
    });
    if (!pulse_->startRecording()) {
        qWarning("recording did not start");
        return played;
    }
    if (player.open(file) && player.play()) {
        QTest::qWait(ms / 2);
        if (busy)
            busy();
        QTest::qWait(ms - ms / 2);
    }
    played.decoderStarts = player.decoderStarts();
    player.stop();
    player.close();
    QTest::qWait(300);
    played.pcm = pulse_->stopRecording();
    played.report = analyseSilence(played.pcm);
    return played;
}

void TestLoopPlayer::loopsWithoutGap_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("decodeEachRound");
    // A 1 s tone written as WAV and encoded from it (lame's MP3 has the gapless header).
    QTest::newRow("wav") << QStringLiteral("wav") << 1.0 << false;
    QTest::newRow("mp3") << QStringLiteral("mp3") << 1.0 << false;
    QTest::newRow("ogg") << QStringLiteral("ogg") << 1.0 << false;
    QTest::newRow("flac") << QStringLiteral("flac") << 1.0 << false;
    QTest::newRow("wav, decoded each round") << QStringLiteral("wav") << 1.0 << true;
    QTest::newRow("mp3, decoded each round") << QStringLiteral("mp3") << 1.0 << true;
    // sox's MP3s carry the codec's silence at both edges, which the player trims.
    QTest::newRow("sox mp3, 1 s") << QStringLiteral("sox.mp3") << 1.0 << false;
    QTest::newRow("sox mp3, 2 s") << QStringLiteral("sox.mp3") << 2.0 << false;
    QTest::newRow("sox mp3, 3 s") << QStringLiteral("sox.mp3") << 3.0 << false;
    QTest::newRow("sox mp3, 2 s, decoded each round") << QStringLiteral("sox.mp3") << 2.0 << true;
}

void TestLoopPlayer::loopsWithoutGap()
{
    QFETCH(QString, extension);
    QFETCH(double, seconds);
    QFETCH(bool, decodeEachRound);
    QString file = tone_;
    if (extension == QStringLiteral("sox.mp3")) {
        file = dir_.filePath(QStringLiteral("sox-%1s.mp3").arg(seconds));
        QVERIFY(QFile::exists(file) || writeHeaderlessMp3(file, seconds));
    } else if (extension != QStringLiteral("wav")) {
        file = dir_.filePath(QStringLiteral("tone.") + extension);
        QVERIFY(QFile::exists(file) || encodeSound(tone_, file));
    }
    // Three loop points at least.
    const int ms = std::max(3300, int(seconds * 3000) + 300);
    const Played played = play(file, ms, true, {}, decodeEachRound);
    // The file sounds for the whole time: it repeated, with no silence where it restarts.
    QVERIFY2(played.report.firstSound >= 0, "no sound arrived");
    QVERIFY2(played.report.soundSeconds() > (ms - 300) / 1000.0,
             qPrintable(QString::number(played.report.soundSeconds())));
    QVERIFY(played.notices >= 3);
    // Decoded once, or once a round.
    if (decodeEachRound)
        QVERIFY2(played.decoderStarts >= played.notices,
                 qPrintable(QString::number(played.decoderStarts)));
    else
        QCOMPARE(played.decoderStarts, 1);
    QVERIFY2(played.report.longestGapMs() < 20.0,
             qPrintable(QStringLiteral("gap of %1 ms").arg(played.report.longestGapMs())));
    const double hz = frequency(played.pcm, played.report.firstSound, played.report.lastSound);
    QVERIFY2(qAbs(hz - 440.0) < 5.0, qPrintable(QString::number(hz)));
    // Each round is the whole file, sample for sample: the tone runs on without a jump.
    const double jitter =
        crossingJitter(played.pcm, played.report.firstSound, played.report.lastSound, 440.0);
    QVERIFY2(jitter < 3.0, qPrintable(QStringLiteral("jump of %1 frames").arg(jitter)));
}

void TestLoopPlayer::shortFileIsDecodedOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("seconds");
    // Two MP3 frames (a restart of the decoder every 26 ms when decoded each round), and a
    // sixth of a second of WAV.
    QTest::newRow("2-frame mp3") << QStringLiteral("frames.mp3") << 0.02;
    QTest::newRow("0.16 s wav") << QStringLiteral("short.wav") << 0.16;
}

void TestLoopPlayer::shortFileIsDecodedOnce()
{
    QFETCH(QString, name);
    QFETCH(double, seconds);
    const QString file = dir_.filePath(name);
    QVERIFY(name.endsWith(QStringLiteral(".mp3")) ? writeHeaderlessMp3(file, seconds)
                                                  : writeToneWav(file, seconds, 440.0));
    const Played played = play(file, 3000, true);
    QCOMPARE(played.decoderStarts, 1);
    // Round after round from memory, the sound unbroken for the whole time.
    QVERIFY2(played.notices > int(2.0 / seconds), qPrintable(QString::number(played.notices)));
    QVERIFY2(played.report.soundSeconds() > 2.7,
             qPrintable(QString::number(played.report.soundSeconds())));
    QVERIFY2(played.report.longestGapMs() < 20.0,
             qPrintable(QStringLiteral("gap of %1 ms").arg(played.report.longestGapMs())));
}

void TestLoopPlayer::busyCallerThreadDoesNotBreakTheSound()
{
    // The window's thread stuck for longer than the sink's buffer, as a blocking conversion
    // does: the sound goes on, and the loop continues once the thread is free again.
    const Played played =
        play(tone_, 3300, true, [] { QThread::msleep(3 * LoopPlayer::SinkBufferMs); });
    QVERIFY(played.report.soundSeconds() > 3.0);
    QVERIFY2(played.report.longestGapMs() < 20.0,
             qPrintable(QStringLiteral("gap of %1 ms").arg(played.report.longestGapMs())));
}

void TestLoopPlayer::withoutARepeatItEndsAfterOneRound()
{
    const Played played = play(tone_, 2500, false);
    QCOMPARE(played.notices, 1);
    QVERIFY2(qAbs(played.report.soundSeconds() - 1.0) < 0.05,
             qPrintable(QString::number(played.report.soundSeconds())));
}

void TestLoopPlayer::otherRatesAndChannelsKeepTheirPitch()
{
    // 22.05 kHz mono, converted to the sink's 44.1 kHz stereo on the way.
    const QString mono = dir_.filePath(QStringLiteral("mono.ogg"));
    QProcess sox;
    sox.start(QStringLiteral("sox"), {tone_, QStringLiteral("-r"), QStringLiteral("22050"),
                                      QStringLiteral("-c"), QStringLiteral("1"), mono});
    QVERIFY(sox.waitForFinished(60000) && sox.exitCode() == 0);
    const Played played = play(mono, 2500, true);
    QVERIFY(played.report.soundSeconds() > 2.2);
    QVERIFY(played.report.longestGapMs() < 20.0);
    const double hz = frequency(played.pcm, played.report.firstSound, played.report.lastSound);
    QVERIFY2(qAbs(hz - 440.0) < 5.0, qPrintable(QString::number(hz)));
}

void TestLoopPlayer::soundTrackOfAVideo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("muxer");
    QTest::addColumn<QString>("audioEncoder");
    QTest::newRow("AVI, PCM sound")
        << QStringLiteral("clip.avi") << QStringLiteral("avimux") << QString();
    QTest::newRow("MOV, AAC sound")
        << QStringLiteral("clip.mov") << QStringLiteral("qtmux") << QStringLiteral("avenc_aac !");
}

void TestLoopPlayer::soundTrackOfAVideo()
{
    QFETCH(QString, name);
    QFETCH(QString, muxer);
    QFETCH(QString, audioEncoder);
    // A clip with moving pictures and a 440 Hz sound track: only the sound is played.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    QVERIFY2(!launcher.isEmpty(), "gst-launch-1.0 (gstreamer1.0-tools) is needed");
    const QString video = dir_.filePath(name);
    QProcess gst;
    gst.start(launcher,
              QStringLiteral("-q videotestsrc num-buffers=20 ! video/x-raw,width=64,height=48,"
                             "framerate=10/1 ! jpegenc ! %1 name=mux ! filesink location=%2 "
                             "audiotestsrc num-buffers=44 samplesperbuffer=1024 freq=440 ! "
                             "audio/x-raw,format=S16LE,rate=44100,channels=2 ! audioconvert ! "
                             "%3 mux.")
                  .arg(muxer, video, audioEncoder)
                  .split(QLatin1Char(' '), Qt::SkipEmptyParts));
    QVERIFY(gst.waitForFinished(60000) && gst.exitCode() == 0);
    const Played played = play(video, 2500, true);
    QVERIFY2(played.report.soundSeconds() > 2.2,
             qPrintable(QString::number(played.report.soundSeconds())));
    const double hz = frequency(played.pcm, played.report.firstSound, played.report.lastSound);
    QVERIFY2(qAbs(hz - 440.0) < 10.0, qPrintable(QString::number(hz)));
}

void TestLoopPlayer::unplayableFilesFail_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text named .mp3")
        << QStringLiteral("text.mp3") << QByteArray("Это не музыка, а текст.\n").repeated(50);
    QTest::newRow("empty .wav") << QStringLiteral("empty.wav") << QByteArray();
    QTest::newRow("missing file") << QStringLiteral("missing.ogg") << QByteArray("-");
}

void TestLoopPlayer::unplayableFilesFail()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = dir_.filePath(name);
    if (content != "-") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    LoopPlayer player;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!player.open(path));
    QVERIFY(timer.elapsed() < LoopPlayer::OpenTimeoutMs);
    QVERIFY(!player.isOpen());
    QVERIFY(!player.play());
    QVERIFY(!player.stop());
    player.close();
}

void TestLoopPlayer::stopAndCloseSilence()
{
    LoopPlayer player;
    int notices = 0;
    connect(&player, &MusicPlayer::notify, &player, [&] { ++notices; });
    QVERIFY(pulse_->startRecording());
    QVERIFY(player.open(tone_));
    QVERIFY(player.play());
    QTest::qWait(500);
    QVERIFY(player.stop());
    player.close();
    QVERIFY(!player.isOpen());
    QVERIFY(!player.play()); // a closed player starts nothing
    const int noticesAtClose = notices;
    QTest::qWait(800);
    QCOMPARE(notices, noticesAtClose);
    const SilenceReport report = analyseSilence(pulse_->stopRecording());
    QVERIFY(report.firstSound >= 0);
    QVERIFY2(report.soundSeconds() < 0.9, qPrintable(QString::number(report.soundSeconds())));
}

void TestLoopPlayer::fileRemovedWhilePlaying_data()
{
    QTest::addColumn<bool>("decodeEachRound");
    QTest::newRow("decoded each round: the music ends") << true;
    QTest::newRow("looped from memory: it plays on") << false;
}

void TestLoopPlayer::fileRemovedWhilePlaying()
{
    QFETCH(bool, decodeEachRound);
    const QString copy = dir_.filePath(QStringLiteral("removed.wav"));
    QVERIFY(QFile::copy(tone_, copy));
    LoopPlayer player;
    if (decodeEachRound)
        player.setMemoryLoopLimit(0);
    int notices = 0;
    connect(&player, &MusicPlayer::notify, &player, [&] {
        ++notices;
        player.play();
    });
    QVERIFY(pulse_->startRecording());
    QVERIFY(player.open(copy));
    QVERIFY(player.play());
    QTest::qWait(300);
    QVERIFY(QFile::remove(copy));
    QTest::qWait(5000);
    const SilenceReport report = analyseSilence(pulse_->stopRecording());
    if (!decodeEachRound) {
        // The sound is in memory already: the loop goes on.
        QVERIFY(report.soundSeconds() > 4.5);
        QVERIFY2(report.longestGapMs() < 20.0, qPrintable(QString::number(report.longestGapMs())));
        QVERIFY(player.stop());
        player.close();
        return;
    }
    // What was queued is heard; then the music ends instead of restarting empty rounds.
    QVERIFY2(notices <= 5, qPrintable(QString::number(notices)));
    QVERIFY(report.soundSeconds() >= 1.0);
    QVERIFY(report.lastSound < qsizetype(4.5 * PulseServer::Rate));
    QVERIFY(!player.play());
    QVERIFY(player.stop());
    player.close();
}

void TestLoopPlayer::longFileIsNotDecodedIntoMemory()
{
    // 20 minutes of 8 kHz mono MP3: 200 MB once decoded to 44.1 kHz stereo, which the decoder
    // would produce in well under the time given if nothing held it back.
    const QString mp3 = dir_.filePath(QStringLiteral("long.mp3"));
    QProcess lame;
    lame.start(QStringLiteral("lame"),
               {QStringLiteral("--quiet"), QStringLiteral("-r"), QStringLiteral("-s"),
                QStringLiteral("8"), QStringLiteral("--bitwidth"), QStringLiteral("16"),
                QStringLiteral("--signed"), QStringLiteral("--little-endian"), QStringLiteral("-m"),
                QStringLiteral("m"), QStringLiteral("-b"), QStringLiteral("8"), QStringLiteral("-"),
                mp3});
    QVERIFY(lame.waitForStarted());
    QByteArray second;
    for (int i = 0; i < 8000; ++i) {
        const auto sample = qint16(std::lround(12000.0 * std::sin(2.0 * M_PI * 440.0 * i / 8000)));
        second.append(reinterpret_cast<const char*>(&sample), 2);
    }
    for (int s = 0; s < 20 * 60; ++s) {
        lame.write(second);
        lame.waitForBytesWritten(-1);
    }
    lame.closeWriteChannel();
    QVERIFY(lame.waitForFinished(120000) && lame.exitCode() == 0);

    auto rssKb = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1L;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return -1L;
    };
    LoopPlayer player;
    // Loading the decoder's libraries counts once; the file's length must not count.
    QVERIFY(player.open(mp3));
    QVERIFY(player.play());
    QTest::qWait(300);
    player.close();
    const long before = rssKb();
    QVERIFY(player.open(mp3));
    QVERIFY(player.play());
    long peak = before;
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(500);
        peak = std::max(peak, rssKb());
    }
    player.close();
    QVERIFY2(peak - before < 30 * 1024,
             qPrintable(QStringLiteral("grew by %1 kB").arg(peak - before)));
}

QTEST_GUILESS_MAIN(TestLoopPlayer)
#include "tst_loopplayer.moc"
