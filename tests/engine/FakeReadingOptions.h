// FakeReadingOptions: reading options as plain fields, at their defaults unless set.
#pragma once

#include "engine/ReadingOptions.h"

#include <QMetaType>

namespace zl {

// Returns public fields through the virtual getters of ReadingOptions, so a test can change an
// option in the middle of a run and the next getter call sees it.
struct FakeReadingOptions : ReadingOptions {
    enum class Pause { None, Short, Long, Smart };

    void setPause(Pause pause)
    {
        // All three flags are written, so at most one is on afterwards, and None also clears the
        // smart pause that is on by default.
        shortOn = pause == Pause::Short;
        longOn = pause == Pause::Long;
        smartOn = pause == Pause::Smart;
    }

    bool readNonStop() const override { return nonStop; }
    bool delMin() const override { return joinHyphens; }
    bool reactOnSigns() const override { return signs; }
    bool shortPause() const override { return shortOn; }
    bool longPause() const override { return longOn; }
    bool smartPause() const override { return smartOn; }
    int chunkLength() const override { return length; }

    bool nonStop = false;
    bool joinHyphens = false;
    bool signs = true;
    bool shortOn = false;
    bool longOn = false;
    bool smartOn = true;
    int length = 10;
};

} // namespace zl

Q_DECLARE_METATYPE(zl::FakeReadingOptions::Pause)
