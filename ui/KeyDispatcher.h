// KeyDispatcher: gives shortcut keys to the menus in the order the windows expect.
#pragma once

#include <QObject>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

namespace zl {

class TForm1;

// A key is offered first to the context menu of the focused control and of each of its
// parents, then to the main menu and actions of the focused window, and last to the main
// window's. The first menu holding an enabled item with that shortcut takes the key; hidden
// items count as long as they and their menus are enabled.
class KeyDispatcher : public QObject {
    Q_OBJECT
public:
    explicit KeyDispatcher(TForm1* form1, QObject* parent = nullptr);

    // The item that takes `key` when it is pressed in `focus`, or nullptr.
    QAction* findTarget(QWidget* focus, const QKeySequence& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1* form1_;
};

} // namespace zl
