// MarkupLimits: note marks and XML error reasons for the book readers.
#include "formats/MarkupLimits.h"

namespace zl {

bool isNoteMark(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 8)
        return false;
    if (text.size() >= 2 && ((text.front() == u'[' && text.back() == u']') ||
                             (text.front() == u'(' && text.back() == u')') ||
                             (text.front() == u'{' && text.back() == u'}')))
        text = text.sliced(1, text.size() - 2).trimmed();
    if (text.isEmpty())
        return false;
    bool digits = true;
    bool stars = true;
    for (const QChar c : text) {
        digits = digits && c.isDigit();
        stars = stars && c == u'*';
    }
    return digits || stars;
}

QString xmlErrorText(const QXmlStreamReader& reader)
{
    const QString message = reader.errorString();
    if (message.contains(QLatin1String("xpansion"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("recursive"), Qt::CaseInsensitive))
        return QStringLiteral("в разметке слишком много подстановок (сущностей)");
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("файл обрезан");
    return QStringLiteral("разметка повреждена (строка %1)").arg(reader.lineNumber());
}

} // namespace zl
