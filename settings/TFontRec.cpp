// TFontRec: the 280-byte font record of the settings file, kept as its raw bytes.
#include "settings/TFontRec.h"

#include <algorithm>

namespace zl {

TFontRec TFontRec::fromBytes(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= kSize);
    TFontRec font;
    std::copy_n(bytes.data(), kSize, font.bytes_.begin());
    return font;
}

void TFontRec::assignFields(const TFontRec& other)
{
    setCharset(other.Charset());
    setColor(other.Color());
    setHeight(other.Height());
    recordbytes::copyShortString(&bytes_[12], &other.bytes_[12]);
    setPitch(other.Pitch());
    setSize(other.Size());
    setStyle(other.Style());
}

} // namespace zl
