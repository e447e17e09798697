// TextIdentity: the editor's text as the training journal names it: its first words and a
// fingerprint, taken without reading the whole of a long text.
#pragma once

#include "controller/TrainingController.h"

class QTextDocument;

namespace zl {

// The fingerprint covers the character count and the first and last 64 K characters, so a run
// of a book is named in a moment however long the book is.
TextIdentity textIdentityOf(QTextDocument& document, const QString& path);

} // namespace zl
