// TForm1: the reading cycle, the reading controls and the statistics.
#include "TForm1.h"

namespace zl {

void TForm1::BtStartClick() {}

void TForm1::ActBtStopExecute() {}

void TForm1::BtStopClick() {}

void TForm1::T1Timer() {}

void TForm1::MainPanelDblClick() {}

void TForm1::Edit1Change() {}

void TForm1::UpDown1Click() {}

void TForm1::Edit2Change() {}

void TForm1::Edit3Change() {}

void TForm1::Panel7DblClick() {}

void TForm1::Panel8DblClick() {}

void TForm1::Panel9DblClick() {}

void TForm1::Panel10DblClick() {}

void TForm1::ActGoToStartExecute() {}

void TForm1::MnReactOnSignsClick() {}

void TForm1::MnWithoutPauseClick() {}

void TForm1::MnShortPauseClick() {}

void TForm1::MnLongPauseClick() {}

void TForm1::MnSmartPauseClick() {}

void TForm1::MnDelMinClick() {}

void TForm1::MnReadNonStopClick() {}

void TForm1::MnReactOnFocusClick() {}

void TForm1::N22Click() {}

void TForm1::PumTumesClick() {}

void TForm1::PumPauseClick() {}

void TForm1::ApplicationEvents1Activate() {}

void TForm1::ApplicationEvents1Deactivate() {}

void TForm1::ActBeginToCountExecute() {}

void TForm1::T2Timer() {}

void TForm1::Timer1Timer() {}

void TForm1::PnWorkDblClick() {}

void TForm1::PnReadingDblClick() {}

void TForm1::MnShowTimeAndSpeedClick() {}

void TForm1::MnShowSpeedInSignsClick() {}

void TForm1::MnShowSpeedInWordsClick() {}

void TForm1::MnShowTimeOfReadingClick() {}

void TForm1::MnShowTimeOfWorkClick() {}

void TForm1::PopupMenu3Popup() {}

} // namespace zl
