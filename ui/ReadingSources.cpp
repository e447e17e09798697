// ReadingSources: the editor's paragraphs and the reading options, as the engine reads them, and
// the one table that binds each option to its menu items and its settings field.
#include "ui/ReadingSources.h"

#include "ui/TForm1.h"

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

namespace {

// clang-format off
#define BIND(name, popup)                                                                          \
    OptionBinding{#name, &ReadingOptionsValue::name, &TForm1::Mn##name, popup,                     \
                  &TSettingsRec::name, &TSettingsRec::set##name}

const OptionBinding bindings[] = {
    BIND(ReactOnSigns, &TForm1::PumReactOnSigns),
    BIND(WithoutPause, &TForm1::PumWithoutPause),
    BIND(ShortPause, &TForm1::PumShortPause),
    BIND(LongPause, &TForm1::PumLongPause),
    BIND(SmartPause, &TForm1::PumSmartPause),
    BIND(DelMin, &TForm1::PumDelMin),
    BIND(ReadNonStop, &TForm1::PumReadNonStop),
    BIND(ReactOnFocus, &TForm1::PumReactOnFocus),
    BIND(RemAll, nullptr),
};
// clang-format on

#undef BIND

} // namespace

std::span<const OptionBinding> optionBindings()
{
    return bindings;
}

} // namespace zl
