// The readers linked into the binary itself (tests, fuzz targets, benchmarks, the books module).
#include "formats/BookEngine.h"

namespace zl {

const BookEngine* bookEngine()
{
    return &directBookEngine();
}

void setBookModuleFolders(const QStringList&) {}

} // namespace zl
