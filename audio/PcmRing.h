// PcmRing: a fixed-size byte ring served to an audio sink as a sequential read-only device.
#pragma once

#include <QIODevice>

#include <functional>
#include <vector>

namespace zl {

class PcmRing final : public QIODevice {
    Q_OBJECT
public:
    explicit PcmRing(qsizetype capacity, QObject* parent = nullptr);

    qsizetype capacity() const { return qsizetype(data_.size()); }
    qsizetype used() const { return used_; }
    qsizetype room() const { return capacity() - used_; }
    // Appends as much of `bytes` as fits; returns the number taken.
    qsizetype append(const char* bytes, qsizetype size);
    void clear();

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return used_ + QIODevice::bytesAvailable(); }

    // Runs after the sink has taken data, so the producer can top the ring up.
    std::function<void()> drained;
    // Bytes the sink asked for but did not get since the last clear (an underrun).
    qint64 missed() const { return missed_; }

protected:
    qint64 readData(char* out, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::vector<char> data_;
    qsizetype head_ = 0; // next byte to read
    qsizetype used_ = 0;
    qint64 missed_ = 0;
};

} // namespace zl
