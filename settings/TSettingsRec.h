// TSettingsRec: the 1912-byte settings and session record, kept as its raw bytes.
#pragma once

#include "settings/RecordBytes.h"
#include "settings/TFontRec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace zl {

// Every accessor reads or writes its field at a fixed offset; nothing else is touched, so
// reserved bytes (21-23, 33-35, 610-615, 1384-1895, those inside the fonts) and the bytes
// behind the texts of the short strings keep whatever the record was made from.
class TSettingsRec {
public:
    static constexpr int kSize = 1912;

    // All bytes zero.
    TSettingsRec() = default;
    // The first kSize bytes; nullopt when there are fewer.
    static std::optional<TSettingsRec> fromBytes(QByteArrayView bytes);
    QByteArrayView bytes() const { return QByteArrayView(bytes_.data(), kSize); }
    QByteArray toByteArray() const { return bytes().toByteArray(); }

    // Main window bounds.
    qint32 WinTop() const { return int32At<0>(); }
    void setWinTop(qint32 value) { setInt32At<0>(value); }
    qint32 WinLeft() const { return int32At<4>(); }
    void setWinLeft(qint32 value) { setInt32At<4>(value); }
    qint32 WinWidth() const { return int32At<8>(); }
    void setWinWidth(qint32 value) { setInt32At<8>(value); }
    qint32 WinHeight() const { return int32At<12>(); }
    void setWinHeight(qint32 value) { setInt32At<12>(value); }
    bool Maximized() const { return flagAt<16>(); }
    void setMaximized(bool value) { setFlagAt<16>(value); }

    // Session flags.
    bool FullScreen() const { return flagAt<17>(); }
    void setFullScreen(bool value) { setFlagAt<17>(value); }
    bool MusicOn() const { return flagAt<18>(); }
    void setMusicOn(bool value) { setFlagAt<18>(value); }
    bool Reading() const { return flagAt<19>(); }
    void setReading(bool value) { setFlagAt<19>(value); }
    bool EditorOn() const { return flagAt<20>(); }
    void setEditorOn(bool value) { setFlagAt<20>(value); }

    // Options.
    bool ReactOnSigns() const { return flagAt<24>(); }
    void setReactOnSigns(bool value) { setFlagAt<24>(value); }
    bool DelMin() const { return flagAt<25>(); }
    void setDelMin(bool value) { setFlagAt<25>(value); }
    bool ReadNonStop() const { return flagAt<26>(); }
    void setReadNonStop(bool value) { setFlagAt<26>(value); }
    bool ReactOnFocus() const { return flagAt<27>(); }
    void setReactOnFocus(bool value) { setFlagAt<27>(value); }
    bool WithoutPause() const { return flagAt<28>(); }
    void setWithoutPause(bool value) { setFlagAt<28>(value); }
    bool ShortPause() const { return flagAt<29>(); }
    void setShortPause(bool value) { setFlagAt<29>(value); }
    bool LongPause() const { return flagAt<30>(); }
    void setLongPause(bool value) { setFlagAt<30>(value); }
    bool SmartPause() const { return flagAt<31>(); }
    void setSmartPause(bool value) { setFlagAt<31>(value); }
    bool RemAll() const { return flagAt<32>(); }
    void setRemAll(bool value) { setFlagAt<32>(value); }

    // Fonts. A setter stores the seven fields of the font (see TFontRec::assignFields): the
    // reserved bytes and the name's tail inside this record stay.
    TFontRec PanelFont() const { return fontAt<36>(); }
    void setPanelFont(const TFontRec& font) { setFontAt<36>(font); }
    TFontRec EditFont() const { return fontAt<316>(); }
    void setEditFont(const TFontRec& font) { setFontAt<316>(font); }

    // Colours, 0x00BBGGRR (see ToolkitColor.h).
    qint32 PanelColor() const { return int32At<596>(); }
    void setPanelColor(qint32 value) { setInt32At<596>(value); }
    qint32 EditColor() const { return int32At<600>(); }
    void setEditColor(qint32 value) { setInt32At<600>(value); }

