// ReadingSources: the editor's paragraphs and the reading options, as the engine reads them, and
// the one table that binds each option to its settings field.
#include "ui/panels/ReadingSources.h"

#include "settings/TSettingsRec.h"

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

namespace {

// clang-format off
#define BIND(name, popupTwin)                                                                      \
    OptionBinding{#name, &ReadingOptionsValue::name, popupTwin, &TSettingsRec::name,              \
                  &TSettingsRec::set##name}

const OptionBinding bindings[] = {
    BIND(ReactOnSigns, true), BIND(WithoutPause, true), BIND(ShortPause, true),
    BIND(LongPause, true),    BIND(SmartPause, true),   BIND(DelMin, true),
    BIND(ReadNonStop, true),  BIND(ReactOnFocus, true), BIND(RemAll, false),
};
// clang-format on

#undef BIND

} // namespace

std::span<const OptionBinding> optionBindings()
{
    return bindings;
}

} // namespace zl
