// WideningRun: the growing chunk-length cap of a widening run.
#include "controller/WideningRun.h"

#include "session/ReadingSession.h"

#include <algorithm>

namespace zl {

bool WideningPlan::valid() const
{
    return start >= kMinLength && limit <= kMaxLength && start < limit && step >= 1 &&
           every >= 1 && every <= kMaxEvery;
}

int WideningPlan::steps() const
{
    // Division rounded up, so a short last step counts: from 5 to 20 by 4 gives (15 + 3) / 4 = 4
    // steps, with caps 5, 9, 13, 17, 20.
    return (limit - start + step - 1) / step;
}

int WideningPlan::lengthAfter(int chunks) const
{
    // With the default plan 45 chunks give 45 / 20 = 2 steps, a cap of 7. The min() below trims a
    // short last step to the limit.
    const int grown = std::min(steps(), std::max(0, chunks) / every);
    return std::min(limit, start + grown * step);
}

WideningRun::WideningRun(ReadingSession& session, QObject* parent)
    : QObject(parent), session_(session), stop_([this] { session_.stop(); })
{
    connect(&session_, &ReadingSession::chunksReady, this, &WideningRun::chunksShown);
    connect(&session_, &ReadingSession::runEnded, this, &WideningRun::finish);
}

void WideningRun::begin(const WideningPlan& plan, int userLength)
{
    // Validity matters because step and every are used as divisors.
    Q_ASSERT(plan.valid());
    plan_ = plan;
    userLength_ = userLength;
    active_ = true;
    stopping_ = false;
    length_ = plan.start;
    Q_EMIT lengthChanged(length_);
}

void WideningRun::markRun(JournalRun& run) const
{
    if (!active_)
        return;
    run.kind = RunKind::Widening;
    run.chunkLength = plan_.start;
    run.chunkLengthEnd = length_;
}

void WideningRun::finish()
{
    if (!active_)
        return;
    // Cleared before the signals, so a finish() called from a receiver does nothing.
    active_ = false;
    Q_EMIT lengthChanged(userLength_);
    Q_EMIT finished();
}

void WideningRun::chunksShown()
{
    if (!active_ || stopping_)
        return;
    const int chunks = session_.runFacts().chunks;
    if (chunks >= plan_.totalChunks()) {
        // Set before the call, so chunks that still arrive before the run ends cannot ask for a
        // second stop.
        stopping_ = true; // the stop ends the run, which finishes this
        stop_();
        return;
    }
    if (const int length = plan_.lengthAfter(chunks); length != length_) {
        length_ = length;
        Q_EMIT lengthChanged(length_);
    }
}

} // namespace zl
