// TForm1: display lines, their layout, the fit measurement and the full-screen switch.
#include "TForm1.h"

namespace zl {

void TForm1::FormResize() {}

void TForm1::TMaxLengthTimer() {}

void TForm1::actmaxlength1Execute() {}

void TForm1::ActMaxLength2Execute() {}

void TForm1::ActCheckLinesExecute() {}

void TForm1::N13Click() {}

void TForm1::N14Click() {}

void TForm1::MnFulScreenClick() {}

void TForm1::ClearDisplayLines() {}

void TForm1::LayoutMainLines() {}

} // namespace zl
