// TextFileLoader: picks the reader by extension; HTML bytes are decoded by their declared charset.
#include "formats/TextFileLoader.h"

#include "formats/BookReader.h"
#include "formats/DocumentConverter.h"
#include "formats/FileErrorText.h"
#include "formats/RtfReader.h"
#include "formats/TextDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zl {

namespace {

constexpr qsizetype kHtmlHeadWindow = 4096;
// A plain text is read and decoded this many bytes at a time.
constexpr qint64 kSliceBytes = 1024 * 1024;

// The file's bytes: all of them when `whole` says so for the head, else only the head.
std::optional<QByteArray> readFile(const QString& path, QString* error,
                                   const std::function<bool(QByteArrayView head)>& whole)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.read(BookReader::kHeadBytes);
        if (file.error() == QFileDevice::NoError && whole(bytes)) {
            // The rest straight into place: appending a read-all copy would hold the text twice.
            const qsizetype head = bytes.size();
            if (const qint64 size = file.size(); size > head) {
                bytes.resize(size);
                const qint64 got = file.read(bytes.data() + head, size - head);
                bytes.resize(head + qMax<qint64>(got, 0));
            }
            if (file.error() == QFileDevice::NoError)
                bytes += file.readAll(); // what a growing or sizeless file still holds
        }
    }
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QCoreApplication::translate("Formats", "Не удалось прочитать файл: %1")
                         .arg(fileErrorText(file));
        return std::nullopt;
    }
    return bytes;
}

// The charset an HTML head declares (<meta charset=...> or a content type), if any.
QByteArray declaredCharset(QByteArrayView bytes)
{
    const QByteArray head =
        bytes.first(qMin(bytes.size(), kHtmlHeadWindow)).toByteArray().toLower();
    qsizetype pos = head.indexOf("charset=");
    if (pos < 0)
        return {};
    pos += 8;
    while (pos < head.size() &&
           (head.at(pos) == '"' || head.at(pos) == '\'' || head.at(pos) == ' '))
        ++pos;
    qsizetype end = pos;
    while (end < head.size()) {
        const char c = head.at(end);
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.' || c == ':'))
            break;
        ++end;
    }
    return head.mid(pos, end - pos);
}

QString decodeHtml(QByteArrayView bytes)
{
    const DecodedText detected = TextDecoder::decode(bytes);
    if (detected.hadBom)
        return detected.text;
    const QByteArray charset = declaredCharset(bytes);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return detected.text;
}

void setPlain(QTextDocument& out, QString text)
{
    const bool undo = out.isUndoRedoEnabled();
    out.setUndoRedoEnabled(false);
    out.setPlainText(TextFileLoader::editorText(std::move(text)));
    out.setUndoRedoEnabled(undo);
}

// A slice of a plain text as the editor takes it: editorText() without the final line break rule.
QString normalizedSlice(QString text)
{
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    if (text.contains(QChar(u'\0')))
        text.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
    return text;
}

bool cancelled(const BookControl& control, QString* error)
{
    if (!control.cancel || !control.cancel->load())
        return false;
    if (error)
        *error = QCoreApplication::translate("Formats", "загрузка отменена");
    return true;
}

// Puts a plain text into a document a slice of bytes at a time, decoded in one encoding: a
// character or a CR LF cut by a slice's end is joined with the next slice, and the last slice
// takes editorText()'s final line break rule.
// The document is cleared, and marked `written`, when the first text goes in.
class SliceWriter {
public:
    // A `strict` writer takes no bytes that are not valid in the encoding; another writes them
    // as U+FFFD.
    SliceWriter(QTextDocument& out, TextEncoding encoding, bool strict, bool& written)
        : out_(out), encoding_(encoding), strict_(strict), written_(written)
    {
    }

