// ReadingSources: the editor's paragraphs and the window's option check marks, as the engine reads
// them.
#include "ReadingSources.h"

#include "TForm1.h"
#include "TUpDown.h"

#include <QAction>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace zl {

int EditorLines::lineCount() const
{
    const QTextDocument* doc = editor_->document();
    return doc->isEmpty() ? 0 : doc->blockCount();
}

QString EditorLines::line(int index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    QString text = editor_->document()->findBlockByNumber(index).text();
    // A forced line break inside a paragraph separates words like a space.
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text;
}

bool MenuOptions::readNonStop() const
{
    return form_->MnReadNonStop->isChecked();
}

bool MenuOptions::delMin() const
{
    return form_->MnDelMin->isChecked();
}

bool MenuOptions::reactOnSigns() const
{
    return form_->MnReactOnSigns->isChecked();
}

bool MenuOptions::shortPause() const
{
    return form_->MnShortPause->isChecked();
}

bool MenuOptions::longPause() const
{
    return form_->MnLongPause->isChecked();
}

bool MenuOptions::smartPause() const
{
    return form_->MnSmartPause->isChecked();
}

int MenuOptions::chunkLength() const
{
    return form_->UpDown3->position();
}

} // namespace zl
