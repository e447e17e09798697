// BookReader: format sniffing and the dispatch to the FB2, EPUB and PDF readers.
#include "formats/BookReader.h"

#include "formats/BookEngine.h"
#include "formats/Fb2Reader.h"
#include "formats/PdfReader.h"
#include "formats/TextFileLoader.h"
#include "formats/ZipArchive.h"

#include <QCoreApplication>

namespace zl {

namespace {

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
        return QCoreApplication::translate("Formats", "Не удалось открыть PDF-файл: %1.")
            .arg(reason);
    case BookFormat::Epub:
        return QCoreApplication::translate("Formats", "Не удалось открыть книгу EPUB: %1.")
            .arg(reason);
    default:
        return QCoreApplication::translate("Formats", "Не удалось открыть книгу FB2: %1.")
            .arg(reason);
    }
}

// Without the readers a book fails as a broken file of its format does.
QString brokenReason(BookFormat format)
{
    return format == BookFormat::Pdf
               ? QCoreApplication::translate("Formats", "PDF-файл повреждён")
               : QCoreApplication::translate("Formats", "архив повреждён или обрезан");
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
        // Without the readers the archive cannot be looked into: its name decides.
        const BookEngine* engine = bookEngine();
        if (const std::optional<BookFormat> held = engine ? engine->archiveFormat(bytes)
                                                          : std::nullopt) {
            if (*held != BookFormat::None)
                return *held;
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
        reason = QCoreApplication::translate("Formats", "это не книга");
        break;
    case BookFormat::Fb2:
        paragraphs = Fb2Reader::read(bytes, control, &reason);
        break;
    case BookFormat::Pdf:
    case BookFormat::Epub:
    case BookFormat::ZippedFb2:
        if (const BookEngine* engine = bookEngine())
            paragraphs = engine->read(bytes, &format, control, &reason);
        else
            reason = brokenReason(format);
        break;
    }
    if (!paragraphs) {
        releaseFreedMemory();
        if (error)
            *error = messageFor(format, reason);
    }
    return paragraphs;
}

} // namespace zl
