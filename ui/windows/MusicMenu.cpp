// MusicMenu: the music menu's commands.
#include "ui/windows/MusicMenu.h"

#include "session/MusicControl.h"
#include "settings/TSettingsRec.h"
#include "ui/widgets/Dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <optional>

namespace zl {

// Passes the music menu's commands to the music control and shows the control's failure messages
// in a dialog over the window. A newly chosen file is started first, and its folder and path go
// into the settings if the start succeeds. Playing, the items' states and the restore read the
// file back from those settings.
QString MusicMenu::musicFilter()
{
    return QCoreApplication::translate(
        "MusicMenu", "Музыкальные файлы|*.avi;*.mov;*.mp?;*.wav;*.mid|Все файлы|*.*;*");
}

MusicMenu::MusicMenu(MusicControl& control, Dialogs& dialogs, QWidget& window,
                     TSettingsRec& settings, QString fallbackDir)
    : QObject(&window), control_(&control), dialogs_(dialogs),
      window_(window), settings_(settings), fallbackDir_(std::move(fallbackDir))
{
    connect(control_, &MusicControl::failed, this,
            [this](const QString& message) { dialogs_.message(&window_, message); });
}

void MusicMenu::choose()
{
    const QString folder = MusicControl::dialogFolder(settings_.MusicDir(), fallbackDir_);
    // Comes before the dialog opens; a cancelled dialog returns no file, so the settings keep
    // their old values.
    control_->endForChoice();
    if (const std::optional<QString> chosen = dialogs_.openFile(&window_, folder, musicFilter())) {
        if (control_->start(*chosen)) {
            // For /music/a.mp3 the folder saved is /music and the file saved is /music/a.mp3.
            const QFileInfo file(*chosen);
            settings_.setMusicDir(file.absolutePath());
            settings_.setMusicFile(file.absoluteFilePath());
        }
    }
}

void MusicMenu::play()
{
    control_->start(settings_.MusicFile());
}

void MusicMenu::stop()
{
    control_->turnOff();
}

void MusicMenu::updateItems(QAction* choose, QAction* play, QAction* stop) const
{
    play->setEnabled(control_->canStart(settings_.MusicFile()));
    stop->setEnabled(control_->canStop());
    choose->setEnabled(true);
}

void MusicMenu::restore()
{
    control_->restore(settings_.MusicDir(), settings_.MusicFile());
}

} // namespace zl
