// FakeMusicPlayer: a media player that records the commands it gets and answers as the test
// says; the test sends its completion notices.
#pragma once

#include "audio/MusicPlayer.h"

#include <QSet>
#include <QStringList>

namespace zl::test {

class FakeMusicPlayer final : public MusicPlayer {
    Q_OBJECT
public:
    bool open(const QString& fileName) override
    {
        calls << QStringLiteral("open ") + fileName;
        open_ = !unplayable.contains(fileName);
        playing_ = false;
        return open_;
    }
    bool play() override
    {
        calls << QStringLiteral("play");
        if (!open_ || failPlay)
            return false;
        playing_ = true;
        return true;
    }
    bool stop() override
    {
        calls << QStringLiteral("stop");
        if (!open_)
            return false;
        playing_ = false;
        return true;
    }
    void close() override
    {
        calls << QStringLiteral("close");
        open_ = false;
        playing_ = false;
    }
    bool isOpen() const override { return open_; }
    bool playing() const { return playing_; }
    // The file has been played to its end.
    void finish() { Q_EMIT notify(); }

    QStringList calls;
    QSet<QString> unplayable; // files that fail to open
    bool failPlay = false;    // an open file that fails to play

private:
    bool open_ = false;
    bool playing_ = false;
};

} // namespace zl::test
