// MainWindowControls: the main window's widgets, built at their places with their names, looks
// and ranges, as a form designer would; the window wires them.
#pragma once

namespace zl {

class ReadingPanel;
class StatusStrip;
class TForm1;

struct MainWindowControls {
    ReadingPanel* readingPanel;
    StatusStrip* statusStrip;
};

// Builds the client area of `form`: the reading panel with its buttons, spinners and editor,
// and the status strip below it; each widget becomes the member of `form` that its name says.
MainWindowControls createMainWindowControls(TForm1& form);

} // namespace zl
