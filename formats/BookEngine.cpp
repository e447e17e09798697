// BookEngine: the PDF, EPUB and zipped FB2 readers behind the engine's table.
#include "formats/BookEngine.h"

#include "formats/EpubReader.h"
#include "formats/Fb2Reader.h"
#include "formats/PdfReader.h"
#include "formats/ZipArchive.h"

#include <QCoreApplication>

namespace zl {

namespace {

// An FB2 file inside an archive: by name, or by its first bytes.
QString fb2Entry(ZipArchive& archive)
{
    // Names are tried over the whole archive first, since that needs no unpacking; entry heads are
    // read only when no name matches.
    for (const QString& name : archive.names()) {
        if (name.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive))
            return name;
    }
    for (const QString& name : archive.names()) {
        // A name ending in a slash is a folder and has no content to look at.
        if (name.endsWith(u'/'))
            continue;
        const std::optional<QByteArray> head = archive.readHead(name, BookReader::kHeadBytes);
        // An entry whose head cannot be read is passed over, so one bad entry does not hide a book
        // further on.
        if (head && Fb2Reader::looksLikeFb2(*head))
            return name;
    }
    return {};
}

std::optional<BookFormat> archiveFormat(const QByteArray& bytes)
{
    QString ignored;
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, &ignored);
    // Bytes that do not open give no value, which differs from None, an archive that opened but
    // holds no book; the message from opening is dropped.
    if (!archive)
        return std::nullopt;
    // EPUB is tested before FB2, so an archive that matches both counts as EPUB. The read function
    // below keeps the same order.
    if (EpubReader::looksLikeEpub(*archive))
        return BookFormat::Epub;
    if (!fb2Entry(*archive).isEmpty())
        return BookFormat::ZippedFb2;
    return BookFormat::None;
}

std::optional<QStringList> read(const QByteArray& bytes, BookFormat* format,
                                const BookControl& control, QString* reason)
{
    switch (*format) {
    case BookFormat::Pdf:
        return PdfReader::read(bytes, control, reason);
    case BookFormat::Epub:
        return EpubReader::read(bytes, control, reason);
    case BookFormat::ZippedFb2: {
        std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, reason);
        if (!archive)
            return std::nullopt;
        // The archive is checked again because the caller's format may be wrong. The format is
        // corrected before reading starts, so it stays Epub even if the reading then fails, and
        // the archive already open is reused.
        if (EpubReader::looksLikeEpub(*archive)) {
            *format = BookFormat::Epub;
            return EpubReader::read(*archive, control, reason);
        }
        const QString entry = fb2Entry(*archive);
        if (entry.isEmpty()) {
            *reason = QCoreApplication::translate("Formats", "в архиве нет книги FB2 или EPUB");
            return std::nullopt;
        }
        if (const std::optional<QByteArray> fb2 = archive->read(entry, reason))
            return Fb2Reader::read(*fb2, control, reason);
        return std::nullopt;
    }
    // None lands here, as does any other format without a reader in this table.
    default:
        *reason = QCoreApplication::translate("Formats", "это не книга");
        return std::nullopt;
    }
}

} // namespace

const BookEngine& directBookEngine()
{
    // The table is built once and lives until the program ends, so callers may keep the reference.
    static const BookEngine engine{&archiveFormat, &read};
    return engine;
}

} // namespace zl
