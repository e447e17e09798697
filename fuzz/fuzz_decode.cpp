// libFuzzer target: TextDecoder on arbitrary bytes; nothing may be lost without being reported.
#include "formats/TextDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zl::DecodedText decoded = zl::TextDecoder::decode(input);
    switch (decoded.encoding) {
    case zl::TextEncoding::Windows1251:
    case zl::TextEncoding::Koi8R:
    case zl::TextEncoding::Cp866:
        // One character per byte.
        if (decoded.text.size() != input.size())
            std::abort();
        break;
    case zl::TextEncoding::Utf8:
        // Without errors the text is exactly the bytes.
        if (!decoded.hadErrors && decoded.text.toUtf8() != input.sliced(decoded.hadBom ? 3 : 0))
            std::abort();
        break;
    default:
        break;
    }
    return 0;
}
