// PulseServer: a private PulseAudio daemon with one null sink, started and ended by a test or a
// benchmark, plus recording of what the sink plays and helpers for tone files and silence.
#include "support/PulseServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>

namespace zl::test {

namespace {

// The child is killed when the process that started it dies, a failed test included.
void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Copies this process's environment and points the runtime, state and configuration folders and
// HOME into `dir`, so the daemon and its tools keep away from the user's own PulseAudio files.
// With an empty `server`, as for the daemon itself, PULSE_SERVER is left as inherited.
QProcessEnvironment pulseEnvironment(const QString& dir, const QString& server)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir + QStringLiteral("/pulse"));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), dir + QStringLiteral("/state"));
    env.insert(QStringLiteral("PULSE_CONFIG_PATH"), dir + QStringLiteral("/config"));
    env.insert(QStringLiteral("HOME"), dir);
    if (!server.isEmpty())
        env.insert(QStringLiteral("PULSE_SERVER"), server);
    return env;
}

} // namespace

PulseServer::PulseServer()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    // Owner-only access also limits who can reach the socket made in this folder, which accepts
    // clients without authentication.
    QFile::setPermissions(dir_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = dir_.path() + QStringLiteral("/native");
    server_ = QStringLiteral("unix:") + socket;
    daemon_.setProcessEnvironment(pulseEnvironment(dir_.path(), QString()));
    // Runs in the child between fork and exec. Linux ties this signal to the thread that started
    // the child, so the object should be created on a thread that lasts as long as the server is
    // needed.
    daemon_.setChildProcessModifier(dieWithParent);
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    // With the channels merged, the daemon's stderr log goes to this file too, and no pipe can
    // fill up for want of a reader.
    daemon_.setStandardOutputFile(dir_.path() + QStringLiteral("/daemon.log"));
    // -n: no default configuration; as root PulseAudio runs with a warning.
    daemon_.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
         QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
         QStringLiteral("--load=module-null-sink sink_name=zl_null rate=44100"),
         QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    // This only tells that the program was launched; whether it serves clients is found out below.
    if (!daemon_.waitForStarted(5000)) {
        error_ = QStringLiteral("pulseaudio did not start: ") + daemon_.errorString();
        return;
    }
    // The socket file can exist before the daemon answers, so a real client has to succeed as
    // well. The deadline is checked between attempts, and one pactl call may take up to 3 seconds,
    // so the wait can run somewhat past 10.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && daemon_.state() == QProcess::Running) {
        if (QFileInfo::exists(socket)) {
            QProcess info;
            info.setProcessEnvironment(pulseEnvironment(dir_.path(), server_));
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (info.waitForFinished(3000) && info.exitCode() == 0) {
                ok_ = true;
                break;
            }
        }
        QThread::msleep(50);
    }
    if (!ok_) {
        error_ = QStringLiteral("pulseaudio did not answer");
        return;
    }
    // Set only after the daemon has answered, so a failed start leaves this process's audio
    // settings alone; the destructor looks at the same flag before it removes the variable.
    qputenv("PULSE_SERVER", server_.toLocal8Bit());
}

PulseServer::~PulseServer()
{
    // The recorder is a client of the daemon, so it is ended first. The temporary folder is the
    // first member and thus destroyed last, after both processes that write into it.
    stopRecording();
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(3000)) {
            daemon_.kill();
            daemon_.waitForFinished(3000);
        }
    }
    if (ok_)
        qunsetenv("PULSE_SERVER");
}

