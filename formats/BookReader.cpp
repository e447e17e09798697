// BookReader: format sniffing and the dispatch to the FB2, EPUB and PDF readers.
#include "formats/BookReader.h"

#include "formats/EpubReader.h"
#include "formats/Fb2Reader.h"
#include "formats/PdfReader.h"
#include "formats/TextFileLoader.h"
#include "formats/ZipArchive.h"

namespace zl {

namespace {

// An FB2 file inside an archive: by name, or by its first bytes.
QString fb2Entry(ZipArchive& archive)
{
    for (const QString& name : archive.names()) {
        if (name.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive))
            return name;
    }
    for (const QString& name : archive.names()) {
        if (name.endsWith(u'/'))
            continue;
        const std::optional<QByteArray> head = archive.readHead(name, BookReader::kHeadBytes);
        if (head && Fb2Reader::looksLikeFb2(*head))
            return name;
    }
    return {};
}

BookFormat byExtension(const QString& path)
{
    const QString ext = TextFileLoader::extension(path);
    if (ext == u".FB2")
        return BookFormat::Fb2;
    if (ext == u".FBZ" || ext == u".ZIP")
        return BookFormat::ZippedFb2;
    if (ext == u".EPUB")
        return BookFormat::Epub;
    if (ext == u".PDF")
        return BookFormat::Pdf;
    return BookFormat::None;
}

QString messageFor(BookFormat format, const QString& reason)
{
    switch (format) {
    case BookFormat::Pdf:
        return QStringLiteral("Не удалось открыть PDF-файл: %1.").arg(reason);
    case BookFormat::Epub:
        return QStringLiteral("Не удалось открыть книгу EPUB: %1.").arg(reason);
    default:
        return QStringLiteral("Не удалось открыть книгу FB2: %1.").arg(reason);
    }
}

} // namespace

bool BookReader::mayBeBook(QByteArrayView head)
{
    return PdfReader::looksLikePdf(head) || ZipArchive::looksLikeZip(head) ||
           Fb2Reader::looksLikeFb2(head.first(qMin(head.size(), kHeadBytes)));
}

BookFormat BookReader::detect(const QByteArray& bytes, const QString& path)
{
    const QByteArrayView head = QByteArrayView(bytes).first(qMin(bytes.size(), kHeadBytes));
    if (PdfReader::looksLikePdf(head))
        return BookFormat::Pdf;
    if (Fb2Reader::looksLikeFb2(head))
        return BookFormat::Fb2;
    if (ZipArchive::looksLikeZip(head)) {
        QString ignored;
        if (std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, &ignored)) {
            if (EpubReader::looksLikeEpub(*archive))
                return BookFormat::Epub;
            if (!fb2Entry(*archive).isEmpty())
                return BookFormat::ZippedFb2;
            // Some other archive: a book only if its name says so.
            const BookFormat named = byExtension(path);
            return named == BookFormat::Epub || named == BookFormat::ZippedFb2 ? named
                                                                               : BookFormat::None;
        }
    }
    return byExtension(path);
}

std::optional<QStringList> BookReader::read(const QByteArray& bytes, BookFormat format,
                                            const BookControl& control, QString* error)
{
    QString reason;
    std::optional<QStringList> paragraphs;
    switch (format) {
    case BookFormat::None:
        reason = QStringLiteral("это не книга");
        break;
    case BookFormat::Fb2:
        paragraphs = Fb2Reader::read(bytes, control, &reason);
        break;
    case BookFormat::Pdf:
        paragraphs = PdfReader::read(bytes, control, &reason);
        break;
    case BookFormat::Epub:
        paragraphs = EpubReader::read(bytes, control, &reason);
        break;
    case BookFormat::ZippedFb2: {
        std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, &reason);
        if (!archive)
            break;
        if (EpubReader::looksLikeEpub(*archive)) {
            format = BookFormat::Epub;
            paragraphs = EpubReader::read(*archive, control, &reason);
            break;
        }
        const QString entry = fb2Entry(*archive);
        if (entry.isEmpty()) {
            reason = QStringLiteral("в архиве нет книги FB2 или EPUB");
            break;
        }
        if (const std::optional<QByteArray> fb2 = archive->read(entry, &reason))
            paragraphs = Fb2Reader::read(*fb2, control, &reason);
        break;
    }
    }
    if (!paragraphs && error)
        *error = messageFor(format, reason);
    return paragraphs;
}

} // namespace zl
