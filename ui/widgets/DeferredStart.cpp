// DeferredStart: start-up work held back until a window has been painted.
#include "ui/widgets/DeferredStart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace zl {

namespace {

// The work is done at the latest this long after the window was shown, painted or not.
constexpr int kAtLatestMs = 1000;

} // namespace

DeferredStart::DeferredStart(QWidget& window, std::function<const QWidget*()> otherWindow,
                             std::function<void()> work)
    : QObject(&window), window_(window), otherWindow_(std::move(otherWindow)),
      work_(std::move(work))
{
    window_.installEventFilter(this);
}

void DeferredStart::runNow()
{
    if (!std::exchange(pending_, false))
        return;
    qApp->removeEventFilter(this);
    window_.removeEventFilter(this);
    work_();
}

bool DeferredStart::eventFilter(QObject* watched, QEvent* event)
{
    if (!pending_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &window_ && !shown_) {
            shown_ = true;
            qApp->installEventFilter(this);
            QTimer::singleShot(kAtLatestMs, this, &DeferredStart::runNow);
        }
        break;
    case QEvent::Paint:
        if (!paintSeen_ && (watched == &window_ || watched == otherWindow_())) {
            paintSeen_ = true;
            // After the paint, once the frame is on screen.
            QTimer::singleShot(0, this, &DeferredStart::runNow);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        runNow(); // the input goes on to its target
        break;
    default:
        break;
    }
    return false;
}

} // namespace zl
