// LanguageMenu: the «Язык интерфейса» submenu: the system's language, Russian or English, kept
// in "Trainer.ini" for the next start.
#pragma once

#include "ui/widgets/InterfaceLanguage.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace zl {

class Dialogs;

class LanguageMenu : public QObject {
    Q_OBJECT
public:
    // Adds the submenu to the end of `parent`, after a separator, and keeps it last there
    // whatever is added later; the choice is kept in `stateFolder`. `window` parents the
    // message; everything must outlive the menu.
    LanguageMenu(QMenu& parent, const QString& stateFolder, Dialogs& dialogs, QWidget& window,
                 QObject* owner = nullptr);

    QMenu* menu() const { return menu_; }
    QAction* item(LanguageChoice choice) const;

private:
    void choose(LanguageChoice choice);
    void keepLast();

    QString stateFolder_;
    Dialogs& dialogs_;
    QWidget& window_;
    QMenu& parent_;
    QAction* separator_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* items_[3] = {};
};

} // namespace zl
