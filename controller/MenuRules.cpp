// MenuRules: the menus' states from the state of the run and the windows.
#include "controller/MenuRules.h"

namespace zl {

ReadingPopupState readingPopupState(const MenuContext& state)
{
    const bool editorHidden = !state.editorShown;
    ReadingPopupState popup;
    popup.startVisible = !state.running;
    popup.stopVisible = state.running;
    popup.windowVisible = state.fullScreen;
    popup.fullScreenVisible = state.mainWindowShown;
    popup.fullScreenEnabled = editorHidden;
    popup.showEditorVisible = editorHidden;
    // Visible but disabled when the editor is hidden in full screen, since visibility follows the
    // editor alone.
    popup.showEditorEnabled = !state.fullScreen;
    popup.hideEditorVisible = state.hideEditorAvailable;
    popup.panelFontEnabled = editorHidden;
    popup.panelBackgroundEnabled = editorHidden;
    return popup;
}

ViewMenuState viewMenuState(const MenuContext& state)
{
    // Filled by position: editor font, editor colour, panel font, panel background. All four are
    // bool, so reordering the struct's fields would still compile and mix up the items.
    return {state.editorShown, state.editorShown, !state.editorShown, !state.editorShown};
}

} // namespace zl
