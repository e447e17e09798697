// FontRecords: conversion between the windows' fonts and colours and the settings file's records.
#include "ui/widgets/FontRecords.h"

#include "settings/ToolkitColor.h"
#include "ui/widgets/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zl {

namespace {

constexpr quint8 kCyrillicCharset = 204;
constexpr double kPixelsPerPoint = 96.0 / 72.0;

int pixelSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return int(std::lround(font.pointSizeF() * kPixelsPerPoint));
}

} // namespace

QColor recordColor(qint32 stored, const QColor& fallback)
{
    if (!isRgbToolkitColor(stored))
        return fallback;
    return QColor::fromRgb(qrgbFromToolkitColor(stored));
}

qint32 storedColor(const QColor& color)
{
    return toolkitColorFromQrgb(color.rgb());
}

TFontRec fontRecord(const FontChoice& choice)
{
    const QFont& font = choice.font;
    TFontRec record;
    record.setCharset(kCyrillicCharset);
    record.setColor(storedColor(choice.color));
    const int pixels = pixelSize(font);
    record.setHeight(-pixels);
    record.setName(familyWithoutFoundry(font.family()));
    // Fixed or not comes from the face; a default or variable pitch from the choice.
    if (font.fixedPitch())
        record.setPitch(TFontRec::FixedPitch);
    else if (choice.pitch == TFontRec::FixedPitch)
        record.setPitch(TFontRec::DefaultPitch);
    else
        record.setPitch(choice.pitch);
    record.setSize(int(std::lround(pixels / kPixelsPerPoint)));
    quint8 style = 0;
    if (font.bold())
        style |= TFontRec::Bold;
    if (font.italic())
        style |= TFontRec::Italic;
    if (font.underline())
        style |= TFontRec::Underline;
    if (font.strikeOut())
        style |= TFontRec::StrikeOut;
    record.setStyle(style);
    return record;
}

FontChoice fontChoice(const TFontRec& record)
{
    QFont font(record.Name());
    // The size in points decides; the height serves when no size is stored. Any 32-bit value
    // may be stored, so the arithmetic is done in 64 bits.
    qint64 pixels = std::llround(record.Size() * kPixelsPerPoint);
    if (pixels <= 0)
        pixels = std::abs(qint64(record.Height()));
    font.setPixelSize(int(std::clamp<qint64>(pixels, 1, 1000)));
    if (record.Pitch() == TFontRec::FixedPitch)
        font.setFixedPitch(true);
    const quint8 style = record.Style();
    font.setBold(style & TFontRec::Bold);
    font.setItalic(style & TFontRec::Italic);
    font.setUnderline(style & TFontRec::Underline);
    font.setStrikeOut(style & TFontRec::StrikeOut);
    return {font, recordColor(record.Color(), Qt::black), record.Pitch()};
}

} // namespace zl
