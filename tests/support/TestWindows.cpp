// TestWindows: both windows built with fakes, in a fresh working folder, as the program entry does.
#include "support/TestWindows.h"

#include "ui/widgets/Fonts.h"

#include <QApplication>
#include <QDir>

namespace zl::test {

TestWindows::TestWindows() : TestWindows(QString()) {}

TestWindows::TestWindows(const QString& folder) : TestWindows(folder, nullptr) {}

TestWindows::TestWindows(const QString& folder,
                         const std::function<void(TestWindows&)>& beforeStart)
    : folder_(folder.isEmpty() ? dir_.path() : folder), previousDir_(QDir::currentPath())
{
    installFontSubstitutes();
    if (beforeStart)
        beforeStart(*this);
    QDir::setCurrent(folder_);
    windows_ =
        std::make_unique<ProgramWindows>(FormServices{&dialogs, &clock, &converter, &player});
    form1_ = &windows_->form1();
    form2_ = &windows_->form2();
}

TestWindows::~TestWindows()
{
    windows_.reset();
    QDir::setCurrent(previousDir_);
}

} // namespace zl::test
