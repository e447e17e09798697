// PulseServer: a private PulseAudio daemon with one null sink, started and ended by a test or a
// benchmark, plus recording of what the sink plays and helpers for tone files and silence.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zl::test {

class PulseServer {
public:
    // Starts the daemon and points this process's audio clients at it (PULSE_SERVER); call
    // before Qt Multimedia is first used. The daemon ends with this object, or with the
    // process if that dies first.
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool running() const { return ok_; }
    QString error() const { return error_; }
    QString dir() const { return dir_.path(); }

    // Starts recording the null sink's monitor: 44.1 kHz, stereo, 16-bit little-endian.
    bool startRecording();
    // Ends the recording and returns the raw samples.
    QByteArray stopRecording();

    static constexpr int Rate = 44100;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    std::unique_ptr<QProcess> recorder_;
    QString server_;
    bool ok_ = false;
    QString error_;
};

// Writes `seconds` of a sine tone at `hz` as a 16-bit stereo WAV file at 44.1 kHz.
bool writeToneWav(const QString& path, double seconds, double hz, double amplitude = 0.5);
// Encodes a WAV file into the format its target's extension names (MP3 with lame, the others
// with sox).
bool encodeSound(const QString& from, const QString& to);

// Where a recording sounds: from the first to the last sample above the threshold, and the
// longest run of near-silent frames in between, all in frames.
struct SilenceReport {
    qsizetype firstSound = -1;
    qsizetype lastSound = -1;
    qsizetype longestGap = 0;
    qsizetype gapAt = -1;
    double soundSeconds() const
    {
        return lastSound < 0 ? 0.0 : double(lastSound - firstSound + 1) / 44100.0;
    }
    double longestGapMs() const { return double(longestGap) * 1000.0 / 44100.0; }
};
// Analyses raw 16-bit stereo PCM; a frame is near-silent when both channels stay below
// `threshold` (of 32768).
SilenceReport analyseSilence(const QByteArray& pcm, int threshold = 300);

// The largest departure, in frames, of the spacing of upward zero crossings of the left channel
// of raw 16-bit stereo PCM from one period of `hz`, between two frames: a piece of a tone lost
// or doubled at a loop point shows as a jump.
double crossingJitter(const QByteArray& pcm, qsizetype from, qsizetype to, double hz);

} // namespace zl::test
