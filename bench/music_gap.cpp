// Loop-gap measurement: loops a 1 s tone file through the music player into a private
// PulseAudio null sink, records the sink's monitor and reports the longest silence at the loop
// points per format, the CPU share of the process while it plays and its memory.
// Usage: zl_music_gap [--rounds N] [--long-minutes M]
#include "LoopPlayer.h"
#include "PulseServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Result {
    bool ok = false;
    double gapMs = 0;
    double soundSeconds = 0;
    double cpuShare = 0;
    int notices = 0;
    long rssBeforeKb = 0;
    long rssPeakKb = 0;
};

Result loopFile(zl::test::PulseServer& pulse, const QString& path, int playMs)
{
    Result result;
    zl::LoopPlayer player;
    QObject::connect(&player, &zl::MusicPlayer::notify, &player, [&] {
        ++result.notices;
        player.play();
    });
    result.rssBeforeKb = rssKb();
    if (!pulse.startRecording() || !player.open(path))
        return result;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    if (!player.play())
        return result;
    for (int t = 0; t < playMs; t += 500) {
        runFor(500);
        result.rssPeakKb = std::max(result.rssPeakKb, rssKb());
    }
    result.cpuShare = (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
    player.Tag = 0;
    player.stop();
    player.close();
    runFor(1000);
    const QByteArray pcm = pulse.stopRecording();
    const auto report = zl::test::analyseSilence(pcm);
    // The end of the recording is where playback was stopped, not a loop point.
    result.gapMs = report.longestGapMs();
    result.soundSeconds = report.soundSeconds();
    result.ok = report.firstSound >= 0;
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 5;
    int longMinutes = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--rounds"))
            rounds = args[i + 1].toInt();
        if (args[i] == QStringLiteral("--long-minutes"))
            longMinutes = args[i + 1].toInt();
    }

    zl::test::PulseServer pulse;
    if (!pulse.running()) {
        std::fprintf(stderr, "no PulseAudio: %s\n", qPrintable(pulse.error()));
        return 1;
    }
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    zl::test::writeToneWav(wav, 1.0, 440.0);

    std::printf("1 s tone of 440 Hz looped for about %d rounds\n", rounds);
    std::printf("%-6s %14s %12s %8s %10s\n", "format", "longest gap ms", "sounding s", "notices",
                "CPU % core");
    for (const char* ext : {"wav", "mp3", "ogg", "flac"}) {
        const QString file = dir.filePath(QStringLiteral("tone.") + QLatin1String(ext));
        if (file != wav && !zl::test::encodeSound(wav, file)) {
            std::printf("%-6s conversion failed\n", ext);
            continue;
        }
        const Result r = loopFile(pulse, file, rounds * 1000 + 300);
        if (!r.ok) {
            std::printf("%-6s did not play\n", ext);
            continue;
        }
        std::printf("%-6s %14.1f %12.2f %8d %10.1f\n", ext, r.gapMs, r.soundSeconds, r.notices,
                    r.cpuShare * 100.0);
    }

    if (longMinutes > 0) {
        const QString longMp3 = dir.filePath(QStringLiteral("long.mp3"));
        QProcess sox;
        sox.start(QStringLiteral("sox"),
                  {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                   QStringLiteral("-c"), QStringLiteral("2"), longMp3, QStringLiteral("synth"),
                   QString::number(longMinutes * 60), QStringLiteral("sine"),
                   QStringLiteral("440"), QStringLiteral("vol"), QStringLiteral("0.5")});
        if (!sox.waitForFinished(-1) || sox.exitCode() != 0) {
            std::printf("long MP3: generation failed\n");
            return 1;
        }
        const Result r = loopFile(pulse, longMp3, 10000);
        std::printf("%d-minute MP3 (%lld MB): RSS %ld kB before open, at most %ld kB while "
                    "playing 10 s, CPU %.1f %% of a core\n",
                    longMinutes, QFileInfo(longMp3).size() / (1024 * 1024), r.rssBeforeKb,
                    r.rssPeakKb, r.cpuShare * 100.0);
    }
    return 0;
}
