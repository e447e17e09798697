// FakeClock: a clock the test moves by hand.
#pragma once

#include "session/Clock.h"

namespace zl::test {

class FakeClock final : public Clock {
public:
    qint64 nowMs() const override { return now; }
    void advance(qint64 ms) { now += ms; }
    qint64 now = 1'000'000;
};

} // namespace zl::test
