// EdgeSilence: the silence an MP3 encoder and decoder add at a file's edges when the file has no
// header telling its encoder delay and padding, and its removal from decoded PCM round by round.
#include "audio/EdgeSilence.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zl {

namespace {

constexpr int bitrates[2][3][16] = {
    // MPEG-1: layers I, II, III
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    // MPEG-2 and 2.5
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};

struct FrameHeader {
    bool mpeg1 = false;
    int layer = 0; // 1..3
    int rate = 0;
    int samples = 0; // per frame
    int bytes = 0;   // whole frame, 0 for the free format
    int sideInfoEnd = 0; // where a layer III frame's data starts
};

bool parseHeader(const unsigned char* p, FrameHeader& h)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int version = (p[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    static constexpr int rates[3] = {44100, 48000, 32000};
    h.mpeg1 = version == 3;
    h.layer = 4 - layerBits;
    h.rate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    h.samples = h.layer == 1 ? 384 : (h.layer == 3 && !h.mpeg1) ? 576 : 1152;
    const int kbps = bitrates[h.mpeg1 ? 0 : 1][h.layer - 1][bitrateIndex];
    const int padding = (p[2] >> 1) & 1;
    if (h.layer == 1)
        h.bytes = (12 * kbps * 1000 / h.rate + padding) * 4;
    else
        h.bytes = h.samples / 8 * kbps * 1000 / h.rate + padding;
    const bool mono = (p[3] >> 6) == 3;
    const bool crc = (p[1] & 1) == 0;
    h.sideInfoEnd = 4 + (crc ? 2 : 0) + (h.mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    return true;
}

// Whether the frame carries an Xing or Info header whose encoder extension gives the delay and
// padding, which the decoder then cuts off itself.
bool hasGaplessHeader(const unsigned char* frame, qsizetype available, const FrameHeader& h)
{
    const qsizetype at = h.sideInfoEnd;
    if (at + 8 > available)
        return false;
    if (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0)
        return false;
    const unsigned flags = (unsigned(frame[at + 4]) << 24) | (unsigned(frame[at + 5]) << 16) |
                           (unsigned(frame[at + 6]) << 8) | unsigned(frame[at + 7]);
    qsizetype ext = at + 8;
    if (flags & 1)
        ext += 4; // frame count
    if (flags & 2)
        ext += 4; // byte count
    if (flags & 4)
        ext += 100; // seek table
    if (flags & 8)
        ext += 4; // quality
    // Encoder name (9 bytes), then 12 bytes of settings, then delay and padding, 12 bits each.
    if (ext + 24 > available)
        return false;
    const unsigned char* d = frame + ext + 21;
    const int delay = (d[0] << 4) | (d[1] >> 4);
    const int pad = ((d[1] & 0x0F) << 8) | d[2];
    return delay + pad > 0;
}

} // namespace

int mpegEdgeSilenceFrames(const QByteArray& head, int outputRate)
{
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    const qsizetype size = head.size();
    qsizetype pos = 0;
    // ID3v2 tags before the first frame.
    while (pos + 10 <= size && std::memcmp(p + pos, "ID3", 3) == 0) {
        const qsizetype tag = (qsizetype(p[pos + 6] & 0x7F) << 21) |
                              (qsizetype(p[pos + 7] & 0x7F) << 14) |
                              (qsizetype(p[pos + 8] & 0x7F) << 7) | qsizetype(p[pos + 9] & 0x7F);
        pos += 10 + tag + ((p[pos + 5] & 0x10) ? 10 : 0);
    }
    // Some files pad their tag with zeros.
    while (pos < size && p[pos] == 0)
        ++pos;
    FrameHeader h;
    if (pos + 4 > size || !parseHeader(p + pos, h))
        return 0;
    // A second frame header right behind the first confirms the stream.
    if (h.bytes > 0 && pos + h.bytes + 4 <= size) {
        FrameHeader next;
        if (!parseHeader(p + pos + h.bytes, next) || next.rate != h.rate || next.layer != h.layer)
            return 0;
    }
    if (h.layer == 3 && hasGaplessHeader(p + pos, size - pos, h))
        return 0;
    const qint64 frames = 2 * h.samples + MpegDecoderDelay;
    return int((frames * outputRate + h.rate - 1) / h.rate);
}

int mpegEdgeSilenceFrames(const QString& fileName, int outputRate)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QByteArray head = file.read(10);
    if (head.startsWith("ID3") && head.size() == 10) {
        // Reads the whole tag, however large its pictures, plus the first frames.
        const qint64 tag = (qint64(head[6] & 0x7F) << 21) | (qint64(head[7] & 0x7F) << 14) |
                           (qint64(head[8] & 0x7F) << 7) | qint64(head[9] & 0x7F);
        head += file.read(std::min<qint64>(tag, 16 << 20) + 8192);
    } else {
        head += file.read(8192);
    }
    return mpegEdgeSilenceFrames(head, outputRate);
}

void EdgeTrimmer::reset()
{
    leading_ = true;
    held_.clear();
    runFrames_ = 0;
}

bool EdgeTrimmer::silent(const char* frame) const
{
    for (int b = 0; b < frameBytes_; b += 2) {
        qint16 v;
        std::memcpy(&v, frame + b, 2);
        if (std::abs(int(v)) >= NearSilence)
            return false;
    }
    return true;
}

QByteArray EdgeTrimmer::push(const QByteArray& pcm)
{
    if (bound_ <= 0)
        return pcm;
    if (!leading_)
        return pushTrailing(pcm);
    held_ += pcm;
    const qsizetype frames = held_.size() / frameBytes_;
    qsizetype first = 0;
    while (first < frames && silent(held_.constData() + first * frameBytes_))
        ++first;
    if (first == frames && frames <= bound_)
        return {}; // still within what the codec may have added
    leading_ = false;
    QByteArray rest = std::move(held_);
    held_.clear();
    if (first <= bound_)
        rest.remove(0, first * frameBytes_);
    return pushTrailing(rest);
}

QByteArray EdgeTrimmer::pushTrailing(const QByteArray& pcm)
{
    const qsizetype frames = pcm.size() / frameBytes_;
    qsizetype tail = 0;
    while (tail < frames && silent(pcm.constData() + (frames - 1 - tail) * frameBytes_))
        ++tail;
    QByteArray out;
    if (tail == frames) {
        runFrames_ += frames;
        held_ += pcm;
    } else {
        out = std::move(held_);
        out += pcm.left((frames - tail) * frameBytes_);
        held_ = pcm.mid((frames - tail) * frameBytes_);
        runFrames_ = tail;
    }
    if (runFrames_ > bound_) {
        // Longer than the codec adds: a pause of the music itself.
        out += held_;
        held_.clear();
    }
    return out;
}

QByteArray EdgeTrimmer::finish()
{
    QByteArray rest = std::move(held_);
    held_.clear();
    // A round silent throughout is kept whole; otherwise the held tail is the codec's padding.
    return leading_ ? rest : QByteArray();
}

} // namespace zl
