// MusicControl: the background music's rules over a MusicPlayer.
#include "session/MusicControl.h"

#include "audio/MusicPlayer.h"

#include <QDir>
#include <QFileInfo>

namespace zl {

// Drives one optional player and keeps the on/off state in that player's Tag rather than in a
// field here. Commands change the marker through setOn, and playerFinished reads it to decide
// whether the file loops. Each path checks for a null player before using it.
MusicControl::MusicControl(MusicPlayer* player, QObject* parent) : QObject(parent), player_(player)
{
    if (player_)
        connect(player_, &MusicPlayer::notify, this, &MusicControl::playerFinished);
}

bool MusicControl::musicOn() const
{
    return player_ && player_->Tag == 1;
}

QString MusicControl::failedMessage()
{
    return tr("Не удалось открыть файл. Возможно расширение его имени не соответствует "
              "формату, в котором он сохранен.");
}

QString MusicControl::dialogFolder(const QString& musicDir, const QString& fallbackDir)
{
    if (!musicDir.isEmpty() && QDir(musicDir).exists())
        return musicDir;
    if (QDir(fallbackDir).exists())
        return fallbackDir;
    return {};
}

void MusicControl::endForChoice()
{
    setOn(false);
    stopAndClose();
}

bool MusicControl::start(const QString& fileName)
{
    // The marker is set before failed() is emitted, so a directly connected slot already sees the
    // music as off.
    const bool plays = openAndPlay(fileName);
    setOn(plays);
    if (!plays)
        Q_EMIT failed(failedMessage());
    return plays;
}

void MusicControl::turnOff()
{
    if (!player_)
        return;
    setOn(false);
    stopAndClose();
}

void MusicControl::shutDown()
{
    stopAndClose();
}

bool MusicControl::canStart(const QString& musicFile) const
{
    return !musicOn() && !musicFile.isEmpty() && QFileInfo::exists(musicFile);
}

bool MusicControl::restoreWanted(bool wasOn, const QString& musicFile, bool remember)
{
    return wasOn && QFileInfo::exists(musicFile) && remember;
}

void MusicControl::restore(const QString& musicDir, const QString& musicFile)
{
    if (musicDir.isEmpty() || !QDir(musicDir).exists())
        return;
    // A failure here only clears the marker and emits nothing; the early return above leaves the
    // marker untouched.
    setOn(openAndPlay(musicFile));
}

void MusicControl::playerFinished()
{
    // musicOn() is false without a player, so it must be tested before player_ is used.
    if (musicOn() && player_->isOpen())
        player_->play();
}

bool MusicControl::openAndPlay(const QString& fileName)
{
    // Short-circuiting keeps play() from running after a failed open.
    return player_ && player_->open(fileName) && player_->play();
}

void MusicControl::stopAndClose()
{
    if (player_ && player_->stop())
        player_->close();
}

void MusicControl::setOn(bool on)
{
    if (player_)
        player_->Tag = on ? 1 : 0;
}

} // namespace zl
