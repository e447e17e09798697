// ContextMenus: the context menu each control opens, and whether a hidden menu item keeps its
// shortcut key; the key dispatcher reads both.
#pragma once

class QAction;
class QMenu;
class QWidget;

namespace zl::ContextMenus {

// `widget` opens `menu` where it is right-clicked, and a key pressed in it is offered to `menu`
// first.
void attach(QWidget* widget, QMenu* menu);
// The menu attached to `widget`, or null.
QMenu* of(const QWidget* widget);

// Qt reports a hidden item as disabled; a hidden item keeps its key unless it was disabled here.
void setHiddenItemEnabled(QAction* item, bool enabled);
bool takesKeys(const QAction* item);

} // namespace zl::ContextMenus
