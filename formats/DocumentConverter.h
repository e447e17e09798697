// DocumentConverter: turns a document file of any format into plain text.
#pragma once

#include <QString>

#include <optional>

namespace zl {

class DocumentConverter {
public:
    virtual ~DocumentConverter() = default;
    // The document's text, or nothing with the reason in `error` (may be null).
    virtual std::optional<QString> toPlainText(const QString& path, QString* error) = 0;
};

} // namespace zl
