// BookControl: the guard that reports progress and stops a reading on cancel or time-out.
#include "formats/BookControl.h"

namespace zl {

namespace {

constexpr qint64 kReportEveryMs = 50;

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
        error_ = QStringLiteral("загрузка отменена");
    else if (clock_.elapsed() > control_.timeLimitMs)
        error_ = QStringLiteral("файл не удалось прочитать за %1 с: он слишком сложен или "
                                "повреждён")
                     .arg(control_.timeLimitMs / 1000);
    return !error_.isEmpty();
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
