// libFuzzer target: RtfReader on arbitrary bytes, then a write-and-read-back round trip.
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {

// Collects the plain text of the blocks in document order. The round trip therefore compares text
// and paragraph breaks, not formatting.
QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The platform is chosen while the application object is constructed, so this must come first.
    // No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument first;
    // Refusing an input is a valid outcome.
    if (!zl::RtfReader::read(input, first))
        return 0;
    // Whatever was read must survive the writer unchanged.
    QTextDocument second;
    if (!zl::RtfReader::read(zl::RtfWriter::write(first), second))
        std::abort();
    if (blockTexts(first) != blockTexts(second))
        std::abort();
    return 0;
}
