// FileDrop: the drag events of the window and its drop-taking controls, filtered for one file.
#include "ui/widgets/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace zl {

// Turns a drag of one local file into a call of `open_`. The constructor sets this object as event
// filter on the window and on those children that accept drops at that moment, because Qt sends a
// drag to the accepting widget under the cursor; such controls must therefore exist before this is
// constructed. eventFilter asks droppedFile about the data and, on a drop, queues the call.
// argumentFile stands apart from the events and serves the command line.
FileDrop::FileDrop(QWidget* window, std::function<void(const QString&)> open)
    : QObject(window), open_(std::move(open))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

QString FileDrop::droppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString FileDrop::argumentFile(const QStringList& arguments)
{
    if (arguments.size() != 2 || arguments[1].isEmpty())
        return {};
    const QString& argument = arguments[1];
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return argument;
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The cast holds for both events, as QDragEnterEvent derives from QDragMoveEvent.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // False passes the event on to the watched widget, so the editor still handles dragged
        // text; true keeps the event from it.
        if (droppedFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Taken as a string now, because the drag's data belongs to the event and the queued call
        // runs after it.
        const QString path = droppedFile(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        // Loading may ask questions and show messages: not inside the drop itself, which
        // would keep the file manager waiting.
        QTimer::singleShot(0, this, [this, path] { open_(path); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace zl
