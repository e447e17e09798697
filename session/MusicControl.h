// MusicControl: the background music's rules over a MusicPlayer, without widgets: starting and
// stopping a file, the "music on" marker, the endless loop on the player's notices, the menu
// states and the restore at start. The window asks the user; this says what follows.
#pragma once

#include <QObject>
#include <QString>

namespace zl {

class MusicPlayer;

class MusicControl : public QObject {
    Q_OBJECT
public:
    // The player must outlive the control. Without a player every command does nothing, and
    // starting a file fails.
    explicit MusicControl(MusicPlayer* player, QObject* parent = nullptr);

    MusicPlayer* player() const { return player_; }
    // Music is meant to play: the player's marker is 1.
    bool musicOn() const;

    // What a failed start by hand tells the user.
    static QString failedMessage();
    // Where the music dialog opens: the music folder, else the fallback folder if either exists;
    // empty otherwise.
    static QString dialogFolder(const QString& musicDir, const QString& fallbackDir);

    // Before the music dialog: any music that plays ends, also if the choice is cancelled.
    void endForChoice();
    // Opens and starts a file by hand (chosen or remembered); the marker follows the result,
    // and a failure is reported through failed().
    bool start(const QString& fileName);
    // Switches the music off: the marker first, so the notice of the stopped sound restarts
    // nothing.
    void turnOff();
    // The shut-down: the sound stops, the marker keeps whether music was playing.
    void shutDown();

    // The menu states: "start" for a silent player with an existing remembered file, "stop"
    // while music is on.
    bool canStart(const QString& musicFile) const;
    bool canStop() const { return musicOn(); }

    // Whether the music of the last session is to be restored at start: it was on, its file is
    // still there and the user asked to remember it.
    static bool restoreWanted(bool wasOn, const QString& musicFile, bool remember);
    // Restores that music: silent, and only while its folder exists.
    void restore(const QString& musicDir, const QString& musicFile);

public Q_SLOTS:
    // The file has been played to its end: it starts again while music is on. After the
    // shut-down has closed the player, a late notice finds nothing open and starts nothing.
    void playerFinished();

Q_SIGNALS:
    // A start by hand failed; the message is for the user.
    void failed(const QString& message);

private:
    bool openAndPlay(const QString& fileName);
    // Closing follows only a successful stop: a player that stops nothing was not open.
    void stopAndClose();
    void setOn(bool on);

    MusicPlayer* player_;
};

} // namespace zl
