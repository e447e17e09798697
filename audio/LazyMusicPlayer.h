// LazyMusicPlayer: the music player the program drives; loads the music module and creates the
// looping player only when a file is first opened.
#pragma once

#include "audio/MusicPlayer.h"

#include <QStringList>

#include <memory>

namespace zl {

class LazyMusicPlayer final : public MusicPlayer {
    Q_OBJECT
public:
    // The module's file name without its suffix.
    static constexpr const char* ModuleName = "zorkolist-music";

    // `folders`: where the module may lie; the first that has it is taken.
    explicit LazyMusicPlayer(QStringList folders, QObject* parent = nullptr);
    ~LazyMusicPlayer() override;

    // False when the module cannot be loaded, as for a file that cannot be played.
    bool open(const QString& fileName) override;
    bool play() override;
    bool stop() override;
    void close() override;
    bool isOpen() const override;

    // Whether the module has been loaded and its player created.
    bool loaded() const { return player_ != nullptr; }
    // The module's player, once loaded.
    const MusicPlayer* loadedPlayer() const { return player_.get(); }

private:
    MusicPlayer* player();

    QStringList folders_;
    std::unique_ptr<MusicPlayer> player_;
    bool tried_ = false;
};

} // namespace zl
