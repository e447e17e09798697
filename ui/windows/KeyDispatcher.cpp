// KeyDispatcher: gives shortcut keys to the menus in the order the windows expect.
#include "ui/windows/KeyDispatcher.h"

#include "ui/widgets/ContextMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace zl {

namespace {

// Searches depth first in menu order and returns the first match. An item that takes no keys is
// skipped with its whole submenu. An item that opens a submenu is only descended into, so its own
// shortcut is never compared.
QAction* findIn(const QList<QAction*>& actions, const QKeySequence& key)
{
    for (QAction* action : actions) {
        if (action->isSeparator() || !ContextMenus::takesKeys(action))
            continue;
        if (QMenu* sub = action->menu()) {
            if (QAction* found = findIn(sub->actions(), key))
                return found;
        } else if (action->shortcut() == key) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

KeyDispatcher::KeyDispatcher(QMenuBar* menuBar, QList<QAction*> actions, QObject* parent)
    : QObject(parent), menuBar_(menuBar), actions_(std::move(actions))
{
}

void KeyDispatcher::addWindow(QWidget* window)
{
    // Only extends the list that eventFilter checks; no event filter is installed here.
    windows_.append(window);
}

QAction* KeyDispatcher::findTarget(QWidget* focus, const QKeySequence& key) const
{
    // The window's own context menu is still searched, because the loop stops after looking at it.
    // A null focus goes straight to the main menu.
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (QMenu* menu = ContextMenus::of(w)) {
            if (QAction* found = findIn(menu->actions(), key))
                return found;
        }
        if (w->isWindow())
            break;
    }
    if (menuBar_) {
        if (QAction* found = findIn(menuBar_->actions(), key))
            return found;
    }
    return findIn(actions_, key);
}

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    // An ignored key event travels up to the parents and would pass this filter again at each one.
    if (focus ? widget != focus : !widget->isWindow())
        return false; // offer each key once, at the widget that receives it first
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    if (!windows_.contains(widget->window()))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (keyEvent->key() == Qt::Key_unknown || keyEvent->key() == Qt::Key_Shift ||
        keyEvent->key() == Qt::Key_Control || keyEvent->key() == Qt::Key_Alt)
        return false;
    // Without the keypad flag, Shift+Ins from the numeric keypad matches a plain "Shift+Ins"
    // shortcut.
    const QKeySequence key(
        QKeyCombination(keyEvent->modifiers() & ~Qt::KeypadModifier, Qt::Key(keyEvent->key())));
    QAction* target = findTarget(widget, key);
    if (!target)
        return false;
    target->trigger();
    // Consumes the key, so that the focused control does not act on it too, such as pasting twice
    // on Ctrl+V.
    return true;
}

} // namespace zl
