// TestWindows: both windows built with fakes, in a fresh working folder, as the program entry does.
#pragma once

#include "session/ReadingSession.h"
#include "support/FakeClock.h"
#include "support/FakeConverter.h"
#include "support/FakeMusicPlayer.h"
#include "support/ScriptedDialogs.h"
#include "ui/widgets/TTimer.h"
#include "ui/windows/KeyDispatcher.h"
#include "ui/windows/ProgramWindows.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zl::test {

class TestWindows {
public:
    // Creates and shows the main window, then creates the full-screen window and restores the
    // session, in a fresh folder or in `folder` (to start again where an earlier run ended).
    TestWindows();
    explicit TestWindows(const QString& folder);
    // `beforeStart` runs before the windows are made: to queue answers for dialogs that the
    // start-up opens.
    TestWindows(const QString& folder, const std::function<void(TestWindows&)>& beforeStart);
    ~TestWindows();

    TForm1& form1() { return *form1_; }
    TForm2& form2() { return *form2_; }
    // Runs the fit measurements the windows' timers hold pending, as their ticks would, so a
    // test goes on from a quiet state; true when neither timer is left armed.
    bool settleMeasurements()
    {
        for (int round = 0; round < 3; ++round) { // one window's measurement may arm the other's
            if (form1_->TMaxLength->isActive())
                form1_->TMaxLengthTimer();
            if (form2_->Timer1->isActive())
                form2_->Timer1Timer();
        }
        return !form1_->TMaxLength->isActive() && !form2_->Timer1->isActive();
    }
    KeyDispatcher& keys() { return windows_->keys(); }
    QString workDir() const { return folder_; }

    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeConverter converter;
    FakeMusicPlayer player;

private:
    QTemporaryDir dir_;
    QString folder_;
    QString previousDir_;
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* form1_ = nullptr;
    TForm2* form2_ = nullptr;
};

} // namespace zl::test
