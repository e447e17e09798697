// FakeConverter: a document converter that answers from the test instead of running an office
// suite.
#pragma once

#include "formats/DocumentConverter.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

namespace zl::test {

class FakeConverter final : public DocumentConverter {
public:
    using DocumentConverter::toPlainText;
    // Runs on the loading thread; the test reads `converted` once the load has finished.
    std::optional<QString> toPlainText(const QString& path, QString* error,
                                       const std::atomic_bool* cancel) override
    {
        {
            QMutexLocker lock(&mutex_);
            converted << path;
        }
        // A conversion that never ends by itself, as a hung office suite: only a cancel stops it.
        while (hang && !(cancel && cancel->load()))
            QThread::msleep(2);
        if (hang) {
            if (error)
                *error = QStringLiteral("cancelled");
            return std::nullopt;
        }
        if (!answer && error)
            *error = QStringLiteral("conversion failed");
        return answer;
    }

    std::optional<QString> answer; // nothing: the conversion fails
    bool hang = false;
    QStringList converted;

private:
    QMutex mutex_;
};

} // namespace zl::test
