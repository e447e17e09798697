// MusicPlayer: the media player the window drives for background music (open, play, stop,
// close, a completion notice); a real implementation and a scripted fake stand behind it.
#pragma once

#include <QObject>
#include <QString>

namespace zl {

class MusicPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MusicPlayer() override = default;

    // Opens a file; false when it cannot be played (unknown format, no audio output).
    // An open player is closed first.
    virtual bool open(const QString& fileName) = 0;
    // Starts playback from the start of the file. Called after a completion notice while the
    // last round is still sounding, it queues the file again right behind it, with no gap.
    virtual bool play() = 0;
    // Stops the sound; false when nothing is open.
    virtual bool stop() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The window's marker: 1 while music is meant to play, 0 otherwise.
    int Tag = 0;

Q_SIGNALS:
    // Completion notice: the file has been delivered to its end. Unless play() follows soon,
    // the sound ends once the queued part has been heard.
    void notify();
};

} // namespace zl
