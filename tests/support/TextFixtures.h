// TextFixtures: small texts and file reads the window tests share.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace zl::test {

// `count` lines "строка<i> слово", one a paragraph.
inline QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("строка%1 слово").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// `count` distinct lowercase words without punctuation: stem000 stem001 ...
inline QString wordRun(const QString& stem, int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("%1%2").arg(stem).arg(i, 3, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' '));
}

// `count` lines of `wordsPerLine` words; the words of line i start with "р<i>с".
inline QStringList wordLines(int count, int wordsPerLine)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << wordRun(QStringLiteral("р%1с").arg(i, 3, 10, QLatin1Char('0')), wordsPerLine);
    return lines;
}

// The whole file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zl::test
