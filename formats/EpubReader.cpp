// EpubReader: container, package and spine; XHTML content through QXmlStreamReader, with a
// lenient HTML scan for documents that are not well-formed.
#include "formats/EpubReader.h"

#include "formats/MarkupLimits.h"
#include "formats/ParagraphCollector.h"
#include "formats/ZipArchive.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

#include <vector>

namespace zl {

namespace {

constexpr int kCheckEveryTokens = 512;

using Attributes = std::vector<std::pair<QString, QString>>;

QStringView attributeValue(const Attributes& attributes, QStringView name)
{
    for (const auto& [key, value] : attributes) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool hasToken(QStringView list, QStringView token)
{
    for (const QStringView part : list.split(u' ', Qt::SkipEmptyParts)) {
        if (part.compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isOneOf(QStringView name, std::initializer_list<QStringView> names)
{
    for (const QStringView candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

bool isBlock(QStringView name)
{
    return isOneOf(name, {u"p",       u"div",     u"h1",         u"h2",    u"h3",     u"h4",
                          u"h5",      u"h6",      u"li",         u"dt",    u"dd",     u"blockquote",
                          u"pre",     u"br",      u"hr",         u"tr",    u"td",     u"th",
                          u"caption", u"section", u"article",    u"aside", u"header", u"footer",
                          u"nav",     u"figure",  u"figcaption", u"table", u"ul",     u"ol",
                          u"dl",      u"address", u"center",     u"main",  u"body",   u"hgroup",
                          u"details", u"summary", u"fieldset",   u"legend"});
}

bool isSkipped(QStringView name)
{
    return isOneOf(name, {u"head", u"script", u"style", u"template", u"svg", u"math", u"noscript",
                          u"object", u"iframe", u"video", u"audio", u"canvas", u"rt", u"rp",
                          u"select", u"textarea", u"button"});
}

bool isVoid(QStringView name)
{
    return isOneOf(name, {u"br", u"img", u"hr", u"meta", u"link", u"input", u"col", u"area",
                          u"base", u"wbr", u"source", u"embed", u"param", u"track"});
}

bool isHidden(const Attributes& attributes)
{
    for (const auto& [key, value] : attributes) {
        if (key.compare(u"hidden", Qt::CaseInsensitive) == 0)
            return true;
        if (key.compare(u"style", Qt::CaseInsensitive) == 0) {
            QString style = value.toLower();
            style.remove(u' ');
            if (style.contains(u"display:none") || style.contains(u"visibility:hidden"))
                return true;
        }
    }
    return false;
}

// The semantic type of an element: the epub:type attribute or the ARIA role.
QString semanticType(const Attributes& attributes)
{
    QString type;
    for (const auto& [key, value] : attributes) {
        if (key == u"epub:type" || key.endsWith(u":type") || key == u"role")
            type += u' ' + value;
    }
    return type;
}

bool isNoteContainer(const QString& type)
{
    for (const QStringView token :
         {u"footnote", u"endnote", u"rearnote", u"note", u"footnotes", u"endnotes", u"rearnotes",
          u"doc-footnote", u"doc-endnote", u"doc-endnotes"}) {
        if (hasToken(type, token))
            return true;
    }
    return false;
}

// The paragraphs and characters a book holds so far.
struct BookSize {
    qsizetype paragraphs = 0;
    qsizetype chars = 0;
};

// Turns markup events into paragraphs: the text, and the notes that follow the book.
class ContentHandler {
public:
    ContentHandler(ParagraphCollector& text, ParagraphCollector& notes, BookSize before = {})
        : text_(text), notes_(notes), before_(before)
    {
    }

    void start(QStringView name, const Attributes& attributes)
    {
        Frame frame;
        if (skipping_ > 0 || isSkipped(name) || isHidden(attributes)) {
            frame.skip = true;
            ++skipping_;
        } else if (name == u"a") {
            const QString type = semanticType(attributes);
            if (hasToken(type, u"noteref") || hasToken(type, u"doc-noteref")) {
                frame.skip = true;
                ++skipping_;
            } else if (attributeValue(attributes, u"href").contains(u'#') && !inLink_) {
                // A link to a place in a document: a note mark when its text is only that.
                frame.link = true;
                inLink_ = true;
                linkText_.clear();
            }
        } else {
            frame.block = isBlock(name);
            frame.note = isNoteContainer(semanticType(attributes));
            if (frame.note)
                ++inNote_;
            if (frame.block)
                out().breakParagraph();
        }
        frames_.push_back(frame);
    }

    void end()
    {
        if (frames_.empty())
            return;
        const Frame frame = frames_.back();
        frames_.pop_back();
        if (frame.skip) {
            --skipping_;
            return;
        }
        if (frame.link) {
            inLink_ = false;
            if (!isNoteMark(linkText_))
                out().addText(linkText_);
            linkText_.clear();
        }
        if (frame.block)
            out().breakParagraph();
        if (frame.note) {
            --inNote_;
            notes_.breakParagraph();
        }
    }

    void characters(QStringView text)
    {
        if (skipping_ > 0)
            return;
        chars_ += text.size();
        if (inLink_)
            linkText_ += text;
        else
            out().addText(text);
    }

    int depth() const { return int(frames_.size()); }
    // Why the book with this document's text so far is past its limits; empty while it is not.
    QString sizeError() const
    {
        return bookSizeError(before_.paragraphs + text_.size() + notes_.size(),
                             before_.chars + chars_);
    }

private:
    struct Frame {
        bool skip = false;
        bool block = false;
        bool note = false;
        bool link = false;
    };

    ParagraphCollector& out() { return inNote_ > 0 ? notes_ : text_; }

    ParagraphCollector& text_;
    ParagraphCollector& notes_;
    const BookSize before_;
    std::vector<Frame> frames_;
    int skipping_ = 0;
    int inNote_ = 0;
    bool inLink_ = false;
    QString linkText_;
    qsizetype chars_ = 0;
};

struct NamedEntity {
    const char16_t* name;
    char16_t value;
};

// The HTML entities that turn up in books; XHTML files use them without declaring them.
constexpr NamedEntity kEntities[] = {
    {u"nbsp", 0x00A0},   {u"shy", 0x00AD},    {u"mdash", 0x2014},  {u"ndash", 0x2013},
    {u"hellip", 0x2026}, {u"laquo", 0x00AB},  {u"raquo", 0x00BB},  {u"ldquo", 0x201C},
    {u"rdquo", 0x201D},  {u"bdquo", 0x201E},  {u"lsquo", 0x2018},  {u"rsquo", 0x2019},
    {u"sbquo", 0x201A},  {u"lsaquo", 0x2039}, {u"rsaquo", 0x203A}, {u"copy", 0x00A9},
    {u"reg", 0x00AE},    {u"trade", 0x2122},  {u"deg", 0x00B0},    {u"middot", 0x00B7},
    {u"bull", 0x2022},   {u"times", 0x00D7},  {u"divide", 0x00F7}, {u"minus", 0x2212},
    {u"plusmn", 0x00B1}, {u"sect", 0x00A7},   {u"para", 0x00B6},   {u"thinsp", 0x2009},
    {u"ensp", 0x2002},   {u"emsp", 0x2003},   {u"zwnj", 0x200C},   {u"zwj", 0x200D},
    {u"euro", 0x20AC},   {u"pound", 0x00A3},  {u"cent", 0x00A2},   {u"yen", 0x00A5},
    {u"prime", 0x2032},  {u"Prime", 0x2033},  {u"frac12", 0x00BD}, {u"frac14", 0x00BC},
    {u"frac34", 0x00BE}, {u"sup1", 0x00B9},   {u"sup2", 0x00B2},   {u"sup3", 0x00B3},
    {u"iexcl", 0x00A1},  {u"iquest", 0x00BF}, {u"acute", 0x00B4},  {u"uml", 0x00A8},
    {u"eacute", 0x00E9}, {u"egrave", 0x00E8}, {u"agrave", 0x00E0}, {u"aacute", 0x00E1},
    {u"ccedil", 0x00E7}, {u"ouml", 0x00F6},   {u"uuml", 0x00FC},   {u"auml", 0x00E4},
    {u"szlig", 0x00DF},  {u"ntilde", 0x00F1}, {u"oacute", 0x00F3}, {u"iacute", 0x00ED},
    {u"uacute", 0x00FA}, {u"ecirc", 0x00EA},  {u"ocirc", 0x00F4},  {u"acirc", 0x00E2},
    {u"icirc", 0x00EE},  {u"Eacute", 0x00C9}, {u"amp", u'&'},      {u"lt", u'<'},
    {u"gt", u'>'},       {u"quot", u'"'},     {u"apos", u'\''},
};

QString entityText(QStringView name)
{
    for (const NamedEntity& entity : kEntities) {
        if (name == QStringView(entity.name))
            return QString(QChar(entity.value));
    }
    return {};
}

class HtmlEntities final : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString& name) override
    {
        const QString text = entityText(name);
        // '&' and '<' would be read as markup again; they are declared in XML anyway.
        return text == u"&" || text == u"<" ? QString() : text;
    }
};

enum class XmlWalk { Read, NotXml, TooLarge };

// Reads well-formed XHTML; stops where the book grows past its limits.
XmlWalk walkXml(const QByteArray& bytes, ContentHandler& handler, BookGuard& guard)
{
    QXmlStreamReader xml(bytes);
    HtmlEntities entities;
    xml.setEntityResolver(&entities);
    for (int tokens = 0; !xml.atEnd(); ++tokens) {
        if (tokens % kCheckEveryTokens == 0 && guard.stop())
            return XmlWalk::Read;
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (handler.depth() >= kMaxMarkupDepth)
                return XmlWalk::NotXml;
            Attributes attributes;
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                attributes.emplace_back(attribute.qualifiedName().toString(),
                                        attribute.value().toString());
            handler.start(xml.name(), attributes);
            break;
        }
        case QXmlStreamReader::EndElement:
            handler.end();
            break;
        case QXmlStreamReader::Characters:
            handler.characters(xml.text());
            break;
        default:
            break;
        }
        if (!handler.sizeError().isEmpty())
            return XmlWalk::TooLarge;
    }
    return xml.hasError() ? XmlWalk::NotXml : XmlWalk::Read;
}

QString decodeHtml(const QByteArray& bytes)
{
    const QByteArray head = bytes.first(qMin<qsizetype>(bytes.size(), 1024)).toLower();
    QByteArray name = "utf-8";
    for (const char* key : {"encoding=", "charset="}) {
        qsizetype at = head.indexOf(key);
        if (at < 0)
            continue;
        at += qsizetype(qstrlen(key));
        while (at < head.size() && (head.at(at) == '"' || head.at(at) == '\''))
            ++at;
        qsizetype end = at;
        while (end < head.size() && (QChar::isLetterOrNumber(uchar(head.at(end))) ||
                                     head.at(end) == '-' || head.at(end) == '_'))
            ++end;
        name = head.mid(at, end - at);
        break;
    }
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

QString decodeEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const qsizetype semicolon = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        if (semicolon < 0 || semicolon - i > 12) {
            out += c;
            continue;
        }
        const QStringView name = text.sliced(i + 1, semicolon - i - 1);
        QString value;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X')
                                  ? name.sliced(2).toUInt(&ok, 16)
                                  : name.sliced(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                value = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            value = entityText(name);
        }
        if (value.isEmpty()) {
            out += c;
            continue;
        }
        out += value;
        i = semicolon;
    }
    return out;
}

// A lenient scan of HTML that is not well-formed XML: unclosed and stray tags are tolerated.
void walkHtml(const QString& html, ContentHandler& handler, BookGuard& guard)
{
    std::vector<QString> open;
    const auto closeTo = [&](qsizetype level) {
        while (qsizetype(open.size()) > level) {
            open.pop_back();
            handler.end();
        }
    };
    const qsizetype n = html.size();
    qsizetype textStart = 0;
    qsizetype i = 0;
    for (int steps = 0; i < n; ++steps) {
        if ((steps % kCheckEveryTokens == 0 && guard.stop()) || !handler.sizeError().isEmpty())
            return;
        if (html.at(i) != u'<') {
            const qsizetype next = html.indexOf(u'<', i);
            i = next < 0 ? n : next;
            continue;
        }
        const QStringView rest = QStringView(html).sliced(i);
        const bool markup = rest.startsWith(u"<!") || rest.startsWith(u"<?") ||
                            (rest.size() > 1 && (rest.at(1).isLetter() || rest.at(1) == u'/'));
        if (!markup) {
            ++i;
            continue;
        }
        if (i > textStart)
            handler.characters(decodeEntities(QStringView(html).sliced(textStart, i - textStart)));
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? n : end + 3;
        } else if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype end = html.indexOf(u"]]>", i + 9);
            const qsizetype stop = end < 0 ? n : end;
            handler.characters(QStringView(html).sliced(i + 9, stop - i - 9));
            i = end < 0 ? n : end + 3;
        } else if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype end = html.indexOf(u'>', i);
            i = end < 0 ? n : end + 1;
        } else {
            const bool closing = rest.at(1) == u'/';
            qsizetype p = i + (closing ? 2 : 1);
            const qsizetype nameStart = p;
            while (p < n && !html.at(p).isSpace() && html.at(p) != u'>' && html.at(p) != u'/')
                ++p;
            QString name = html.sliced(nameStart, p - nameStart).toLower();
            if (const qsizetype colon = name.lastIndexOf(u':'); colon >= 0)
                name = name.sliced(colon + 1);
            Attributes attributes;
            bool selfClosing = false;
            while (p < n && html.at(p) != u'>') {
                if (html.at(p).isSpace()) {
                    ++p;
                    continue;
                }
                if (html.at(p) == u'/') {
                    selfClosing = true;
                    ++p;
                    continue;
                }
                selfClosing = false;
                const qsizetype keyStart = p;
                while (p < n && !html.at(p).isSpace() && html.at(p) != u'=' && html.at(p) != u'>' &&
                       html.at(p) != u'/')
                    ++p;
                QString key = html.sliced(keyStart, p - keyStart);
                QString value;
                if (p < n && html.at(p) == u'=') {
                    ++p;
                    if (p < n && (html.at(p) == u'"' || html.at(p) == u'\'')) {
                        const QChar quote = html.at(p);
                        const qsizetype end = html.indexOf(quote, p + 1);
                        const qsizetype stop = end < 0 ? n : end;
                        value = decodeEntities(QStringView(html).sliced(p + 1, stop - p - 1));
                        p = end < 0 ? n : end + 1;
                    } else {
                        const qsizetype valueStart = p;
                        while (p < n && !html.at(p).isSpace() && html.at(p) != u'>')
                            ++p;
                        value = html.sliced(valueStart, p - valueStart);
                    }
                }
                attributes.emplace_back(std::move(key), std::move(value));
            }
            i = p < n ? p + 1 : n;
            if (closing) {
                for (qsizetype level = qsizetype(open.size()) - 1; level >= 0; --level) {
                    if (open[size_t(level)] == name) {
                        closeTo(level);
                        break;
                    }
                }
            } else {
                handler.start(name, attributes);
                if (selfClosing || isVoid(name) || open.size() >= size_t(kMaxMarkupDepth)) {
                    handler.end();
                } else if (name == u"script" || name == u"style") {
                    // Raw text up to the closing tag.
                    const qsizetype end =
                        html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                    handler.end();
                    i = end < 0 ? n : html.indexOf(u'>', end) + 1;
                    if (i <= 0)
                        i = n;
                } else {
                    open.push_back(std::move(name));
                }
            }
        }
        textStart = i;
    }
    if (n > textStart)
        handler.characters(decodeEntities(QStringView(html).sliced(textStart, n - textStart)));
    closeTo(0);
}

