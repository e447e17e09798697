// Small helpers shared by the RTF tests: parse an inline string, list blocks and runs.
#pragma once

#include "formats/RtfReader.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <memory>
#include <vector>

namespace zl::test {

inline std::unique_ptr<QTextDocument> parseRtf(QByteArrayView rtf)
{
    auto document = std::make_unique<QTextDocument>();
    if (!RtfReader::read(rtf, *document))
        return nullptr;
    return document;
}

// The text of every block, line separators (U+2028) kept as they are.
inline QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

struct Run {
    QString text;
    QTextCharFormat format;
};

// The runs of equal format of every block, in order.
inline std::vector<Run> runs(const QTextDocument& document)
{
    std::vector<Run> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            result.push_back({it.fragment().text(), it.fragment().charFormat()});
    }
    return result;
}

} // namespace zl::test
