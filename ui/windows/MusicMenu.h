// MusicMenu: the music menu's commands: the choice of a music file in a dialog, playing and
// stopping, the items' states, the restore of the last session's music; the rules are the
// music control's.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace zl {

class Dialogs;
class MusicControl;
class TSettingsRec;

class MusicMenu : public QObject {
public:
    static QString musicFilter();

    // `settings` keeps the music folder and file; `window` parents the dialogs and messages;
    // `fallbackDir` is where the dialog opens before a music folder is known. All must outlive
    // the menu.
    MusicMenu(MusicControl& control, Dialogs& dialogs, QWidget& window, TSettingsRec& settings,
              QString fallbackDir);

    MusicControl& control() const { return *control_; }

    // Asks for a music file, with the reading paused, and plays it in a loop.
    void choose();
    void play();
    void stop();
    // Playing needs a file and no music; stopping needs music; choosing is always possible.
    void updateItems(QAction* choose, QAction* play, QAction* stop) const;
    // Plays the last session's music again.
    void restore();

private:
    MusicControl* control_;
    Dialogs& dialogs_;
    QWidget& window_;
    TSettingsRec& settings_;
    QString fallbackDir_;
};

} // namespace zl
