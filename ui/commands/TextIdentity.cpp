// TextIdentity: the editor's text as the training journal names it.
#include "ui/commands/TextIdentity.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace zl {

namespace {

constexpr int kSampleChars = 64 * 1024;
constexpr int kFirstWordsChars = 200;

QString charactersOf(QTextDocument& document, int from, int to)
{
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

} // namespace

TextIdentity textIdentityOf(QTextDocument& document, const QString& path)
{
    // Only the ends are copied, also from a text that is one long paragraph.
    const int count = document.characterCount() - 1; // without the closing paragraph mark
    const QString head = charactersOf(document, 0, std::min(count, kSampleChars));
    const QString tail = charactersOf(document, std::max(0, count - kSampleChars), count);
    const QString sample = QString::number(count) + u'\n' + head + u'\n' + tail;
    QString firstWords = head.left(kFirstWordsChars);
    firstWords.replace(QChar::ParagraphSeparator, u' ');
    return {path, firstWords, textFingerprint(sample)};
}

} // namespace zl
