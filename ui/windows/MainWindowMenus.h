// MainWindowMenus: the main window's menus, popup menus, action list and timers as tables, one
// row per item, and the loops that build them under their names.
#pragma once

namespace zl {

class TForm1;

// Each item becomes the member of `form` its row names, with its caption, shortcut, check
// mark and visibility, and runs its handler.
void createMainWindowActions(TForm1& form);
void createMainWindowMenus(TForm1& form);
void createMainWindowTimers(TForm1& form);

} // namespace zl
