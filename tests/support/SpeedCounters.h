// SpeedCounters: fills the main window's speed counters and checks whether a reset cleared them.
#pragma once

#include "engine/ReadingEngine.h"
#include "session/ReadingSession.h"
#include "support/SessionAccess.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

namespace zl::test {

// The timers that touch the speed counters fire only when the test calls their handlers, so a
// busy machine cannot slip a tick between setting the counters and checking them. The pending
// fit measurements (which reset the counters) run now; the reading tick and the speed timer get
// an interval of a day: they stay enabled, as the program's checks expect, but never come due.
inline void holdTimerTicks(TForm1& f)
{
    if (f.TMaxLength->isActive())
        f.TMaxLengthTimer();
    if (TForm2* full = f.fullScreenWindow(); full && full->Timer1->isActive())
        full->Timer1Timer();
    constexpr int kDay = 24 * 60 * 60 * 1000;
    f.t1->setInterval(kDay);
    f.T2->setInterval(kDay);
}

// Fills the speed counters and figures with values a reset would clear.
inline void dirtySpeedCounters(TForm1& f)
{
    stateOf(f.session()).WordCount = 7;
    stateOf(f.session()).CharCount = 40;
    f.T2->Tag = 2;
    f.PnWords1->setCaption(QStringLiteral("150"));
    f.PnSigns1->setCaption(QStringLiteral("1000"));
}

inline bool speedCountersReset(TForm1& f, qint64 now)
{
    return f.T2->Tag == -6 && stateOf(f.session()).WordCount == 0 &&
           stateOf(f.session()).CharCount == 0 && f.PnWords1->caption().isEmpty() &&
           f.PnSigns1->caption().isEmpty() && f.session().countStart() == now;
}

inline bool speedCountersUntouched(TForm1& f)
{
    return f.T2->Tag == 2 && stateOf(f.session()).WordCount == 7 &&
           stateOf(f.session()).CharCount == 40 && f.PnWords1->caption() == QStringLiteral("150") &&
           f.PnSigns1->caption() == QStringLiteral("1000");
}

} // namespace zl::test