bool PulseServer::startRecording()
{
    if (!ok_)
        return false;
    // Replacing a recorder that is still there destroys its QProcess, which kills the process.
    recorder_ = std::make_unique<QProcess>();
    recorder_->setProcessEnvironment(pulseEnvironment(dir_.path(), server_));
    recorder_->setChildProcessModifier(dieWithParent);
    // The file is truncated at the start, so the size check below can't be satisfied by an earlier
    // recording.
    recorder_->setStandardOutputFile(dir_.path() + QStringLiteral("/record.raw"));
    recorder_->start(QStringLiteral("parec"),
                     {QStringLiteral("--device=zl_null.monitor"), QStringLiteral("--raw"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                      QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=20")});
    if (!recorder_->waitForStarted(5000))
        return false;
    // The monitor delivers silence once the stream is connected; nothing may play before.
    const QFileInfo recording(dir_.path() + QStringLiteral("/record.raw"));
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // QFileInfo caches the size it has read, so a new one is made for every look. If the time
        // runs out, the recorder is kept, and stopRecording or the destructor ends it.
        if (QFileInfo(recording.filePath()).size() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

QByteArray PulseServer::stopRecording()
{
    // Lets the destructor call this without a recording, and makes a second call in a row return
    // nothing.
    if (!recorder_)
        return {};
    // The process must have ended before the file is read, or samples could still be on their way;
    // a recorder that ignores the request for 3 seconds is killed.
    recorder_->terminate();
    if (!recorder_->waitForFinished(3000)) {
        recorder_->kill();
        recorder_->waitForFinished(3000);
    }
    recorder_.reset();
    QFile file(dir_.path() + QStringLiteral("/record.raw"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeToneWav(const QString& path, double seconds, double hz, double amplitude)
{
    const int rate = 44100;
    const int channels = 2;
    const qint64 frames = qint64(std::llround(seconds * rate));
    // Two channels of 2 bytes make 4 bytes per frame, so one second gives 44100 frames and 176400
    // bytes. The WAV size fields have 32 bits, which limits the tone to less than 4 GiB.
    const quint32 dataBytes = quint32(frames * channels * 2);
    QByteArray bytes;
    bytes.reserve(44 + qsizetype(dataBytes));
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    bytes.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: of the 44 header bytes 36 remain, giving
    // 176436 for one second.
    u32(36 + dataBytes);
    bytes.append("WAVEfmt ", 8);
    // The format block: 16 bytes long, type 1 for plain PCM, then channels, frame rate, bytes per
    // second, bytes per frame and bits per sample. Readers rely on this order.
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    bytes.append("data", 4);
    u32(dataBytes);
    for (qint64 i = 0; i < frames; ++i) {
        // `amplitude` is a fraction of full scale and has to stay within 1 for the sample to fit
        // 16 bits; 0.5 peaks at about 16384.
        const auto s =
            qint16(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * double(i) / rate)));
        for (int c = 0; c < channels; ++c)
            u16(quint16(s));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool encodeSound(const QString& from, const QString& to)
{
    QProcess encoder;
    // lame writes the header that tells decoders its start delay and end padding; sox's MP3
    // has none, so its files carry about 45 ms of extra silence.
    if (to.endsWith(QStringLiteral(".mp3")))
        encoder.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), from, to});
    else
        encoder.start(QStringLiteral("sox"), {from, to});
    // A missing encoder or one still running after two minutes fails the wait. The exit code means
    // something only after a normal exit, so that is checked before it.
    return encoder.waitForFinished(120000) && encoder.exitStatus() == QProcess::NormalExit &&
           encoder.exitCode() == 0;
}

SilenceReport analyseSilence(const QByteArray& pcm, int threshold)
{
    SilenceReport report;
    // A frame is 4 bytes, left sample then right; the division drops an incomplete frame at the
    // end.
    const qsizetype frames = pcm.size() / 4;
    auto loud = [&](qsizetype i) {
        qint16 l, r;
        std::memcpy(&l, pcm.constData() + i * 4, 2);
        std::memcpy(&r, pcm.constData() + i * 4 + 2, 2);
        return std::abs(int(l)) >= threshold || std::abs(int(r)) >= threshold;
    };
    for (qsizetype i = 0; i < frames; ++i) {
        if (loud(i)) {
            report.firstSound = i;
            break;
        }
    }
    // Without a loud frame the report keeps its defaults, with -1 for the positions, and the
    // backward search is not needed.
    if (report.firstSound < 0)
        return report;
    for (qsizetype i = frames - 1; i >= 0; --i) {
        if (loud(i)) {
            report.lastSound = i;
            break;
        }
    }
    qsizetype run = 0;
    // Silence before the first and after the last sound is left out. With loud frames 100 and 105
    // and quiet ones between, the run reaches 4 at frame 104 and the gap starts at 104 - 4 + 1 =
    // 101. Of equally long gaps the first is kept.
    for (qsizetype i = report.firstSound; i <= report.lastSound; ++i) {
        if (loud(i)) {
            run = 0;
            continue;
        }
        ++run;
        if (run > report.longestGap) {
            report.longestGap = run;
            report.gapAt = i - run + 1;
        }
    }
    return report;
}

double crossingJitter(const QByteArray& pcm, qsizetype from, qsizetype to, double hz)
{
    // The expected spacing in frames: 100 for a tone of 441 Hz. Fewer than two crossings leave
    // nothing to compare, and the result is 0.
    const double period = PulseServer::Rate / hz;
    double worst = 0.0;
    double lastCrossing = -1.0;
    qint16 previous = 0;
    // The range is not checked against the data, so the caller must keep `from` and `to` within
    // the recorded frames.
    for (qsizetype i = from; i < to; ++i) {
        qint16 left;
        std::memcpy(&left, pcm.constData() + i * 4, 2);
        // The first frame has no predecessor to compare with. A negative sample followed by one of
        // zero or more also keeps the divisor below positive: from -100 to 300 the crossing lies
        // 100 / 400 = 0.25 frames after the earlier sample.
        if (i > from && previous < 0 && left >= 0) {
            // Where the line between the two samples crosses zero.
            const double at = double(i - 1) + double(-previous) / double(left - previous);
            if (lastCrossing >= 0.0)
                worst = std::max(worst, std::abs(at - lastCrossing - period));
            lastCrossing = at;
        }
        previous = left;
    }
    return worst;
}

} // namespace zl::test