    // False, with nothing written, when a strict writer meets bytes not valid in the encoding.
    bool add(QByteArray bytes, bool last)
    {
        if (!rest_.isEmpty())
            bytes.prepend(std::exchange(rest_, {}));
        const qsizetype whole =
            last ? bytes.size() : TextDecoder::wholeCharacters(bytes, encoding_);
        rest_ = bytes.sliced(whole);
        bytes.truncate(whole);
        bool hadErrors = false;
        QString text = TextDecoder::decodeAs(bytes, encoding_, &hadErrors);
        if (hadErrors && strict_)
            return false;
        text.prepend(std::exchange(lineEnd_, {}));
        bytes = QByteArray();
        if (!last && (text.endsWith(u'\r') || text.endsWith(u'\n'))) {
            lineEnd_ = text.right(1);
            text.chop(1);
        }
        if (!cursor_) {
            out_.setUndoRedoEnabled(false);
            out_.clear();
            written_ = true;
            cursor_.emplace(&out_);
        }
        cursor_->insertText(last ? TextFileLoader::editorText(std::move(text))
                                 : normalizedSlice(std::move(text)));
        return true;
    }

private:
    QTextDocument& out_;
    std::optional<QTextCursor> cursor_;
    TextEncoding encoding_;
    bool strict_;
    bool& written_;
    QByteArray rest_; // bytes of a character cut by the end of the last slice
    QString lineEnd_; // a CR or LF that ended the last slice: it may pair with the next one
};

// A plain text read, decoded and put into `out` a slice at a time, so that neither the file's
// bytes nor the whole decoded text are ever held beside the document's own copy. The encoding is
// chosen from the whole file, as for a text read at once; a text without a byte-order mark goes
// in as UTF-8 while it is read and the choice is made, so that a UTF-8 text (most texts) is read
// once, and anything else is read again in its encoding. Nothing when the file is not a plain
// text after all (a book or RTF by its head) or cannot be opened: the whole file's way takes it.
std::optional<bool> loadPlainInSlices(const QString& path, QTextDocument& out, QString* error,
                                      const BookControl& control)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(BookReader::kHeadBytes);
    if (file.error() != QFileDevice::NoError || BookReader::mayBeBook(head) ||
        RtfReader::isRtf(head))
        return std::nullopt;
    const auto failed = [&] {
        if (error)
            *error = QCoreApplication::translate("Formats", "Не удалось прочитать файл: %1")
                         .arg(fileErrorText(file));
        return false;
    };
    const qint64 size = std::max<qint64>(file.size(), 1);
    int reported = 0;
    const auto report = [&] {
        reported = std::max(reported, int(std::min<qint64>(file.pos(), size) * 100 / size));
        if (control.progress)
            control.progress(reported);
    };
    // `out` keeps its text until the first slice is written.
    const bool undo = out.isUndoRedoEnabled();
    bool written = false;
    const auto discard = [&] {
        if (written) {
            out.clear();
            releaseFreedMemory();
        }
    };
    const auto end = [&](bool ok) {
        if (!ok)
            discard();
        out.setUndoRedoEnabled(undo);
        return ok;
    };

    qsizetype bom = 0;
    std::optional<TextEncoding> encoding = TextDecoder::byteOrderMark(head, &bom);
    if (!encoding) {
        // Most texts are UTF-8 without a bad byte: they go in as they are read, once. Another
        // text has its encoding chosen from the whole file, as for a text read at once, and is
        // read again in it.
        SliceWriter utf8(out, TextEncoding::Utf8, true, written);
        bool clean = true;
        for (QByteArray slice = head;;) {
            const bool last = slice.isEmpty() || file.atEnd();
            report();
            if (cancelled(control, error))
                return end(false);
            if (!utf8.add(std::move(slice), last)) {
                clean = false;
                break;
            }
            if (last)
                break;
            slice = file.read(kSliceBytes);
            if (file.error() != QFileDevice::NoError)
                return end(failed());
        }
        if (clean)
            return end(true);
        discard();
        TextSniffer sniffer;
        if (!file.seek(0))
            return end(failed());
        while (!file.atEnd()) {
            const QByteArray slice = file.read(kSliceBytes);
            if (file.error() != QFileDevice::NoError)
                return end(failed());
            if (slice.isEmpty())
                break;
            sniffer.feed(slice);
            if (cancelled(control, error))
                return end(false);
        }
        encoding = sniffer.finish(&bom);
    }

    if (!file.seek(bom))
        return end(failed());
    SliceWriter slices(out, *encoding, false, written);
    for (bool last = false; !last;) {
        QByteArray bytes = file.read(kSliceBytes);
        if (file.error() != QFileDevice::NoError)
            return end(failed());
        last = file.atEnd() || bytes.isEmpty();
        report();
        if (cancelled(control, error))
            return end(false);
        slices.add(std::move(bytes), last);
    }
    return end(true);
}

} // namespace

