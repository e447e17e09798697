// DeferredStart: start-up work held back until a window has been painted, and done earlier
// when the user or the program needs its result first.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zl {

// Watches the whole application from the window's first show on, so that it sees input before
// any handler installed earlier: a key, a click, the wheel, a touch, a context menu or a drop
// runs the work first, and the input goes on to its target. The first paint of the window or
// of `otherWindow` has it run right after that paint; a window never painted (a minimized
// start) has it run a second after its show.
class DeferredStart : public QObject {
public:
    DeferredStart(QWidget& window, std::function<const QWidget*()> otherWindow,
                  std::function<void()> work);

    bool pending() const { return pending_; }
    // Does the work now if it has not been done; once done, nothing.
    void runNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<const QWidget*()> otherWindow_;
    std::function<void()> work_;
    bool pending_ = true;
    bool shown_ = false;
    bool paintSeen_ = false;
};

} // namespace zl
