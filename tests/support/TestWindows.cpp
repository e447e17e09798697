// TestWindows: both windows built with fakes, in a fresh working folder, as the program entry does.
#include "support/TestWindows.h"

#include "ui/Fonts.h"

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
    form1_ = std::make_unique<TForm1>(FormServices{&dialogs, &clock, &converter, &player});
    form1_->show();
    form2_ = form1_->createFullScreenWindow();
    form1_->RestoreSession();
    keys_ = std::make_unique<KeyDispatcher>(form1_.get());
    qApp->installEventFilter(keys_.get());
}

TestWindows::~TestWindows()
{
    qApp->removeEventFilter(keys_.get());
    keys_.reset();
    form2_.reset();
    form1_.reset();
    QDir::setCurrent(previousDir_);
}

} // namespace zl::test
