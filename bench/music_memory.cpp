// Memory of a long loop: loops short files (two MP3 frames, 0.16 s of WAV, a 2 s MP3 without the
// gapless header) and a long MP3 through the music player into a private PulseAudio null sink
// for a while each, and prints the resident memory over time, its growth per minute, the CPU
// share and how often the decoder was started.
// Usage: zl_music_memory [--minutes N] (per file; 2 by default, 60 for an hour)
#include "audio/LoopPlayer.h"
#include "bench/BenchSupport.h"
#include "support/PulseServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool sox(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("sox"), args);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A 440 Hz tone of `seconds` at half scale, in the format the extension names (an MP3 from sox
// has no gapless header).
bool writeTone(const QString& path, double seconds)
{
    return sox({QStringLiteral("-R"), QStringLiteral("-n"), QStringLiteral("-r"),
                QStringLiteral("44100"), QStringLiteral("-c"), QStringLiteral("2"), path,
                QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
                QStringLiteral("440"), QStringLiteral("gain"), QStringLiteral("-6")});
}

// Least-squares slope of resident memory over time, in MB a minute.
double slopeMbPerMinute(const std::vector<std::pair<double, long>>& samples)
{
    const double n = double(samples.size());
    if (n < 2)
        return 0.0;
    double st = 0, sr = 0, stt = 0, str = 0;
    for (const auto& [t, kb] : samples) {
        st += t;
        sr += double(kb);
        stt += t * t;
        str += t * double(kb);
    }
    const double slopeKbPerSecond = (n * str - st * sr) / (n * stt - st * st);
    return slopeKbPerSecond * 60.0 / 1024.0;
}

void loopFor(const QString& label, const QString& path, int minutes)
{
    zl::LoopPlayer player;
    int rounds = 0;
    QObject::connect(&player, &zl::MusicPlayer::notify, &player, [&] {
        ++rounds;
        player.play();
    });
    if (!player.open(path) || !player.play()) {
        std::printf("%s: did not play\n", qPrintable(label));
        return;
    }
    // The first 20 s settle the sound libraries' own buffers; the slope is taken after them.
    runFor(20000);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = double(zl::bench::cpuTimeNs()) / 1e9;
    std::vector<std::pair<double, long>> samples;
    std::printf("%s\n  RSS MB:", qPrintable(label));
    const long first = zl::bench::currentRssKb();
    const int totalSeconds = minutes * 60;
    for (int s = 0; s <= totalSeconds; s += 10) {
        if (s > 0)
            runFor(int(s * 1000 - wall.elapsed()));
        const long kb = zl::bench::currentRssKb();
        samples.emplace_back(wall.elapsed() / 1000.0, kb);
        if (s % 60 == 0)
            std::printf(" %d min %.1f;", s / 60, kb / 1024.0);
        std::fflush(stdout);
    }
    const double cpu = double(zl::bench::cpuTimeNs()) / 1e9 - cpu0;
    const long last = samples.back().second;
    std::printf("\n  %d rounds, decoder started %d times; RSS %.1f -> %.1f MB (%+.2f MB), "
                "growth %+.3f MB/min; CPU %.1f %% of a core\n",
                rounds, player.decoderStarts(), first / 1024.0, last / 1024.0,
                (last - first) / 1024.0, slopeMbPerMinute(samples),
                cpu * 100.0 / (wall.elapsed() / 1000.0));
    player.close();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int minutes = 2;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QStringLiteral("--minutes"))
            minutes = std::max(1, args[i + 1].toInt());

    zl::test::PulseServer pulse;
    if (!pulse.running()) {
        std::fprintf(stderr, "no PulseAudio: %s\n", qPrintable(pulse.error()));
        return 1;
    }
    QTemporaryDir dir;
    const QString frames = dir.filePath(QStringLiteral("frames.mp3"));
    const QString wav = dir.filePath(QStringLiteral("short.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    const QString longMp3 = dir.filePath(QStringLiteral("long.mp3"));
    if (!writeTone(frames, 0.02) || !writeTone(wav, 0.16) || !writeTone(mp3, 2.0) ||
        !writeTone(longMp3, 90.0)) {
        std::fprintf(stderr, "sox could not write the files (MP3 needs libsox-fmt-mp3)\n");
        return 1;
    }
    std::printf("each file looped for %d min after 20 s of settling; RSS every 10 s\n", minutes);
    loopFor(QStringLiteral("2-frame MP3 (0.05 s, no gapless header)"), frames, minutes);
    loopFor(QStringLiteral("0.16 s WAV"), wav, minutes);
    loopFor(QStringLiteral("2 s MP3 (no gapless header)"), mp3, minutes);
    loopFor(QStringLiteral("90 s MP3 (over the memory limit: decoded each round)"), longMp3,
            minutes);
    return 0;
}
