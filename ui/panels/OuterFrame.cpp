// OuterFrame: a top-level window sized by its outer size, frame included.
#include "ui/panels/OuterFrame.h"

#include "ui/widgets/WindowPlacement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace zl {

OuterFrame::OuterFrame(QWidget& window, QSize minimumOuter)
    : QObject(&window), window_(window), minimumOuter_(minimumOuter)
{
    window_.installEventFilter(this);
}

void OuterFrame::resize(QSize outer)
{
    pendingOuter_ = outer;
    window_.resize(outer);
    fit();
}

void OuterFrame::setMaximized(bool on)
{
    maximized_ = on;
    if (on)
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
}

bool OuterFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (maximized_ && !window_.isMaximized())
            window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
        fit();
        break;
    case QEvent::WindowStateChange:
        // A window manager may drop the state of a hidden window; only a shown one tells.
        if (window_.isVisible())
            maximized_ = window_.isMaximized();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        fit();
        break;
    default:
        break;
    }
    return false;
}

void OuterFrame::fit()
{
    const QWindow* handle = window_.windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (const QSize minimum = clientSizeFor(minimumOuter_, frame); window_.minimumSize() != minimum)
        window_.setMinimumSize(minimum);
    if (!pendingOuter_.isValid())
        return;
    if (frame.isNull()) {
        // Not framed yet, or no frame at all. A size set since (by the user, or by a window
        // state) replaces the one asked for.
        if (window_.size() != pendingOuter_)
            pendingOuter_ = QSize();
        return;
    }
    const QSize outer = std::exchange(pendingOuter_, QSize());
    if (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    window_.resize(clientSizeFor(outer, frame));
}

} // namespace zl
