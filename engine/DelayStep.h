// DelayStep: how far one click moves the delay spinner.
#pragma once

namespace zl {

// Step of the delay spinner at `position` milliseconds: 50 below 400, 100 up to 1000, 300 up
// to 2000, 500 above.
int delayStep(int position);

} // namespace zl
