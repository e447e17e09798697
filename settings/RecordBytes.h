// RecordBytes: little-endian integers, one-byte flags and short strings inside raw record bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace zl::recordbytes {

// A short string: one length byte, then 255 bytes of which the first (length) are the text.
inline constexpr int kShortStringSize = 256;
inline constexpr int kShortStringMaxText = 255;

qint32 readInt32(const char* at);
void writeInt32(char* at, qint32 value);

// Any non-zero byte is true; true is written as 1.
bool readFlag(const char* at);
void writeFlag(char* at, bool value);

// The text as UTF-8; bytes that are not valid UTF-8 are read as Windows-1251.
QString readShortString(const char* at);
// Writes the length byte and the text; the bytes behind the text keep what they held.
void writeShortString(char* at, const QString& text);
// Copies the length byte and the text bytes exactly, leaving the tail of the target alone.
void copyShortString(char* to, const char* from);

// UTF-8 of text, cut to at most 255 bytes at a character boundary.
QByteArray shortStringBytes(const QString& text);

} // namespace zl::recordbytes
