// PcmRing: a fixed-size byte ring served to an audio sink as a sequential read-only device.
#include "audio/PcmRing.h"

#include <algorithm>
#include <cstring>

namespace zl {

// At least one byte, because positions are taken modulo the capacity.
PcmRing::PcmRing(qsizetype capacity, QObject* parent)
    : QIODevice(parent), data_(size_t(std::max<qsizetype>(capacity, 1)))
{
}

qsizetype PcmRing::append(const char* bytes, qsizetype size)
{
    const qsizetype take = std::min(size, room());
    qsizetype tail = (head_ + used_) % capacity();
    qsizetype done = 0;
    while (done < take) {
        // A block that crosses the end is copied in two pieces: with capacity 10, head_ 7 and
        // used_ 2, five bytes go as one at index 9 and four from index 0.
        const qsizetype chunk = std::min(take - done, capacity() - tail);
        std::memcpy(data_.data() + tail, bytes + done, size_t(chunk));
        done += chunk;
        tail = (tail + chunk) % capacity();
    }
    used_ += take;
    if (take > 0)
        Q_EMIT readyRead();
    return take;
}

void PcmRing::clear()
{
    head_ = 0;
    used_ = 0;
    missed_ = 0;
}

qint64 PcmRing::readData(char* out, qint64 maxSize)
{
    const qsizetype take = std::min(qsizetype(maxSize), used_);
    qsizetype done = 0;
    while (done < take) {
        const qsizetype chunk = std::min(take - done, capacity() - head_);
        std::memcpy(out + done, data_.data() + head_, size_t(chunk));
        done += chunk;
        head_ = (head_ + chunk) % capacity();
    }
    used_ -= take;
    // An empty ring returns 0, not an error, and the shortfall is counted: 4096 asked with 1000
    // held adds 3096.
    if (take < maxSize)
        missed_ += maxSize - take;
    // Called after used_ has dropped, so room() already shows the freed space; it also runs when
    // nothing was read.
    if (drained)
        drained();
    return take;
}

} // namespace zl
