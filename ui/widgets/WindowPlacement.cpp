// WindowPlacement: fitting stored window bounds to the screens, and the client size of a framed
// window.
#include "ui/widgets/WindowPlacement.h"

#include <algorithm>

namespace zl {

namespace {

bool holds(const QRect& area, qint64 x, qint64 y)
{
    // Half-open on both axes: an area at 0 with width 1920 holds x from 0 to 1919, so adjoining
    // screens never both hold a point. The sums are made in 64 bits, since the coordinates may lie
    // far outside the int range.
    return x >= area.left() && x < qint64(area.left()) + area.width() && y >= area.top() &&
           y < qint64(area.top()) + area.height();
}

// Length cut to the area's extent, never below the minimum; place moved onto the area.
qint64 fitLength(qint64 length, int minimum, int extent)
{
    // The upper bound is raised to the minimum when the area is smaller, which keeps the bounds of
    // std::clamp in order. With minimum 400 and extent 1920, 3000 becomes 1920; with minimum 2000
    // it becomes 2000.
    return std::clamp<qint64>(length, minimum, std::max(minimum, extent));
}

qint64 fitPlace(qint64 place, qint64 length, int start, int extent)
{
    // The last start at which the whole length still fits: length 400 on an area from 0 to 1920
    // gives 1520, so a place of 1800 moves to 1520. A length beyond the extent would put this
    // before the area, so it falls back to `start`.
    const qint64 last = std::max<qint64>(start, qint64(start) + extent - length);
    return std::clamp<qint64>(place, start, last);
}

} // namespace

QRect fitToScreens(const StoredBounds& stored, const QList<QRect>& workAreas, QSize minimum,
                   QPoint fallback)
{
    const qint64 centreX = stored.left + stored.width / 2;
    const qint64 centreY = stored.top + stored.height / 2;
    // The first match wins. If the window was stored at left 2500 with width 800 and only a 1920
    // wide screen remains, its centre at 2900 lies on no area, and the fallback place is used with
    // the first area.
    const auto found = std::find_if(workAreas.begin(), workAreas.end(), [&](const QRect& area) {
        return holds(area, centreX, centreY);
    });
    const QRect area = found != workAreas.end() ? *found : workAreas.constFirst();
    const qint64 left = found != workAreas.end() ? stored.left : fallback.x();
    const qint64 top = found != workAreas.end() ? stored.top : fallback.y();

    // The sizes are fitted first because fitPlace() needs the final lengths to find the last place
    // that fits.
    const qint64 width = fitLength(stored.width, minimum.width(), area.width());
    const qint64 height = fitLength(stored.height, minimum.height(), area.height());
    return QRect(int(fitPlace(left, width, area.left(), area.width())),
                 int(fitPlace(top, height, area.top(), area.height())), int(width), int(height));
}

QSize clientSizeFor(QSize outer, QMargins frame)
{
    // Margins larger than the window give 0 and not a negative size: width 10 with 8 on each side
    // would be -6.
    return QSize(std::max(0, outer.width() - frame.left() - frame.right()),
                 std::max(0, outer.height() - frame.top() - frame.bottom()));
}

} // namespace zl