// The paragraphs and notes of one content document, added to `text` and `notes`, in a book
// that holds `before` already. The reason when the book grows past its limits with them.
QString readContent(const QByteArray& bytes, ParagraphCollector& text, ParagraphCollector& notes,
                    BookGuard& guard, BookSize before = {})
{
    ParagraphCollector docText;
    ParagraphCollector docNotes;
    QString sizeError;
    XmlWalk walk = XmlWalk::Read;
    {
        ContentHandler handler(docText, docNotes, before);
        walk = walkXml(bytes, handler, guard);
        sizeError = handler.sizeError();
    }
    if (walk == XmlWalk::NotXml) {
        docText.take();
        docNotes.take();
        ContentHandler handler(docText, docNotes, before);
        walkHtml(decodeHtml(bytes), handler, guard);
        sizeError = handler.sizeError();
    }
    if (!sizeError.isEmpty())
        return sizeError;
    text.addParagraphs(docText.take());
    notes.addParagraphs(docNotes.take());
    return {};
}

// A path inside the archive from `href` relative to the folder `base` ("" or ending in "/");
// empty when it leaves the archive's root or points elsewhere.
QString resolvePath(const QString& base, const QString& href)
{
    QString path = href;
    if (const qsizetype hash = path.indexOf(u'#'); hash >= 0)
        path.truncate(hash);
    if (path.isEmpty() || path.contains(u"://"))
        return {};
    path = QUrl::fromPercentEncoding(path.toUtf8());
    QStringList parts;
    const QString full = path.startsWith(u'/') ? path.sliced(1) : base + path;
    for (const QString& part : full.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts.join(u'/');
}

struct XmlElement {
    QString name;
    Attributes attributes;
};

// The elements of a small XML file (container, package, encryption) with their attributes.
std::optional<std::vector<XmlElement>> xmlElements(const QByteArray& bytes, QString* error)
{
    std::vector<XmlElement> elements;
    QXmlStreamReader xml(bytes);
    EntityExpansion entities;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            entities.measure(xml);
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > kMaxMarkupDepth || elements.size() > 1'000'000) {
            *error = QCoreApplication::translate("Formats", "разметка вложена слишком глубоко");
            return std::nullopt;
        }
        XmlElement element{xml.name().toString(), {}};
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            element.attributes.emplace_back(attribute.name().toString(),
                                            attribute.value().toString());
        elements.push_back(std::move(element));
    }
    if (xml.hasError()) {
        *error = xmlErrorText(xml, entities);
        return std::nullopt;
    }
    return elements;
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.first(slash + 1);
}

