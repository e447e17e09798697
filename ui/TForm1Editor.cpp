// TForm1: the editor, its reading-position sync and the text sources.
#include "TForm1.h"

namespace zl {

void TForm1::MnShowEditClick() {}

void TForm1::ActHideEditExecute() {}

void TForm1::ActLocateSelStartExecute() {}

void TForm1::RichEdit1SelectionChange() {}

void TForm1::TEditOnTimer() {}

void TForm1::ActSetFontExecute() {}

void TForm1::MnEditFontClick() {}

void TForm1::MnEditColorClick() {}

void TForm1::N24Click() {}

void TForm1::PumCopyClick() {}

void TForm1::PumCutClick() {}

void TForm1::PumPasteClick() {}

void TForm1::PopupMenu2Popup() {}

void TForm1::MnLoadFromFileClick() {}

void TForm1::MnLoadFromBufferClick() {}

void TForm1::MnClearEditClick() {}

void TForm1::MnSaveEditClick() {}

void TForm1::N1Click() {}

void TForm1::PumFileClick() {}

} // namespace zl
