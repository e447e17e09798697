// The books module: the PDF, EPUB and zipped FB2 readers in a library of their own, which the
// program loads when a book first needs them.
#include "formats/BookEngine.h"

extern "C" Q_DECL_EXPORT const zl::BookEngine* zl_bookEngine()
{
    return &zl::directBookEngine();
}
