// KeyDispatcher: gives shortcut keys to the menus in the order the windows expect.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QWidget;

namespace zl {

// A key pressed in one of the dispatcher's windows is offered first to the context menu
// (ContextMenus) of the focused control and of each of its parents, then to the main menu, and
// last to the window's actions. The first menu holding an enabled item with that shortcut takes
// the key; hidden items count as long as they and their menus are enabled.
class KeyDispatcher : public QObject {
    Q_OBJECT
public:
    // `menuBar` and `actions` are the main window's; the full-screen window has none of its own.
    KeyDispatcher(QMenuBar* menuBar, QList<QAction*> actions, QObject* parent = nullptr);

    // Keys pressed in `window` are dispatched from now on.
    void addWindow(QWidget* window);

    // The item that takes `key` when it is pressed in `focus`, or nullptr.
    QAction* findTarget(QWidget* focus, const QKeySequence& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMenuBar> menuBar_;
    QList<QAction*> actions_;
    QList<QPointer<QWidget>> windows_;
};

} // namespace zl
