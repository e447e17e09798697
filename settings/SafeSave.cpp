// SafeSave: QSaveFile with every write counted and the buffer flushed before the commit; in a
// folder that allows no new file, an in-place write whose room is reserved before the first byte.
#include "settings/SafeSave.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zl {

namespace {

// Makes sure `size` bytes from the start of the open file `fd` have their room on the disk, so
// writing them cannot run out of it. The file keeps its size and content where the file system
// can reserve room beyond the end; elsewhere it may grow to `size` (zeros at the end), and it is
// cut back to `oldSize` when the room is not there.
bool reserveRoom(int fd, off_t size, off_t oldSize)
{
    if (size == 0)
        return true;
    int result = 0;
    do {
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // The C library writes the blocks where the file system cannot reserve them.
    do {
        result = ::posix_fallocate(fd, 0, size);
    } while (result == EINTR);
    if (result == 0)
        return true;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_size != oldSize)
        static_cast<void>(::ftruncate(fd, oldSize));
    return false;
}

bool writeAllAt(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, size_t(bytes.size() - written),
                                   off_t(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Writes `bytes` over the existing file at `path` without replacing it. Nothing is written
// unless the room for all of it could be reserved first, so a full disk leaves the file whole.
bool writeInPlace(const QString& path, QByteArrayView bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat old {};
    bool ok = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode) &&
              reserveRoom(fd, off_t(bytes.size()), old.st_size);
    ok = ok && writeAllAt(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 &&
         ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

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
    if (!file.open(QIODevice::WriteOnly)) {
        // A folder that forbids creating the temporary file (a read-only folder holding
        // writable files) gets the existing file written in place; the content is made first,
        // since the file is touched only once its whole size is known to fit.
        if (!QFileInfo::exists(path))
            return false;
        QByteArray content;
        QBuffer buffer(&content);
        return buffer.open(QIODevice::WriteOnly) && write(buffer) &&
               writeInPlace(path, content);
    }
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
