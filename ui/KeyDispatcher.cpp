// KeyDispatcher: gives shortcut keys to the menus in the order the windows expect.
#include "ui/KeyDispatcher.h"

#include "ui/TForm1.h"
#include "ui/TForm2.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace zl {

namespace {

// Qt reports a hidden action as disabled; a hidden item keeps its key unless it was disabled.
bool takesKeys(const QAction* action)
{
    return action->isVisible() ? action->isEnabled() : !action->property("zlDisabled").toBool();
}

QAction* findIn(const QList<QAction*>& actions, const QKeySequence& key)
{
    for (QAction* action : actions) {
        if (action->isSeparator() || !takesKeys(action))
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

QMenu* popupOf(const QWidget* widget)
{
    return qobject_cast<QMenu*>(widget->property("zlPopupMenu").value<QObject*>());
}

} // namespace

KeyDispatcher::KeyDispatcher(TForm1* form1, QObject* parent) : QObject(parent), form1_(form1) {}

QAction* KeyDispatcher::findTarget(QWidget* focus, const QKeySequence& key) const
{
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (QMenu* menu = popupOf(w)) {
            if (QAction* found = findIn(menu->actions(), key))
                return found;
        }
        if (w->isWindow())
            break;
    }
    // The full-screen window has no menu of its own: both end with the main window's.
    if (QAction* found = findIn(form1_->MainMenu1->actions(), key))
        return found;
    return findIn(form1_->ActionList1, key);
}

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : !widget->isWindow())
        return false; // offer each key once, at the widget that receives it first
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    QWidget* window = widget->window();
    if (window != form1_ && window != form1_->fullScreenWindow())
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (keyEvent->key() == Qt::Key_unknown || keyEvent->key() == Qt::Key_Shift ||
        keyEvent->key() == Qt::Key_Control || keyEvent->key() == Qt::Key_Alt)
        return false;
    const QKeySequence key(
        QKeyCombination(keyEvent->modifiers() & ~Qt::KeypadModifier, Qt::Key(keyEvent->key())));
    QAction* target = findTarget(widget, key);
    if (!target)
        return false;
    target->trigger();
    return true;
}

} // namespace zl