// Content paths encrypted with anything but font obfuscation.
QSet<QString> encryptedPaths(ZipArchive& archive)
{
    QSet<QString> paths;
    const QString name = archive.findCaseInsensitive(QStringLiteral("META-INF/encryption.xml"));
    if (name.isEmpty())
        return paths;
    QString ignored;
    const std::optional<QByteArray> bytes = archive.read(name, &ignored);
    if (!bytes)
        return paths;
    const std::optional<std::vector<XmlElement>> elements = xmlElements(*bytes, &ignored);
    if (!elements)
        return paths;
    bool fontOnly = false;
    for (const XmlElement& element : *elements) {
        if (element.name == u"EncryptedData") {
            fontOnly = false;
        } else if (element.name == u"EncryptionMethod") {
            const QStringView algorithm = attributeValue(element.attributes, u"Algorithm");
            fontOnly = algorithm == u"http://www.idpf.org/2008/embedding" ||
                       algorithm == u"http://ns.adobe.com/pdf/enc#RC";
        } else if (element.name == u"CipherReference" && !fontOnly) {
            paths.insert(
                resolvePath(QString(), attributeValue(element.attributes, u"URI").toString()));
        }
    }
    return paths;
}

} // namespace

bool EpubReader::looksLikeEpub(ZipArchive& archive)
{
    if (!archive.findCaseInsensitive(QStringLiteral("META-INF/container.xml")).isEmpty())
        return true;
    if (!archive.contains(QStringLiteral("mimetype")))
        return false;
    const std::optional<QByteArray> type = archive.readHead(QStringLiteral("mimetype"), 64);
    return type && type->trimmed() == "application/epub+zip";
}

