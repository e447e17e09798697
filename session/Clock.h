// Clock: a monotonic millisecond clock, behind an interface so tests can drive time.
#pragma once

#include <QElapsedTimer>

namespace zl {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a clock that never goes back (not the time of day).
    virtual qint64 nowMs() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock() { timer_.start(); }
    qint64 nowMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

} // namespace zl
