// waitForLoad: lets a file load that the main window runs off the GUI thread come to its end.
#pragma once

#include "ui/windows/TForm1.h"

#include <QSignalSpy>

namespace zl::test {

// True once no load is under way (at once when none was); false after `timeoutMs` without end.
inline bool waitForLoad(TForm1& form, int timeoutMs = 30000)
{
    if (!form.isLoading())
        return true;
    QSignalSpy finished(&form, &TForm1::loadFinished);
    return finished.wait(timeoutMs) || !form.isLoading();
}

} // namespace zl::test
