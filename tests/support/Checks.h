// Checks: small helpers the window tests share to state what they expect.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <initializer_list>

namespace zl::test {

// Object names (or any Latin-1 words) as a list, for data tables.
inline QStringList names(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromLatin1(item);
    return out;
}

// Empty when every character of `doc` has the family, pixel size, slant and weight of `font`
// and the colour `color`; otherwise where and what differs.
inline QString fontMismatch(const QTextDocument& doc, const QFont& font, const QColor& color)
{
    const int end = doc.characterCount() - 1; // the last is the document's closing separator
    for (int pos = 1; pos <= end; ++pos) {
        QTextCursor at(const_cast<QTextDocument*>(&doc));
        at.setPosition(pos);
        const QTextCharFormat format = at.charFormat();
        const QFont got = format.font();
        if (got.family() != font.family() || got.pixelSize() != font.pixelSize() ||
            got.italic() != font.italic() || got.bold() != font.bold() ||
            format.foreground().color() != color)
            return QStringLiteral("at %1: %2 %3px%4%5 %6").arg(pos).arg(got.family())
                .arg(got.pixelSize())
                .arg(got.italic() ? QStringLiteral(" italic") : QString())
                .arg(got.bold() ? QStringLiteral(" bold") : QString())
                .arg(format.foreground().color().name());
    }
    return {};
}

} // namespace zl::test
