// BookControl: how a caller steers a book reader (progress, cancel, time limit, hyphens), and
// BookGuard, the readers' side of it; the release of the memory a stopped reading leaves.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>

namespace zl {

struct BookControl {
    // Called now and then (at most every 50 ms) with the share read so far, 0 to 100, on the
    // thread that reads.
    std::function<void(int percent)> progress;
    // Set from any thread to stop the reading; it then fails with the cancel message.
    const std::atomic_bool* cancel = nullptr;
    // A hyphen at the end of a PDF line is dropped and the word joined ("Убирать переносы");
    // otherwise the two halves stay apart, as the reading engine keeps them in a plain text.
    bool removeHyphens = false;
    // Longest a reading may take; a file that needs more is reported as too slow to read.
    int timeLimitMs = 20000;
};

// Watches one reading: its progress, the cancel flag and the time limit.
class BookGuard {
public:
    explicit BookGuard(const BookControl& control);

    // Reports `done` of `total` (throttled) and tells whether the reading must stop; once it
    // says so it keeps saying so, and `error` holds the reason.
    bool stop(qint64 done, qint64 total);
    // The same without a progress figure, for loops inside a step.
    bool stop();
    bool stopped() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }
    const BookControl& control() const { return control_; }

private:
    const BookControl& control_;
    QElapsedTimer clock_;
    qint64 lastReport_ = -1;
    QString error_;
};

// Hands the memory that a refused or cancelled reading freed back to the system: such a reading
// leaves the heap full of small free blocks (paragraphs, markup), which the C library otherwise
// keeps resident.
void releaseFreedMemory();

} // namespace zl
