// libFuzzer target: the FB2 and EPUB readers (with the zip layer) on arbitrary bytes. A reading
// either fails with a reason or gives paragraphs that are non-empty, single-line and trimmed.
#include "formats/EpubReader.h"
#include "formats/Fb2Reader.h"
#include "formats/ZipArchive.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Checks in one pass what a reader promises about its output. The empty test must come first,
// since front() and back() need at least one character.
void checkParagraphs(const QStringList& paragraphs)
{
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty() || paragraph.front() == u' ' || paragraph.back() == u' ' ||
            paragraph.contains(u'\n') || paragraph.contains(u'\t') || paragraph.contains(u'\r'))
            std::abort();
    }
}

void check(const std::optional<QStringList>& paragraphs, const QString& error)
{
    // A failed reading must name its reason, and a successful one must hold at least one
    // paragraph.
    if (!paragraphs) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    if (paragraphs->isEmpty())
        std::abort();
    checkParagraphs(*paragraphs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    zl::BookControl control;
    // Bounds the time one input may take in the book readers.
    control.timeLimitMs = 3000;
    QString error;
    check(zl::Fb2Reader::read(input, control, &error), error);
    // This result goes straight to checkParagraphs, so an empty list is accepted here.
    checkParagraphs(zl::EpubReader::readDocument(input));
    if (zl::ZipArchive::looksLikeZip(input)) {
        // A message left by the FB2 reading would otherwise pass for the EPUB reader's own reason.
        error.clear();
        check(zl::EpubReader::read(input, control, &error), error);
        if (std::unique_ptr<zl::ZipArchive> archive = zl::ZipArchive::open(input, &error)) {
            for (const QString& name : archive->names()) {
                // Entries the archive refuses are skipped.
                if (const std::optional<QByteArray> entry = archive->read(name, &error)) {
                    error.clear();
                    check(zl::Fb2Reader::read(*entry, control, &error), error);
                }
            }
        }
    }
    return 0;
}
