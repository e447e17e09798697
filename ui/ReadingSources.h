// ReadingSources: the editor's paragraphs and the window's option check marks, as the engine reads
// them.
#pragma once

#include "LineSource.h"
#include "ReadingOptions.h"

class QTextEdit;

namespace zl {

class TForm1;

// The editor's lines. While the editor is hidden a line is a paragraph; an empty editor has none.
class EditorLines final : public LineSource {
public:
    explicit EditorLines(const QTextEdit* editor) : editor_(editor) {}
    int lineCount() const override;
    QString line(int index) const override;

private:
    const QTextEdit* editor_;
};

// The reading options held by the main menu's check marks and the chunk-length spinner.
class MenuOptions final : public ReadingOptions {
public:
    explicit MenuOptions(const TForm1* form) : form_(form) {}
    bool readNonStop() const override;
    bool delMin() const override;
    bool reactOnSigns() const override;
    bool shortPause() const override;
    bool longPause() const override;
    bool smartPause() const override;
    int chunkLength() const override;

private:
    const TForm1* form_;
};

} // namespace zl
