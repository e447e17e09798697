// MenuRules: which items of the reading panel's context menu and of the view menu a person can
// see and choose, from the state of the run and the windows; without widgets.
#pragma once

namespace zl {

// What the menus depend on.
struct MenuContext {
    bool running = false;            // a run is active
    bool editorShown = false;        // the editor is shown in the main window
    bool fullScreen = false;         // the full-screen window is shown
    bool mainWindowShown = true;     // the main window is shown
    bool hideEditorAvailable = true; // "Скрыть редактор" is shown in the main menu
};

// The reading panel's context menu as it opens.
struct ReadingPopupState {
    bool startVisible = false;
    bool stopVisible = false;
    bool windowVisible = false;     // back to the main window
    bool fullScreenVisible = false;
    bool fullScreenEnabled = false;
    bool showEditorVisible = false;
    bool showEditorEnabled = false;
    bool hideEditorVisible = false;
    bool panelFontEnabled = false;
    bool panelBackgroundEnabled = false;

    bool operator==(const ReadingPopupState&) const = default;
};

// The view menu as it opens: the editor's font and colour while the editor is shown, the
// panel's font and background while it is hidden.
struct ViewMenuState {
    bool editorFontEnabled = false;
    bool editorColorEnabled = false;
    bool panelFontEnabled = false;
    bool panelBackgroundEnabled = false;

    bool operator==(const ViewMenuState&) const = default;
};

ReadingPopupState readingPopupState(const MenuContext& state);
ViewMenuState viewMenuState(const MenuContext& state);

} // namespace zl
