// TrainingMenu: the «Тренировка» menu after the program's own menus: the training journal's
// window and the recent texts.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace zl {

class Dialogs;
class JournalWindow;
class TextCommands;
class TrainingController;

class TrainingMenu : public QObject {
    Q_OBJECT
public:
    // What the menu works on; everything must outlive it.
    struct Parts {
        TrainingController& training;
        TextCommands& texts;
        Dialogs& dialogs;
        QWidget& window; // parents the journal window
        // The status strip shows words per minute: the journal starts in the same unit.
        std::function<bool()> speedInWords;
    };

    TrainingMenu(QMenuBar& bar, const Parts& parts, QObject* parent = nullptr);

    QMenu* menu() const { return menu_; }
    QAction* journalItem() const { return journalItem_; }
    QMenu* recentMenu() const { return recentMenu_; }
    // The journal window, opened or brought to the front.
    void showJournal();
    JournalWindow* journalWindow() const;

private:
    void fillRecent();

    Parts parts_;
    QMenu* menu_ = nullptr;
    QAction* journalItem_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QPointer<JournalWindow> journal_;
};

} // namespace zl
