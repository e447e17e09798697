// RealWindows: both windows as the program entry makes them, with the real music player and
// scripted dialogs, in a given working folder.
#pragma once

#include "audio/LoopPlayer.h"
#include "support/FakeClock.h"
#include "support/FakeConverter.h"
#include "support/ScriptedDialogs.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

#include <QDir>

#include <memory>

namespace zl::test {

struct RealWindows {
    explicit RealWindows(const QString& folder) : previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
        FormServices services;
        services.dialogs = &dialogs;
        services.clock = &clock;
        services.converter = &converter;
        services.player = &player;
        form1 = std::make_unique<TForm1>(services);
        form1->show();
        form2 = form1->createFullScreenWindow();
        form1->RestoreSession();
    }
    ~RealWindows()
    {
        form2.reset();
        form1.reset();
        QDir::setCurrent(previous);
    }
    QString previous;
    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeConverter converter;
    LoopPlayer player;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

} // namespace zl::test
