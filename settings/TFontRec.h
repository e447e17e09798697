// TFontRec: the 280-byte font record of the settings file, kept as its raw bytes.
#pragma once

#include "settings/RecordBytes.h"

#include <QByteArrayView>
#include <QString>

#include <array>

namespace zl {

// Byte layout: Charset 0, Color 4, Height 8, Name 12 (short string), Pitch 268, Size 272,
// Style 276. Bytes 1-3, 269-271, 277-279 and the tail of Name are never written.
class TFontRec {
public:
    static constexpr int kSize = 280;

    // Bits of Style.
    enum StyleBit : quint8 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    // Pitch values.
    enum PitchValue : quint8 { DefaultPitch = 0, VariablePitch = 1, FixedPitch = 2 };

    // All bytes zero.
    TFontRec() = default;
    // The first kSize bytes of bytes, which must hold at least that many.
    static TFontRec fromBytes(QByteArrayView bytes);
    QByteArrayView bytes() const { return QByteArrayView(bytes_.data(), kSize); }

    // Windows character-set number; 204 is Cyrillic.
    quint8 Charset() const { return static_cast<quint8>(bytes_[0]); }
    void setCharset(quint8 charset) { bytes_[0] = static_cast<char>(charset); }
    // 0x00BBGGRR, or a system colour (see ToolkitColor.h).
    qint32 Color() const { return recordbytes::readInt32(&bytes_[4]); }
    void setColor(qint32 color) { recordbytes::writeInt32(&bytes_[4], color); }
    // Pixels; negative: character height without internal leading.
    qint32 Height() const { return recordbytes::readInt32(&bytes_[8]); }
    void setHeight(qint32 height) { recordbytes::writeInt32(&bytes_[8], height); }
    // Face name; stored as at most 255 bytes of UTF-8.
    QString Name() const { return recordbytes::readShortString(&bytes_[12]); }
    void setName(const QString& name) { recordbytes::writeShortString(&bytes_[12], name); }
    quint8 Pitch() const { return static_cast<quint8>(bytes_[268]); }
    void setPitch(quint8 pitch) { bytes_[268] = static_cast<char>(pitch); }
    // Points.
    qint32 Size() const { return recordbytes::readInt32(&bytes_[272]); }
    void setSize(qint32 size) { recordbytes::writeInt32(&bytes_[272], size); }
    // StyleBit values or-ed together.
    quint8 Style() const { return static_cast<quint8>(bytes_[276]); }
    void setStyle(quint8 style) { bytes_[276] = static_cast<char>(style); }

    // Takes the seven fields of other (the name byte for byte); the reserved bytes and the
    // bytes behind this record's name stay as they are.
    void assignFields(const TFontRec& other);

    // Byte for byte, reserved bytes and the name's tail included.
    friend bool operator==(const TFontRec&, const TFontRec&) = default;

private:
    std::array<char, kSize> bytes_{};
};

} // namespace zl
