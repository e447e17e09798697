// RecordTestUtil: byte patterns and byte-level checks shared by the record tests.
#pragma once

#include <QByteArray>
#include <QTest>

namespace zl::test {

// Distinct-looking, mostly non-zero bytes, so a stray write shows.
inline QByteArray patternBytes(int size, int seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 37 + seed * 11 + 5) % 251 + 1);
    return bytes;
}

inline QByteArray int32LittleEndian(qint32 value)
{
    const auto u = static_cast<quint32>(value);
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((u >> shift) & 0xFF));
    return bytes;
}

// after equals before except at [offset, offset + expected.size()), which holds expected.
inline bool onlyChangedAt(const QByteArray& before, const QByteArray& after, int offset,
                          const QByteArray& expected)
{
    if (after.size() != before.size()) {
        qWarning("size %lld, expected %lld", qlonglong(after.size()), qlonglong(before.size()));
        return false;
    }
    for (int i = 0; i < after.size(); ++i) {
        const bool inside = i >= offset && i < offset + expected.size();
        const char want = inside ? expected.at(i - offset) : before.at(i);
        if (after.at(i) != want) {
            qWarning("byte %d is 0x%02x, expected 0x%02x", i, unsigned(quint8(after.at(i))),
                     unsigned(quint8(want)));
            return false;
        }
    }
    return true;
}

} // namespace zl::test