    // View switches.
    bool ShowPicture() const { return flagAt<604>(); }
    void setShowPicture(bool value) { setFlagAt<604>(value); }
    bool ShowTimeAndSpeed() const { return flagAt<605>(); }
    void setShowTimeAndSpeed(bool value) { setFlagAt<605>(value); }
    bool ShowTimeOfReading() const { return flagAt<606>(); }
    void setShowTimeOfReading(bool value) { setFlagAt<606>(value); }
    bool ShowTimeOfWork() const { return flagAt<607>(); }
    void setShowTimeOfWork(bool value) { setFlagAt<607>(value); }
    bool ShowSpeedInWords() const { return flagAt<608>(); }
    void setShowSpeedInWords(bool value) { setFlagAt<608>(value); }
    bool ShowSpeedInSigns() const { return flagAt<609>(); }
    void setShowSpeedInSigns(bool value) { setFlagAt<609>(value); }

    // Folders and the music file: at most 255 bytes of UTF-8, cut between characters.
    QString TextDir() const { return stringAt<616>(); }
    void setTextDir(const QString& value) { setStringAt<616>(value); }
    QString MusicDir() const { return stringAt<872>(); }
    void setMusicDir(const QString& value) { setStringAt<872>(value); }
    QString MusicFile() const { return stringAt<1128>(); }
    void setMusicFile(const QString& value) { setStringAt<1128>(value); }

    // Reading position and spinner positions. The spinners take only the low 16 bits of the
    // stored value: see lowSigned16.
    qint32 SavedLine() const { return int32At<1896>(); }
    void setSavedLine(qint32 value) { setInt32At<1896>(value); }
    qint32 DelayPos() const { return int32At<1900>(); }
    void setDelayPos(qint32 value) { setInt32At<1900>(value); }
    qint32 LengthPos() const { return int32At<1904>(); }
    void setLengthPos(qint32 value) { setInt32At<1904>(value); }
    qint32 LinesPos() const { return int32At<1908>(); }
    void setLinesPos(qint32 value) { setInt32At<1908>(value); }

    // The low 16 bits of value as a signed number: what a 16-bit spinner position becomes.
    static constexpr int lowSigned16(qint32 value)
    {
        return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(value) & 0xFFFFu));
    }

    // Byte for byte, reserved bytes and string tails included.
    friend bool operator==(const TSettingsRec&, const TSettingsRec&) = default;

private:
    template <int Offset, int Width> static constexpr void checkField()
    {
        static_assert(Offset >= 0 && Offset + Width <= kSize, "field outside the record");
    }

    template <int Offset> qint32 int32At() const
    {
        checkField<Offset, 4>();
        return recordbytes::readInt32(&bytes_[Offset]);
    }
    template <int Offset> void setInt32At(qint32 value)
    {
        checkField<Offset, 4>();
        recordbytes::writeInt32(&bytes_[Offset], value);
    }
    template <int Offset> bool flagAt() const
    {
        checkField<Offset, 1>();
        return recordbytes::readFlag(&bytes_[Offset]);
    }
    template <int Offset> void setFlagAt(bool value)
    {
        checkField<Offset, 1>();
        recordbytes::writeFlag(&bytes_[Offset], value);
    }
    template <int Offset> QString stringAt() const
    {
        checkField<Offset, recordbytes::kShortStringSize>();
        return recordbytes::readShortString(&bytes_[Offset]);
    }
    template <int Offset> void setStringAt(const QString& value)
    {
        checkField<Offset, recordbytes::kShortStringSize>();
        recordbytes::writeShortString(&bytes_[Offset], value);
    }
    template <int Offset> TFontRec fontAt() const
    {
        checkField<Offset, TFontRec::kSize>();
        return TFontRec::fromBytes(QByteArrayView(&bytes_[Offset], TFontRec::kSize));
    }
    template <int Offset> void setFontAt(const TFontRec& font)
    {
        checkField<Offset, TFontRec::kSize>();
        storeFont(Offset, font);
    }
    void storeFont(int offset, const TFontRec& font);

    std::array<char, kSize> bytes_{};
};

// The default values of the main window: the reference for a first start and for the
// restore commands. Session flags, strings and reserved bytes are zero.
TSettingsRec defaultSettingsRecord();

} // namespace zl
