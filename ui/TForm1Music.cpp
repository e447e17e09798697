// TForm1: background music: choosing a file, starting and stopping it, its menu states, the
// endless loop and the start-up restore.
#include "audio/MusicPlayer.h"
#include "ui/TForm1.h"
#include "ui/TTimer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace zl {

const QString TForm1::MusicFailedMessage =
    QStringLiteral("Не удалось открыть файл. Возможно расширение его имени не соответствует "
                   "формату, в котором он сохранен.");

void TForm1::AttachMusicPlayer()
{
    MediaPlayer1 = services_.player;
    if (MediaPlayer1)
        connect(MediaPlayer1, &MusicPlayer::notify, this, &TForm1::MediaPlayer1Notify);
}

bool TForm1::OpenAndPlayMusic(const QString& fileName)
{
    return MediaPlayer1 && MediaPlayer1->open(fileName) && MediaPlayer1->play();
}

// Closing follows only a successful stop: a player that stops nothing was not open.
void TForm1::StopMusic()
{
    if (MediaPlayer1 && MediaPlayer1->stop())
        MediaPlayer1->close();
}

void TForm1::N34Click()
{
    SuspendReading();
    const QString musicDir = Settings.MusicDir();
    QString folder;
    if (!musicDir.isEmpty() && QDir(musicDir).exists())
        folder = musicDir;
    else if (QDir(OpenDir).exists())
        folder = OpenDir;
    // Any music that plays ends here, also if the user cancels.
    if (MediaPlayer1)
        MediaPlayer1->Tag = 0;
    StopMusic();
    if (const std::optional<QString> chosen =
            services_.dialogs->openFile(this, folder, MusicFilter)) {
        if (OpenAndPlayMusic(*chosen)) {
            MediaPlayer1->Tag = 1;
            const QFileInfo file(*chosen);
            Settings.setMusicDir(file.absolutePath());
            Settings.setMusicFile(file.absoluteFilePath());
        } else {
            if (MediaPlayer1)
                MediaPlayer1->Tag = 0;
            services_.dialogs->message(this, MusicFailedMessage);
        }
    }
    ResumeReading();
}

void TForm1::N35Click()
{
    if (OpenAndPlayMusic(Settings.MusicFile())) {
        MediaPlayer1->Tag = 1;
        return;
    }
    if (MediaPlayer1)
        MediaPlayer1->Tag = 0;
    services_.dialogs->message(this, MusicFailedMessage);
}

void TForm1::N36Click()
{
    if (!MediaPlayer1)
        return;
    MediaPlayer1->Tag = 0; // first, so the notice of the stopped sound restarts nothing
    StopMusic();
}

namespace {

void setMusicItems(QAction* start, QAction* stop, QAction* choose, const MusicPlayer* player,
                   const QString& musicFile)
{
    const int tag = player ? player->Tag : 0;
    start->setEnabled(tag == 0 && !musicFile.isEmpty() && QFileInfo::exists(musicFile));
    stop->setEnabled(tag == 1);
    choose->setEnabled(true);
}

} // namespace

void TForm1::N4Click()
{
    setMusicItems(N35, N36, N34, MediaPlayer1, Settings.MusicFile());
}

void TForm1::N40Click()
{
    setMusicItems(Pum35, Pum36, Pum34, MediaPlayer1, Settings.MusicFile());
}

// The file has been played to its end: it starts again while music is on. After the shut-down
// has closed the player, a late notice finds nothing open and starts nothing.
void TForm1::MediaPlayer1Notify()
{
    if (MediaPlayer1 && MediaPlayer1->Tag > 0 && MediaPlayer1->isOpen())
        MediaPlayer1->play();
}

// Restores the music of the last session, once; a failure leaves it off without a message.
void TForm1::TMusicOnTimer()
{
    TMusicOn->setEnabled(false);
    const QString musicDir = Settings.MusicDir();
    if (musicDir.isEmpty() || !QDir(musicDir).exists())
        return;
    if (OpenAndPlayMusic(Settings.MusicFile()))
        MediaPlayer1->Tag = 1;
    else if (MediaPlayer1)
        MediaPlayer1->Tag = 0;
}

} // namespace zl
