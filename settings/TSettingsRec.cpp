// TSettingsRec: the 1912-byte settings and session record, kept as its raw bytes.
#include "settings/TSettingsRec.h"

#include "settings/ToolkitColor.h"

#include <QLatin1StringView>

#include <algorithm>

namespace zl {

// Turns raw bytes into a settings record, merges fonts into it and supplies the default values.
// Fewer than 1912 bytes give no record, and bytes past that are ignored. The defaults start from
// an all-zero record, so any field not set there stays zero or false.
std::optional<TSettingsRec> TSettingsRec::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    TSettingsRec record;
    std::copy_n(bytes.data(), kSize, record.bytes_.begin());
    return record;
}

void TSettingsRec::storeFont(int offset, const TFontRec& font)
{
    // Works on a copy of the font already in place, so writing all 280 bytes back changes only
    // what assignFields touched. The offset is unchecked here; setFontAt checks it at compile
    // time.
    TFontRec stored = TFontRec::fromBytes(QByteArrayView(&bytes_[offset], TFontRec::kSize));
    stored.assignFields(font);
    std::copy_n(stored.bytes().data(), TFontRec::kSize, bytes_.begin() + offset);
}

namespace {

TFontRec recordFont(qint32 color, qint32 height, QLatin1StringView name, qint32 size)
{
    TFontRec font;
    font.setCharset(204);
    font.setColor(color);
    font.setHeight(height);
    font.setName(name);
    font.setPitch(TFontRec::DefaultPitch);
    font.setSize(size);
    font.setStyle(0);
    return font;
}

} // namespace

TSettingsRec defaultSettingsRecord()
{
    TSettingsRec record;
    record.setWinTop(22);
    record.setWinLeft(19);
    record.setWinWidth(610);
    record.setWinHeight(386);
    record.setReactOnSigns(true);
    record.setSmartPause(true);
    // Height and size are stored separately and must agree: at 96 dpi, 48 points are 48 * 96 / 72
    // = 64 pixels, hence -64.
    record.setPanelFont(recordFont(toolkitColorFromRgb(255, 255, 0), -64,
                                   QLatin1StringView("Bookman Old Style"), 48));
    record.setEditFont(
        recordFont(toolkitColorFromRgb(0, 0, 0), -16, QLatin1StringView("MS Sans Serif"), 12));
    record.setPanelColor(toolkitColorFromRgb(0, 0, 0));
    record.setEditColor(toolkitColorFromRgb(0xC0, 0xC0, 0xC0));
    record.setShowPicture(true);
    record.setShowTimeAndSpeed(true);
    record.setShowTimeOfReading(true);
    record.setShowSpeedInSigns(true);
    // Spinner defaults must fit a signed 16-bit number, see lowSigned16.
    record.setDelayPos(150);
    record.setLengthPos(10);
    record.setLinesPos(1);
    return record;
}

} // namespace zl
