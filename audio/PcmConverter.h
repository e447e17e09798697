// PcmConverter: turns decoded PCM of any sample format, channel count and rate into the
// player's output format (stereo or mono mixing, linear resampling).
#pragma once

#include <QAudioFormat>
#include <QByteArray>

namespace zl {

class PcmConverter {
public:
    explicit PcmConverter(const QAudioFormat& out) : out_(out) {}
    // Converts one buffer; the resampling phase carries over to the next call.
    QByteArray convert(const QAudioFormat& in, const char* data, qsizetype bytes);
    // Forgets the carried state, for a new round from the file's start.
    void reset();

private:
    QAudioFormat out_;
    double phase_ = 0.0; // position of the next output frame, in input frames
    float last_[8] = {}; // the previous input frame, for interpolation across buffers
    bool haveLast_ = false;
};

} // namespace zl
