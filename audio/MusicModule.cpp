// The music module: the looping player in a library of its own, which the program loads on its
// first music command, so that a start without music loads neither Qt Multimedia nor the sound
// libraries behind it.
#include "audio/LoopPlayer.h"

extern "C" Q_DECL_EXPORT zl::MusicPlayer* zl_createMusicPlayer()
{
    return new zl::LoopPlayer;
}
