// PcmConverter: turns decoded PCM of any sample format, channel count and rate into the
// player's output format (stereo or mono mixing, linear resampling).
#include "audio/PcmConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zl {

namespace {

// Reads one sample as a float from -1.0 to about 1.0; a sample format not listed gives silence.
// The wider types go through memcpy because the bytes at p need not be aligned for them.
float sampleAt(const QAudioFormat& f, const char* p)
{
    switch (f.sampleFormat()) {
    case QAudioFormat::UInt8:
        // Unsigned 8-bit sound has its silence at 128: 0 becomes -1.0, 128 becomes 0.0 and 255
        // becomes about 0.992.
        return (float(quint8(*p)) - 128.0f) / 128.0f;
    case QAudioFormat::Int16: {
        qint16 v;
        std::memcpy(&v, p, 2);
        return float(v) / 32768.0f;
    }
    case QAudioFormat::Int32: {
        qint32 v;
        std::memcpy(&v, p, 4);
        return float(double(v) / 2147483648.0);
    }
    case QAudioFormat::Float: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default:
        return 0.0f;
    }
}

void putSample(const QAudioFormat& f, float v, char* p)
{
    // Float input may go beyond full scale; without the clamp, the integer casts below would wrap
    // a loud peak round to the opposite sign. Scaling by 32767 keeps +1.0 inside the 16-bit range,
    // so -1.0 is written as -32767.
    v = std::clamp(v, -1.0f, 1.0f);
    switch (f.sampleFormat()) {
    case QAudioFormat::UInt8:
        *p = char(quint8(std::lround(v * 127.0f) + 128));
        break;
    case QAudioFormat::Int16: {
        const qint16 s = qint16(std::lround(v * 32767.0f));
        std::memcpy(p, &s, 2);
        break;
    }
    case QAudioFormat::Int32: {
        const qint32 s = qint32(std::lround(double(v) * 2147483647.0));
        std::memcpy(p, &s, 4);
        break;
    }
    case QAudioFormat::Float:
        std::memcpy(p, &v, 4);
        break;
    default:
        break;
    }
}

} // namespace

void PcmConverter::reset()
{
    // The next buffer then starts exactly on its frame 0. last_ may keep its old values, since it
    // is read only while haveLast_ is set; otherwise a new round would be blended with the end of
    // the one before.
    phase_ = 0.0;
    haveLast_ = false;
}

QByteArray PcmConverter::convert(const QAudioFormat& in, const char* data, qsizetype bytes)
{
    if (in == out_)
        return QByteArray(data, bytes);
    const int inCh = in.channelCount();
    const int outCh = out_.channelCount();
    const int inFrameBytes = in.bytesPerFrame();
    // Eight channels is the size of last_, and a frame of eight 4-byte samples takes 32 bytes of
    // the 64 in out.
    if (inCh <= 0 || inCh > 8 || outCh <= 0 || outCh > 8 || inFrameBytes <= 0 ||
        in.sampleRate() <= 0)
        return {};
    // Rounds down, so an incomplete frame at the end of the buffer is dropped.
    const qsizetype frames = bytes / inFrameBytes;

    // Input frames as floats in the output's channel layout.
    std::vector<float> mixed(size_t(frames) * size_t(outCh));
    const int bytesPerSample = in.bytesPerSample();
    for (qsizetype i = 0; i < frames; ++i) {
        const char* frame = data + i * inFrameBytes;
        float* dst = &mixed[size_t(i) * size_t(outCh)];
        if (inCh == outCh) {
            for (int c = 0; c < inCh; ++c)
                dst[c] = sampleAt(in, frame + c * bytesPerSample);
        } else if (inCh == 1) {
            const float v = sampleAt(in, frame);
            std::fill(dst, dst + outCh, v);
        } else if (outCh == 1) {
            float sum = 0.0f;
            for (int c = 0; c < inCh; ++c)
                sum += sampleAt(in, frame + c * bytesPerSample);
            // The average, not the sum, keeps the mono result within full scale.
            dst[0] = sum / float(inCh);
        } else {
            // More channels to fewer (or the reverse): the first ones, the rest dropped or
            // repeated from the last.
            for (int c = 0; c < outCh; ++c)
                dst[c] = sampleAt(in, frame + std::min(c, inCh - 1) * bytesPerSample);
        }
    }

    const int outFrameBytes = out_.bytesPerFrame();
    const int outBytesPerSample = out_.bytesPerSample();
    QByteArray result;
    if (in.sampleRate() == out_.sampleRate()) {
        result.resize(frames * outFrameBytes);
        for (qsizetype i = 0; i < frames; ++i)
            for (int c = 0; c < outCh; ++c)
                putSample(out_, mixed[size_t(i) * size_t(outCh) + size_t(c)],
                          result.data() + i * outFrameBytes + c * outBytesPerSample);
        return result;
    }

    // Linear interpolation; frame -1 is the last frame of the previous buffer.
    const double step = double(in.sampleRate()) / double(out_.sampleRate());
    auto frameAt = [&](qsizetype i, int c) {
        if (i < 0)
            return haveLast_ ? last_[c] : mixed.empty() ? 0.0f : mixed[size_t(c)];
        return mixed[size_t(i) * size_t(outCh) + size_t(c)];
    };
    // phase_ counts from the carried frame, which has index -1 here, hence the shift by one. It is
    // above zero once a frame is carried, so pos stays above -1 and no frame before the carried
    // one is needed.
    double pos = haveLast_ ? phase_ - 1.0 : phase_;
    result.reserve(qsizetype(double(frames) / step + 2) * outFrameBytes);
    char out[64];
    // Stops at the last input frame, as a position beyond it needs a neighbour from the next
    // buffer. From 22050 to 44100 Hz the step is 0.5: four frames give positions 0 to 3.0, seven
    // output frames, and pos ends at 3.5. phase_ becomes 0.5, and the next buffer starts at -0.5,
    // halfway between the carried frame and its own first.
    while (pos <= double(frames - 1) && frames > 0) {
        const qsizetype i0 = qsizetype(std::floor(pos));
        const float t = float(pos - double(i0));
        for (int c = 0; c < outCh; ++c) {
            const float a = frameAt(i0, c);
            // Exactly on the last frame there is no right neighbour, but t is 0 there, so a alone
            // gives the result.
            const float b = i0 + 1 < frames ? frameAt(i0 + 1, c) : a;
            putSample(out_, a + (b - a) * t, out + c * outBytesPerSample);
        }
        result.append(out, outFrameBytes);
        pos += step;
    }
    // An empty buffer leaves the carried frame and the phase as they were.
    if (frames > 0) {
        for (int c = 0; c < outCh; ++c)
            last_[c] = mixed[size_t(frames - 1) * size_t(outCh) + size_t(c)];
        haveLast_ = true;
        // Next buffer's frame 0 is this buffer's frame `frames`; position relative to the
        // carried last frame, which becomes frame -1 there.
        phase_ = pos - double(frames) + 1.0;
    }
    return result;
}

} // namespace zl
