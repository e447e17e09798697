// FakeConverter: a document converter that answers from the test instead of running an office
// suite.
#pragma once

#include "DocumentConverter.h"

#include <QStringList>

namespace zl::test {

class FakeConverter final : public DocumentConverter {
public:
    std::optional<QString> toPlainText(const QString& path, QString* error) override
    {
        converted << path;
        if (!answer && error)
            *error = QStringLiteral("conversion failed");
        return answer;
    }

    std::optional<QString> answer; // nothing: the conversion fails
    QStringList converted;
};

} // namespace zl::test
