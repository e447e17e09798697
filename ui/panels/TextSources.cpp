// TextSources: the rules of the editor's text sources.
#include "ui/panels/TextSources.h"

#include "settings/SafeSave.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace zl {

QString TextSources::dialogFolder(const QString& textDir, const QString& fallbackDir)
{
    if (!textDir.isEmpty() && QDir(textDir).exists())
        return textDir;
    if (QDir(fallbackDir).exists())
        return fallbackDir;
    return {};
}

// Loading a huge file takes minutes and gigabytes; it happens only when the user says so.
std::optional<QString> TextSources::largeFileQuestion(const QString& path)
{
    const QFileInfo file(path);
    if (file.size() <= LargeTextSize)
        return std::nullopt;
    return QCoreApplication::translate("TextSources",
                                       "Файл «%1» занимает %2 МБ. Загрузка такого большого "
                                       "текста займёт много времени и памяти; её можно будет "
                                       "отменить. Загрузить его?")
        .arg(file.fileName())
        .arg(file.size() / (1024 * 1024));
}

FileLoadJob::Request TextSources::loadRequest(const QString& path, DocumentConverter* converter,
                                              bool removeHyphens)
{
    FileLoadJob::Request request;
    request.path = path;
    request.converter = converter;
    request.removeHyphens = removeHyphens;
    return request;
}

QStringList TextSources::linesAsShown(const QTextDocument& document, bool wrapped)
{
    QStringList lines;
    if (document.isEmpty())
        return lines;
    // The editor lays out a long text in steps while idle; finish it so every paragraph has
    // its screen lines.
    if (wrapped)
        document.documentLayout()->blockBoundingRect(document.lastBlock());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        // A forced line break inside a paragraph ends a line as well.
        if (!wrapped || !layout || layout->lineCount() <= 1) {
            lines << text.split(QChar::LineSeparator);
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString shown = text.mid(line.textStart(), line.textLength());
            if (shown.endsWith(QChar::LineSeparator))
                shown.chop(1);
            lines << shown;
        }
    }
    return lines;
}

bool TextSources::saveLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return saveFileSafely(path, bytes);
}

bool TextSources::clipboardOffersText(const QString& clipboardText)
{
    return !std::all_of(clipboardText.cbegin(), clipboardText.cend(),
                        [](QChar c) { return c.unicode() <= 32; });
}

} // namespace zl
