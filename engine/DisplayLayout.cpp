// DisplayLayout: placement of the display lines and how many of them fit.
#include "engine/DisplayLayout.h"

#include <algorithm>

namespace zl {

int lineTop(int panelHeight, int lineCount, int lineHeight, int index, int extraOffset)
{
    return (panelHeight - lineCount * lineHeight) / 2 + (index - 1) * lineHeight + extraOffset;
}

int fitLineCount(int wanted, int availableHeight, int lineHeight)
{
    if (lineHeight <= 0)
        return wanted;
    return std::clamp(availableHeight / lineHeight, 0, std::max(wanted, 0));
}

} // namespace zl
