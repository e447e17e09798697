// SessionAccess: lets a test put the reading session's stream into a state it wants to start
// from, where driving the session there would take the test off its point.
#pragma once

#include "session/ReadingSession.h"

namespace zl {

class ReadingSessionTestAccess {
public:
    static ReadingState& state(ReadingSession& session) { return session.engine_.state(); }
};

namespace test {

inline ReadingState& stateOf(ReadingSession& session)
{
    return ReadingSessionTestAccess::state(session);
}

} // namespace test
} // namespace zl
