// FontRecords: conversion between the windows' fonts and colours and the settings file's records.
#include "FontRecords.h"

#include "ToolkitColor.h"

#include <cmath>

namespace zl {

namespace {

// Converts fonts and colours between the form the windows use and the form the settings record
// holds. Both directions share one scale, 96 pixels to 72 points, so 12 points and 16 pixels stand
// for each other.
constexpr quint8 kCyrillicCharset = 204;
constexpr double kPixelsPerPoint = 96.0 / 72.0;

int pixelSize(const QFont& font)
{
    // QFont gives -1 here when its size was set in points; the points are then converted.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return int(std::lround(font.pointSizeF() * kPixelsPerPoint));
}

} // namespace

QColor recordColor(qint32 stored, const QColor& fallback)
{
    // A stored value that is not a plain RGB colour yields the caller's fallback, which is black
    // for fontChoice().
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
    // Stored negative; fontChoice() takes the absolute value. An 11 pixel font gets size 8 (8.25
    // rounded), which reads back as 10.67, rounded to 11.
    record.setHeight(-pixels);
    record.setName(font.family());
    record.setPitch(font.fixedPitch() ? TFontRec::FixedPitch : TFontRec::DefaultPitch);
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
    // The size in points decides; the height serves when no size is stored.
    int pixels = int(std::lround(record.Size() * kPixelsPerPoint));
    if (pixels <= 0)
        pixels = std::abs(record.Height());
    // QFont needs a pixel size above zero, so a record with neither size nor height gives 1.
    font.setPixelSize(std::clamp(pixels, 1, 1000));
    if (record.Pitch() == TFontRec::FixedPitch)
        font.setFixedPitch(true);
    const quint8 style = record.Style();
    font.setBold(style & TFontRec::Bold);
    font.setItalic(style & TFontRec::Italic);
    font.setUnderline(style & TFontRec::Underline);
    font.setStrikeOut(style & TFontRec::StrikeOut);
    return {font, recordColor(record.Color(), Qt::black)};
}

} // namespace zl
