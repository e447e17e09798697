// SafeSave: QSaveFile with every write counted and the buffer flushed before the commit.
#include "settings/SafeSave.h"

#include <QSaveFile>

namespace zl {

bool writeAll(QIODevice& device, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 n = device.write(bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

bool saveFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    // A folder that forbids creating the temporary file (a read-only folder holding writable
    // files) is written in place. That way is not atomic: a write that fails there, on a full
    // disk for instance, leaves the file cut short. It is taken only where the safe way cannot
    // be, since otherwise nothing could be saved in such a folder at all.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile reports a write that only reached its buffer as done, and commits even when
    // emptying that buffer into the file failed; so the buffer is flushed and checked here.
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool saveFileSafely(const QString& path, QByteArrayView bytes)
{
    return saveFileSafely(path, [bytes](QIODevice& device) { return writeAll(device, bytes); });
}

} // namespace zl
