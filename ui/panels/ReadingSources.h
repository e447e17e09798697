// ReadingSources: the editor's paragraphs and the reading options, as the engine reads them, and
// the one table that binds each option to its settings field.
#pragma once

#include "engine/LineSource.h"
#include "engine/ReadingOptions.h"

#include <span>

class QTextEdit;

namespace zl {

class TSettingsRec;

// The editor's lines. While the editor is hidden a line is a paragraph; an empty editor has none.
class EditorLines final : public LineSource {
public:
    explicit EditorLines(const QTextEdit* editor) : editor_(editor) {}
    int lineCount() const override;
    QString line(int index) const override;

private:
    const QTextEdit* editor_;
};

// The reading options as plain values: the menus' check marks and the chunk-length spinner write
// into them. The defaults are the menus' own check marks.
struct ReadingOptionsValue final : ReadingOptions {
    bool ReactOnSigns = true;
    bool WithoutPause = false;
    bool ShortPause = false;
    bool LongPause = false;
    bool SmartPause = true;
    bool DelMin = false;
    bool ReadNonStop = false;
    bool ReactOnFocus = false;
    bool RemAll = false;
    int ChunkLength = 10;

    bool readNonStop() const override { return ReadNonStop; }
    bool delMin() const override { return DelMin; }
    bool reactOnSigns() const override { return ReactOnSigns; }
    bool shortPause() const override { return ShortPause; }
    bool longPause() const override { return LongPause; }
    bool smartPause() const override { return SmartPause; }
    int chunkLength() const override { return ChunkLength; }
};

// One option: its value, whether the popup menu has a twin of its main-menu item, and its field
// of the settings record. The main window binds each row to its menu items.
struct OptionBinding {
    const char* name;
    bool ReadingOptionsValue::*value;
    bool popupTwin;
    bool (TSettingsRec::*get)() const;
    void (TSettingsRec::*set)(bool);
};

std::span<const OptionBinding> optionBindings();

} // namespace zl