void TextFileLoader::replaceTabs(QTextDocument& doc)
{
    const QString tab(QLatin1Char('\t'));
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (QTextCursor found = doc.find(tab); !found.isNull(); found = doc.find(tab, found))
        found.insertText(QStringLiteral(" "));
    edit.endEditBlock();
}

QString TextFileLoader::extension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < slash)
        return {};
    QString ext = path.mid(dot);
    for (QChar& ch : ext) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
    }
    return ext;
}

QString TextFileLoader::editorText(QString text)
{
    // Most texts hold neither; a scan costs far less than a replace pass over a large text.
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    if (text.contains(QChar(u'\0')))
        text.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

bool TextFileLoader::loadRichOrPlain(QByteArrayView bytes, QTextDocument& out)
{
    if (!RtfReader::read(bytes, out))
        setPlain(out, TextDecoder::decode(bytes).text);
    return true;
}

bool TextFileLoader::loadRichOrPlainFile(const QString& path, QTextDocument& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArrayView bytes(reinterpret_cast<const char*>(mapped), mapped ? size : 0);
    if (!mapped || !RtfReader::isRtf(bytes)) {
        if (mapped)
            file.unmap(mapped);
        return loadRichOrPlain(file.readAll(), out);
    }
    const auto letGo = [mapped](qsizetype readPast) {
#ifdef Q_OS_LINUX
        // The pages read past leave the process's memory; read again, they come from the file.
        static const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
        const qsizetype whole = page > 0 ? readPast / page * page : 0;
        if (whole > 0)
            madvise(mapped, size_t(whole), MADV_DONTNEED);
#else
        Q_UNUSED(mapped);
        Q_UNUSED(readPast);
#endif
    };
    RtfReader::read(bytes, out, letGo);
    file.unmap(mapped);
    return true;
}

std::optional<bool> TextFileLoader::loadPlain(const QString& path, QTextDocument& out,
                                              QString* error, const BookControl& control)
{
    if (extension(path) != QStringLiteral(".TXT") ||
        BookReader::detect({}, path) != BookFormat::None)
        return std::nullopt;
    return loadPlainInSlices(path, out, error, control);
}

bool TextFileLoader::load(const QString& path, DocumentConverter& converter, QTextDocument& out,
                          QString* error, const BookControl& control, bool* viaConverter)
{
    if (viaConverter)
        *viaConverter = false;
    const QString ext = extension(path);
    const bool html = ext == QStringLiteral(".HTM") || ext == QStringLiteral(".HTML");
    const bool direct = ext == QStringLiteral(".TXT") || ext == QStringLiteral(".RTF") || html;
    const bool bookName = BookReader::detect({}, path) != BookFormat::None;
    if (direct && !html && !bookName) {
        if (const std::optional<bool> loaded = loadPlainInSlices(path, out, error, control))
            return *loaded;
    }
    std::optional<QByteArray> bytes = readFile(path, error, [&](QByteArrayView head) {
        return direct || bookName || BookReader::mayBeBook(head);
    });
    if (!bytes || cancelled(control, error))
        return false;
    if (const BookFormat format = BookReader::detect(*bytes, path); format != BookFormat::None) {
        std::optional<QStringList> paragraphs = BookReader::read(*bytes, format, control, error);
        if (!paragraphs)
            return false;
        setPlain(out, paragraphs->join(u'\n'));
        return true;
    }
    if (direct) {
        if (html) {
            const bool undo = out.isUndoRedoEnabled();
            out.setUndoRedoEnabled(false);
            out.setHtml(decodeHtml(*bytes));
            out.setUndoRedoEnabled(undo);
        } else if (RtfReader::isRtf(*bytes)) {
            RtfReader::read(*bytes, out);
        } else {
            // The file's bytes go before the document takes its copy of the text.
            QString text = TextDecoder::decode(*bytes).text;
            bytes.reset();
            if (cancelled(control, error))
                return false;
            setPlain(out, std::move(text));
        }
        return true;
    }
    if (viaConverter)
        *viaConverter = true;
    bytes.reset();
    std::optional<QString> text = converter.toPlainText(path, error, control.cancel);
    if (!text)
        return false;
    setPlain(out, std::move(*text));
    return true;
}

} // namespace zl
