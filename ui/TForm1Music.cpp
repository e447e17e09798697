// TForm1: background music: the music dialog and the menu states; the rules are the music
// control's.
#include "session/MusicControl.h"
#include "ui/TForm1.h"
#include "ui/TTimer.h"

#include <QAction>
#include <QFileInfo>

namespace zl {

const QString TForm1::MusicFailedMessage = MusicControl::failedMessage();

void TForm1::AttachMusicPlayer()
{
    MediaPlayer1 = services_.player;
    music_ = new MusicControl(MediaPlayer1, this);
    connect(music_, &MusicControl::failed, this,
            [this](const QString& message) { services_.dialogs->message(this, message); });
}

void TForm1::N34Click()
{
    SuspendReading();
    const QString folder = MusicControl::dialogFolder(Settings.MusicDir(), OpenDir);
    music_->endForChoice();
    if (const std::optional<QString> chosen =
            services_.dialogs->openFile(this, folder, MusicFilter)) {
        if (music_->start(*chosen)) {
            const QFileInfo file(*chosen);
            Settings.setMusicDir(file.absolutePath());
            Settings.setMusicFile(file.absoluteFilePath());
        }
    }
    ResumeReading();
}

void TForm1::N35Click()
{
    music_->start(Settings.MusicFile());
}

void TForm1::N36Click()
{
    music_->turnOff();
}

void TForm1::UpdateMusicMenu(QAction* choose, QAction* play, QAction* stop)
{
    play->setEnabled(music_->canStart(Settings.MusicFile()));
    stop->setEnabled(music_->canStop());
    choose->setEnabled(true);
}

// The control hears the player's notices itself; this runs the same rule.
void TForm1::MediaPlayer1Notify()
{
    music_->playerFinished();
}

// Restores the music of the last session, once.
void TForm1::TMusicOnTimer()
{
    TMusicOn->setEnabled(false);
    music_->restore(Settings.MusicDir(), Settings.MusicFile());
}

} // namespace zl
