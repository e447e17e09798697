// WindowPlacement: fitting stored window bounds to the screens, and the client size of a framed
// window.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zl {

// A window's outer bounds as the settings file holds them: any 32-bit values.
struct StoredBounds {
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
};

// The bounds a window can take. The screen is the one whose working area holds the stored
// centre; when none does, the first one, with the window at `fallback`. The size is cut to that
// working area (but not below `minimum`) and the window moved so that it lies on the area.
// `workAreas` must not be empty.
QRect fitToScreens(const StoredBounds& stored, const QList<QRect>& workAreas, QSize minimum,
                   QPoint fallback);

// The client size that gives a window with these frame margins the outer size `outer`.
QSize clientSizeFor(QSize outer, QMargins frame);

} // namespace zl
