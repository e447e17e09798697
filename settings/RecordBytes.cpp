// RecordBytes: little-endian integers, one-byte flags and short strings inside raw record bytes.
#include "settings/RecordBytes.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace zl::recordbytes {

qint32 readInt32(const char* at)
{
    return qFromLittleEndian<qint32>(at);
}

void writeInt32(char* at, qint32 value)
{
    qToLittleEndian<qint32>(value, at);
}

bool readFlag(const char* at)
{
    return *at != 0;
}

void writeFlag(char* at, bool value)
{
    *at = value ? 1 : 0;
}

QString readShortString(const char* at)
{
    const auto length = static_cast<unsigned char>(*at);
    const QByteArrayView text(at + 1, length);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(text);
    if (!utf8.hasError())
        return decoded;

    // Written before the record held UTF-8: the Cyrillic single-byte code page.
    QStringDecoder cp1251("windows-1251", QStringDecoder::Flag::Stateless);
    if (!cp1251.isValid())
        return QString::fromLatin1(text);
    return cp1251.decode(text);
}

QByteArray shortStringBytes(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= kShortStringMaxText)
        return bytes;

    // Step back over continuation bytes so the cut falls before the character that straddles it.
    qsizetype cut = kShortStringMaxText;
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

void writeShortString(char* at, const QString& text)
{
    const QByteArray bytes = shortStringBytes(text);
    *at = static_cast<char>(bytes.size());
    std::memcpy(at + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void copyShortString(char* to, const char* from)
{
    const auto length = static_cast<unsigned char>(*from);
    std::memcpy(to, from, std::size_t{1} + length);
}

} // namespace zl::recordbytes
