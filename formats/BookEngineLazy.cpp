// The readers in the books module, loaded when a book first needs them, so that a start without
// a PDF or zipped book loads neither the PDF library nor the zip library.
#include "formats/BookEngine.h"

#include <QLibrary>
#include <QMutex>

#include <cstdio>

namespace zl {

namespace {

QMutex mutex;
QStringList folders;
const BookEngine* loaded = nullptr;
bool tried = false;

} // namespace

void setBookModuleFolders(const QStringList& moduleFolders)
{
    const QMutexLocker lock(&mutex);
    folders = moduleFolders;
}

const BookEngine* bookEngine()
{
    // Books are read on a worker thread.
    const QMutexLocker lock(&mutex);
    if (tried)
        return loaded;
    tried = true;
    using Get = const BookEngine* (*)();
    QString errors;
    for (const QString& folder : std::as_const(folders)) {
        // Never unloaded: the readers' code must outlive every read.
        QLibrary module(folder + QStringLiteral("/zorkolist-books"));
        const auto get = reinterpret_cast<Get>(module.resolve("zl_bookEngine"));
        if (!get) {
            errors += module.errorString() + u'\n';
            continue;
        }
        loaded = get();
        return loaded;
    }
    std::fputs(qPrintable(QStringLiteral("No books module: %1").arg(errors)), stderr);
    return nullptr;
}

} // namespace zl
