// LoadSequence: the order of the text loads, without widgets.
#include "controller/LoadSequence.h"

#include <QFileInfo>

#include <utility>

namespace zl {

bool LoadSequence::open(const QString& path)
{
    if (!loading())
        return true;
    queued_ = path;
    return false;
}

bool LoadSequence::openRecent(const QString& path, int percent)
{
    recent_ = Recent{QFileInfo(path).absoluteFilePath(), percent};
    return open(path);
}

void LoadSequence::began(const QString& path, bool startAfter)
{
    current_ = Load{QFileInfo(path).absoluteFilePath(), startAfter};
}

LoadSequence::Next LoadSequence::finished(bool loaded)
{
    Next next;
    if (!current_)
        return next;
    const Load load = *std::exchange(current_, std::nullopt);
    next.path = load.path;
    // The recent text's place is for its own load only, loaded or not.
    if (recent_ && recent_->path == load.path) {
        if (loaded)
            next.percent = recent_->percent;
        recent_.reset();
    }
    next.queued = std::exchange(queued_, std::nullopt);
    next.start = loaded && load.startAfter && !next.queued;
    return next;
}

} // namespace zl
