// DisplayLayout: placement of the display lines and how many of them fit.
#pragma once

namespace zl {

// Top of display line `index` (from 1) when `lineCount` lines of `lineHeight` pixels are centred
// in a panel `panelHeight` high, moved down by `extraOffset`. Negative when the block is taller
// than the panel.
int lineTop(int panelHeight, int lineCount, int lineHeight, int index, int extraOffset);

// The number of lines wanted, lowered to what fits in `availableHeight`, never below 0. A line
// height of 0 or less measures nothing and leaves `wanted` as it is.
int fitLineCount(int wanted, int availableHeight, int lineHeight);

} // namespace zl
