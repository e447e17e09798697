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
        : m_data(std::move(data)), m_chunk(chunk), m_failAfter(failAfter)
    {
    }

    bool isSequential() const override { return true; }
    const QByteArray& written() const { return m_written; }

protected:
    qint64 readData(char* to, qint64 max) override
    {
        const qint64 n = allowed(std::min(max, qint64(m_data.size()) - m_readPos));
        if (n < 0)
            return -1;
        std::copy_n(m_data.constData() + m_readPos, n, to);
        m_readPos += n;
        return n;
    }

    qint64 writeData(const char* from, qint64 size) override
    {
        const qint64 n = allowed(size);
        if (n < 0)
            return -1;
        m_written.append(from, n);
        return n;
    }

private:
    qint64 allowed(qint64 wanted)
    {
        if (m_failAfter >= 0 && m_moved >= m_failAfter && wanted > 0)
            return -1;
        qint64 n = std::min(wanted, m_chunk);
        if (m_failAfter >= 0)
            n = std::min(n, m_failAfter - m_moved);
        m_moved += n;
        return n;
    }

    QByteArray m_data;
    QByteArray m_written;
    qint64 m_chunk;
    qint64 m_failAfter;
    qint64 m_readPos = 0;
    qint64 m_moved = 0;
};

} // namespace zl::test
