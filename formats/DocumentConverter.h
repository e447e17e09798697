// DocumentConverter: turns a document file of any format into plain text.
#pragma once

#include <QString>

#include <atomic>
#include <optional>

namespace zl {

class DocumentConverter {
public:
    virtual ~DocumentConverter() = default;
    // The document's text, or nothing with the reason in `error` (may be null). Setting `*cancel`
    // (may be null) from another thread stops the conversion soon; it then fails. One call at a
    // time; any thread may make it.
    virtual std::optional<QString> toPlainText(const QString& path, QString* error,
                                               const std::atomic_bool* cancel) = 0;
    std::optional<QString> toPlainText(const QString& path, QString* error)
    {
        return toPlainText(path, error, nullptr);
    }
};

} // namespace zl
