// SafeSave: replacing a file so that a failed write never leaves it cut short or empty.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace zl {

// Writes all of `bytes` to `device`, in as many calls as it takes. False when a write fails or
// accepts nothing.
bool writeAll(QIODevice& device, QByteArrayView bytes);

// Replaces the file at `path` with what `write` puts into the device it is given (`write`
// returns false when it could not write everything). The content goes to a temporary file in
// the same folder that takes the file's place only after every byte has reached it; on any
// failure (a short write, a full disk, an error on flushing) the previous file stays as it was.
// In a folder that allows no new file the existing file is written in place instead, once the
// room for the whole new content is reserved; where it cannot be, the file stays as it was.
// False on any failure.
bool saveFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write);
bool saveFileSafely(const QString& path, QByteArrayView bytes);

} // namespace zl
