// LazyMusicPlayer: the music player the program drives; loads the music module and creates the
// looping player only when a file is first opened.
#include "audio/LazyMusicPlayer.h"

#include <QLibrary>

#include <cstdio>

namespace zl {

LazyMusicPlayer::LazyMusicPlayer(QStringList folders, QObject* parent)
    : MusicPlayer(parent), folders_(std::move(folders))
{
}

LazyMusicPlayer::~LazyMusicPlayer() = default;

MusicPlayer* LazyMusicPlayer::player()
{
    if (tried_)
        return player_.get();
    tried_ = true;
    using Create = MusicPlayer* (*)();
    QString errors;
    for (const QString& folder : std::as_const(folders_)) {
        // Never unloaded: the player's code must outlive it.
        QLibrary module(folder + u'/' + QLatin1String(ModuleName));
        const auto create = reinterpret_cast<Create>(module.resolve("zl_createMusicPlayer"));
        if (!create) {
            errors += module.errorString() + u'\n';
            continue;
        }
        player_.reset(create());
        connect(player_.get(), &MusicPlayer::notify, this, &MusicPlayer::notify);
        return player_.get();
    }
    std::fputs(qPrintable(QStringLiteral("No music module: %1").arg(errors)), stderr);
    return nullptr;
}

bool LazyMusicPlayer::open(const QString& fileName)
{
    MusicPlayer* real = player();
    return real && real->open(fileName);
}

bool LazyMusicPlayer::play()
{
    return player_ && player_->play();
}

bool LazyMusicPlayer::stop()
{
    return player_ && player_->stop();
}

void LazyMusicPlayer::close()
{
    if (player_)
        player_->close();
}

bool LazyMusicPlayer::isOpen() const
{
    return player_ && player_->isOpen();
}

} // namespace zl
