// Loop-gap measurement: loops tone files of 1, 2 and 3 s (WAV, MP3 from lame with the gapless
// header, MP3 from sox without it, OGG, FLAC) through the music player into a private PulseAudio
// null sink, records the sink's monitor and reports the longest silence at the loop points per
// file, the CPU share of the process while it plays, its memory, and how a precise 50 ms timer
// on the same thread keeps its interval meanwhile.
// Usage: zl_music_gap [--rounds N] [--long-minutes M] [--compare]
// --compare also loops each file with QMediaPlayer, for contrast.
#include "audio/LoopPlayer.h"
#include "bench/BenchSupport.h"
#include "support/PulseServer.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

double cpuSeconds()
{
    return double(zl::bench::cpuTimeNs()) / 1e9;
}

// Waits in a nested event loop rather than sleeping, so timers and queued signals on this thread,
// the tick probe's among them, are still delivered meanwhile.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Deviations of a precise 50 ms timer, as the reading tick uses, from its interval.
class TickProbe {
public:
    TickProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            const qint64 now = clock_.nsecsElapsed();
            // The first tick has no predecessor and just sets the starting point. Ticks at 50.0,
            // 100.3 and 149.9 ms give intervals of 50.3 and 49.6, so deviations of 0.3 and 0.4 ms.
            if (last_ >= 0)
                deviations_.push_back(std::abs(now - last_ - 50'000'000) / 1e6);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    // The median and the largest deviation, in milliseconds.
    std::pair<double, double> figures()
    {
        // Without two ticks there is no interval, and the indexing and back() below need at least
        // one entry.
        if (deviations_.empty())
            return {0, 0};
        std::sort(deviations_.begin(), deviations_.end());
        // Sorting has put the largest value last. With an even number of entries the upper of the
        // two middle ones is taken: 0.1, 0.2, 0.3 and 0.9 give 0.3.
        return {deviations_[deviations_.size() / 2], deviations_.back()};
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
    std::vector<double> deviations_;
};

struct Result {
    // Stays false when recording, opening or playing fails, and also when the recording holds no
    // sound; main then prints no figures from the row.
    bool ok = false;
    double tickMedianMs = 0;
    double tickMaxMs = 0;
    double gapMs = 0;
    double jumpFrames = 0;
    double soundSeconds = 0;
    double cpuShare = 0;
    int notices = 0;
    int decoderStarts = 0;
    long rssBeforeKb = 0;
    long rssPeakKb = 0;
};

// Plays one file for about playMs while sampling ticks and memory, then judges the gaps from what
// the sink recorded, not from what the player reports.
Result loopFile(zl::test::PulseServer& pulse, const QString& path, int playMs)
{
    // Declared before the player and so destroyed after it, because the notify handler writes into
    // it by reference.
    Result result;
    zl::LoopPlayer player;
    // Each notice is counted and answered by calling play() again, so playback goes on for as long
    // as notices come.
    QObject::connect(&player, &zl::MusicPlayer::notify, &player, [&] {
        ++result.notices;
        player.play();
    });
    // Read before the file is opened, so that memory taken by opening and decoding shows up as
    // growth against it.
    result.rssBeforeKb = zl::bench::currentRssKb();
    // Recording starts ahead of playback so that the first sound is not missed.
    if (!pulse.startRecording() || !player.open(path))
        return result;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    if (!player.play())
        return result;
    {
        TickProbe ticks;
        // The time is cut into half-second steps to sample memory, which rounds it up: 5,300 ms
        // takes 11 steps, or 5,500 ms. A peak that falls between two samples goes unseen.
        for (int t = 0; t < playMs; t += 500) {
            runFor(500);
            result.rssPeakKb = std::max(result.rssPeakKb, zl::bench::currentRssKb());
        }
        std::tie(result.tickMedianMs, result.tickMaxMs) = ticks.figures();
    }
    // CPU seconds over wall seconds, so 1.0 means one core fully busy, and several busy threads
    // can push it higher.
    result.cpuShare = (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
    result.decoderStarts = player.decoderStarts();
    player.Tag = 0;
    player.stop();
    player.close();
    // Gives sound still on its way through the server time to reach the recording before it is
    // closed.
    runFor(1000);
    const QByteArray pcm = pulse.stopRecording();
    const auto report = zl::test::analyseSilence(pcm);
    // The end of the recording is where playback was stopped, not a loop point.
    result.gapMs = report.longestGapMs();
    // The 440 here has to match the frequency main passes to writeToneWav. Limiting the range to
    // the first and last sound leaves out the silence before and after playback.
    result.jumpFrames = zl::test::crossingJitter(pcm, report.firstSound, report.lastSound, 440.0);
    result.soundSeconds = report.soundSeconds();
    result.ok = report.firstSound >= 0;
    return result;
}

// For comparison: the longest silence when Qt's own media player repeats the file.
double mediaPlayerGapMs(zl::test::PulseServer& pulse, const QString& path, int playMs)
{
    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    // Qt repeats the source by itself here, so no notify handler is needed and playback runs until
    // stop().
    player.setLoops(QMediaPlayer::Infinite);
    player.setSource(QUrl::fromLocalFile(path));
    if (!pulse.startRecording())
        return -1;
    player.play();
    runFor(playMs);
    player.stop();
    runFor(1000);
    const auto report = zl::test::analyseSilence(pulse.stopRecording());
    // A result of -1 stands for no figure, either because recording did not start or because
    // nothing was heard.
    return report.firstSound < 0 ? -1 : report.longestGapMs();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 5;
    int longMinutes = 0;
    const QStringList args = app.arguments();
    // Stops one short of the end because both options take the next argument as their value; an
    // option given last without one is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--rounds"))
            rounds = args[i + 1].toInt();
        if (args[i] == QStringLiteral("--long-minutes"))
            longMinutes = args[i + 1].toInt();
    }
    const bool compare = args.contains(QStringLiteral("--compare"));

    zl::test::PulseServer pulse;
    if (!pulse.running()) {
        std::fprintf(stderr, "no PulseAudio: %s\n", qPrintable(pulse.error()));
        return 1;
    }
    QTemporaryDir dir;

    std::printf("tones of 440 Hz looped for about %d rounds\n", rounds);
    {
        // Three seconds without music show how much the timer wavers by itself, as a baseline for
        // the tick columns of the table.
        TickProbe ticks;
        runFor(3000);
        const auto [median, max] = ticks.figures();
        std::printf("50 ms tick without music: deviation median %.2f ms, max %.2f ms\n", median,
                    max);
    }
    std::printf("%-12s %14s %12s %12s %8s %9s %10s %22s\n", "file", "longest gap ms",
                "jump frames", "sounding s", "notices", "decodings", "CPU % core",
                "tick dev. median/max");
    for (const int seconds : {1, 2, 3}) {
        const QString wav = dir.filePath(QStringLiteral("tone%1.wav").arg(seconds));
        // One WAV per length is the source of all the other formats, so the rows of a length
        // differ by encoding and not by content.
        zl::test::writeToneWav(wav, seconds, 440.0);
        for (const char* ext : {"wav", "mp3", "sox.mp3", "ogg", "flac"}) {
            const QString name = QStringLiteral("%1 s %2").arg(seconds).arg(QLatin1String(ext));
            const QString file =
                dir.filePath(QStringLiteral("tone%1.").arg(seconds) + QLatin1String(ext));
            // For the "wav" extension the name equals the source file, which is already there and
            // needs no conversion.
            bool made = file == wav;
            // This has to be tested before the general case, because the name also ends in .mp3
            // and would otherwise go to encodeSound.
            if (!made && file.endsWith(QStringLiteral(".sox.mp3"))) {
                // Without the gapless header, as sox and many tools write MP3s.
                QProcess sox;
                sox.start(QStringLiteral("sox"),
                          {QStringLiteral("-R"), wav, QStringLiteral("-C"), QStringLiteral("128"),
                           QStringLiteral("-t"), QStringLiteral("mp3"), file});
                made = sox.waitForFinished(60000) && sox.exitCode() == 0;
            } else if (!made) {
                made = zl::test::encodeSound(wav, file);
            }
            if (!made) {
                std::printf("%-12s conversion failed\n", qPrintable(name));
                continue;
            }
            // The extra 300 ms carry playback past the last loop point: 5 rounds of a 2 s tone
            // give 10,300 ms, with that point at about 10 s.
            const int playMs = rounds * seconds * 1000 + 300;
            const Result r = loopFile(pulse, file, playMs);
            if (!r.ok) {
                std::printf("%-12s did not play\n", qPrintable(name));
                continue;
            }
            std::printf("%-12s %14.1f %12.2f %12.2f %8d %9d %10.1f %13.2f / %.2f ms\n",
                        qPrintable(name), r.gapMs, r.jumpFrames, r.soundSeconds, r.notices,
                        r.decoderStarts, r.cpuShare * 100.0, r.tickMedianMs, r.tickMaxMs);
            if (compare)
                std::printf("%-12s %14.1f   (QMediaPlayer with infinite loops)\n",
                            qPrintable(name), mediaPlayerGapMs(pulse, file, playMs));
        }
    }

    if (longMinutes > 0) {
        const QString longMp3 = dir.filePath(QStringLiteral("long.mp3"));
        QProcess sox;
        sox.start(QStringLiteral("sox"),
                  {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                   QStringLiteral("-c"), QStringLiteral("2"), longMp3, QStringLiteral("synth"),
                   QString::number(longMinutes * 60), QStringLiteral("sine"), QStringLiteral("440"),
                   QStringLiteral("vol"), QStringLiteral("0.5")});
        // Waits without a time limit, since the work grows with the number of minutes asked for.
        if (!sox.waitForFinished(-1) || sox.exitCode() != 0) {
            std::printf("long MP3: generation failed\n");
            return 1;
        }
        // Ten seconds of playing are enough to show whether memory grows with the length of the
        // file: an hour of 16-bit stereo at 44,100 Hz would take about 635 MB if held decoded.
        const Result r = loopFile(pulse, longMp3, 10000);
        std::printf("%d-minute MP3 (%lld MB): RSS %ld kB before open, at most %ld kB while "
                    "playing 10 s, CPU %.1f %% of a core\n",
                    longMinutes, QFileInfo(longMp3).size() / (1024 * 1024), r.rssBeforeKb,
                    r.rssPeakKb, r.cpuShare * 100.0);
    }
    return 0;
}
