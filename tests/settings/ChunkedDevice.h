// ChunkedDevice: a sequential device that moves at most a few bytes per call and can fail.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <utility>

namespace zl::test {

class ChunkedDevice : public QIODevice {
public:
    // Reads serve data; both directions move at most chunk bytes per call and report an
    // error once failAfter bytes have moved (never, when negative).
    ChunkedDevice(QByteArray data, qint64 chunk, qint64 failAfter = -1)
        : data_(std::move(data)), chunk_(chunk), failAfter_(failAfter)
    {
    }

    bool isSequential() const override { return true; }
    const QByteArray& written() const { return written_; }

protected:
    qint64 readData(char* to, qint64 max) override
    {
        const qint64 n = allowed(std::min(max, qint64(data_.size()) - readPos_));
        if (n < 0)
            return -1;
        std::copy_n(data_.constData() + readPos_, n, to);
        readPos_ += n;
        return n;
    }

    qint64 writeData(const char* from, qint64 size) override
    {
        const qint64 n = allowed(size);
        if (n < 0)
            return -1;
        written_.append(from, n);
        return n;
    }

private:
    qint64 allowed(qint64 wanted)
    {
        if (failAfter_ >= 0 && moved_ >= failAfter_ && wanted > 0)
            return -1;
        qint64 n = std::min(wanted, chunk_);
        if (failAfter_ >= 0)
            n = std::min(n, failAfter_ - moved_);
        moved_ += n;
        return n;
    }

    QByteArray data_;
    QByteArray written_;
    qint64 chunk_;
    qint64 failAfter_;
    qint64 readPos_ = 0;
    qint64 moved_ = 0;
};

} // namespace zl::test
