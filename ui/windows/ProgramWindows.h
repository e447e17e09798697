// ProgramWindows: the program's windows as one: the main window, the key dispatcher that gives
// both windows the main window's shortcut keys, and the full-screen window, with the last
// session restored. The program entry, the tests and the benchmarks build them this one way.
#pragma once

#include "ui/windows/TForm1.h"

#include <memory>

namespace zl {

class KeyDispatcher;
class TForm2;

class ProgramWindows {
public:
    // The services must outlive the windows. The dispatcher is installed before the main window
    // shows, so that the window's watch for early input sees each key before it acts.
    explicit ProgramWindows(const FormServices& services, const FormFolders& folders = {},
                            const FormStart& start = {});
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1& form1() const { return *form1_; }
    TForm2& form2() const { return *form2_; }
    KeyDispatcher& keys() const { return *keys_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<KeyDispatcher> keys_;
    std::unique_ptr<TForm2> form2_;
};

} // namespace zl
