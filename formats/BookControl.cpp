// BookControl: the guard that reports progress and stops a reading on cancel or time-out, and the
// release of the memory a stopped reading leaves.
#include "formats/BookControl.h"

#include <QCoreApplication>

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zl {

namespace {

constexpr qint64 kReportEveryMs = 50;
// Above the fast bins' sizes, below the size glibc takes straight from the system.
constexpr size_t kLargeBlockBytes = 96 * 1024;

} // namespace

BookGuard::BookGuard(const BookControl& control) : control_(control)
{
    clock_.start();
}

bool BookGuard::stop()
{
    if (!error_.isEmpty())
        return true;
    if (control_.cancel && control_.cancel->load(std::memory_order_relaxed))
        error_ = QCoreApplication::translate("Formats", "загрузка отменена");
    else if (clock_.elapsed() > control_.timeLimitMs)
        error_ = QCoreApplication::translate(
                     "Formats", "файл не удалось прочитать за %1 с: он слишком сложен или "
                                "повреждён")
                     .arg(control_.timeLimitMs / 1000);
    return !error_.isEmpty();
}

void releaseFreedMemory()
{
#ifdef __GLIBC__
    // malloc_trim gives back the free pages inside every heap but not the free end of a thread's
    // own heap, where the small blocks of a reading on a worker thread end up once merged; that
    // end goes when a block too large for the fast bins is freed on the thread. The pointer is
    // volatile so that the pair is not optimised away.
    void* volatile block = std::malloc(kLargeBlockBytes);
    std::free(block);
    malloc_trim(0);
#endif
}

bool BookGuard::stop(qint64 done, qint64 total)
{
    if (stop())
        return true;
    if (control_.progress) {
        const qint64 now = clock_.elapsed();
        if (lastReport_ < 0 || now - lastReport_ >= kReportEveryMs) {
            lastReport_ = now;
            control_.progress(total > 0 ? int(qBound(qint64(0), done * 100 / total, qint64(100)))
                                        : 0);
        }
    }
    return stop();
}

} // namespace zl
