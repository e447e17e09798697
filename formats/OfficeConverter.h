// OfficeConverter: converts documents to plain text with a headless LibreOffice.
#pragma once

#include "formats/DocumentConverter.h"

#include <chrono>

namespace zl {

class OfficeConverter final : public DocumentConverter {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{60'000};

    // Uses `soffice` or `libreoffice` from PATH.
    OfficeConverter();
    // Runs `program` (same command line as soffice); for tests and unusual installs.
    explicit OfficeConverter(QString program, std::chrono::milliseconds timeout = kDefaultTimeout);

    // The program that will be run; empty when none was found.
    QString program() const { return program_; }

    // Each call runs its own LibreOffice in a fresh private folder with its own profile and its
    // own temporary folder (TMPDIR), all removed afterwards. A run over the timeout, or
    // cancelled, is killed with all its children.
    using DocumentConverter::toPlainText;
    std::optional<QString> toPlainText(const QString& path, QString* error,
                                       const std::atomic_bool* cancel) override;

private:
    QString program_;
    std::chrono::milliseconds timeout_;
};

} // namespace zl
