// ToolkitColor: colour values stored as 0x00BBGGRR, and their red, green and blue parts.
#pragma once

#include <QtGlobal>

namespace zl {

// A value with a non-zero high byte names a system colour rather than red, green and blue.
constexpr bool isRgbToolkitColor(qint32 color)
{
    return (static_cast<quint32>(color) & 0xFF000000u) == 0;
}

constexpr int toolkitColorRed(qint32 color)
{
    return static_cast<int>(static_cast<quint32>(color) & 0xFFu);
}

constexpr int toolkitColorGreen(qint32 color)
{
    return static_cast<int>((static_cast<quint32>(color) >> 8) & 0xFFu);
}

constexpr int toolkitColorBlue(qint32 color)
{
    return static_cast<int>((static_cast<quint32>(color) >> 16) & 0xFFu);
}

// Each part is taken modulo 256.
constexpr qint32 toolkitColorFromRgb(int red, int green, int blue)
{
    return static_cast<qint32>((static_cast<quint32>(red) & 0xFFu) |
                               ((static_cast<quint32>(green) & 0xFFu) << 8) |
                               ((static_cast<quint32>(blue) & 0xFFu) << 16));
}

// As 0xAARRGGBB (the layout of QRgb), opaque; the high byte of color is dropped.
constexpr quint32 qrgbFromToolkitColor(qint32 color)
{
    return 0xFF000000u | (static_cast<quint32>(toolkitColorRed(color)) << 16) |
           (static_cast<quint32>(toolkitColorGreen(color)) << 8) |
           static_cast<quint32>(toolkitColorBlue(color));
}

// From 0xAARRGGBB; alpha is dropped.
constexpr qint32 toolkitColorFromQrgb(quint32 rgb)
{
    return toolkitColorFromRgb(static_cast<int>((rgb >> 16) & 0xFFu),
                               static_cast<int>((rgb >> 8) & 0xFFu), static_cast<int>(rgb & 0xFFu));
}

} // namespace zl