QStringList EpubReader::readDocument(const QByteArray& bytes)
{
    const BookControl control;
    BookGuard guard(control);
    ParagraphCollector text;
    ParagraphCollector notes;
    readContent(bytes, text, notes, guard);
    return text.take() + notes.take();
}

std::optional<QStringList> EpubReader::read(const QByteArray& bytes, const BookControl& control,
                                            QString* error)
{
    QString reason;
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, &reason);
    if (!archive) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    return read(*archive, control, error);
}

std::optional<QStringList> EpubReader::read(ZipArchive& archive, const BookControl& control,
                                            QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<QStringList> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    BookGuard guard(control);
    QString reason;

    // The package document: named by the container, or the only one in the archive.
    QString packagePath;
    const QString container = archive.findCaseInsensitive(QStringLiteral("META-INF/container.xml"));
    if (!container.isEmpty()) {
        const std::optional<QByteArray> bytes = archive.read(container, &reason);
        if (!bytes)
            return fail(reason);
        const auto elements = xmlElements(*bytes, &reason);
        if (!elements)
            return fail(QCoreApplication::translate(
                            "Formats", "описание книги EPUB (container.xml) повреждено: %1")
                            .arg(reason));
        for (const XmlElement& element : *elements) {
            if (element.name == u"rootfile") {
                packagePath = resolvePath(
                    QString(), attributeValue(element.attributes, u"full-path").toString());
                if (!packagePath.isEmpty())
                    break;
            }
        }
    }
    if (packagePath.isEmpty() || !archive.contains(packagePath)) {
        QStringList packages;
        for (const QString& name : archive.names()) {
            if (name.endsWith(QLatin1String(".opf"), Qt::CaseInsensitive))
                packages << name;
        }
        if (packages.size() != 1)
            return fail(
                QCoreApplication::translate("Formats", "в книге EPUB нет описания содержимого"));
        packagePath = packages.front();
    }

    const std::optional<QByteArray> package = archive.read(packagePath, &reason);
    if (!package)
        return fail(reason);
    const auto elements = xmlElements(*package, &reason);
    if (!elements)
        return fail(
            QCoreApplication::translate("Formats", "описание содержимого книги EPUB повреждено: %1")
                .arg(reason));
    const QString base = folderOf(packagePath);
    QHash<QString, QString> manifest;
    struct SpineItem {
        QString path;
        bool linear;
    };
    std::vector<SpineItem> spine;
    for (const XmlElement& element : *elements) {
        if (element.name == u"item") {
            manifest.insert(
                attributeValue(element.attributes, u"id").toString(),
                resolvePath(base, attributeValue(element.attributes, u"href").toString()));
        } else if (element.name == u"itemref") {
            const QString path =
                manifest.value(attributeValue(element.attributes, u"idref").toString());
            if (!path.isEmpty())
                spine.push_back({path, attributeValue(element.attributes, u"linear") != u"no"});
        }
    }
    if (spine.empty())
        return fail(QCoreApplication::translate("Formats", "в книге EPUB нет списка глав"));

    const QSet<QString> encrypted = encryptedPaths(archive);
    const bool rights =
        !archive.findCaseInsensitive(QStringLiteral("META-INF/rights.xml")).isEmpty();
    for (const SpineItem& item : spine) {
        if (encrypted.contains(item.path) || (rights && !encrypted.isEmpty()))
            return fail(QCoreApplication::translate(
                "Formats", "книга EPUB защищена от копирования (DRM), её текст "
                           "зашифрован"));
    }

    ParagraphCollector text;
    ParagraphCollector later;
    qsizetype done = 0;
    for (const SpineItem& item : spine) {
        if (guard.stop(done++, qsizetype(spine.size())))
            return fail(guard.error());
        // Names written on a system that ignores case may differ from the archive's in case.
        const QString name = archive.findCaseInsensitive(item.path);
        if (name.isEmpty())
            continue;
        const std::optional<QByteArray> bytes = archive.read(name, &reason);
        if (!bytes)
            return fail(reason);
        const BookSize before{text.size() + later.size(), text.chars() + later.chars()};
        QString sizeError;
        if (item.linear) {
            sizeError = readContent(*bytes, text, later, guard, before);
        } else {
            ParagraphCollector laterNotes;
            sizeError = readContent(*bytes, later, laterNotes, guard, before);
            later.addParagraphs(laterNotes.take());
        }
        if (!sizeError.isEmpty())
            return fail(sizeError);
    }
    if (guard.stopped())
        return fail(guard.error());
    QStringList paragraphs = text.take() + later.take();
    if (paragraphs.isEmpty())
        return fail(QCoreApplication::translate("Formats", "в книге нет текста"));
    return paragraphs;
}

} // namespace zl
