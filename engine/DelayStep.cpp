// DelayStep: how far one click moves the delay spinner.
#include "engine/DelayStep.h"

namespace zl {

int delayStep(int position)
{
    int step = position < 400 ? 50 : 100;
    if (position > 1000)
        step = 300;
    if (position > 2000)
        step = 500;
    return step;
}

} // namespace zl
