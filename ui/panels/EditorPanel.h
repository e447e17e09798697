// EditorPanel: the rich-text editor laid over the reading panel, with the cover that hides it
// while its whole text is restyled; the editor's lines as the reading counts them, and its
// clipboard commands.
#pragma once

#include "ui/panels/ReadingSources.h"
#include "ui/widgets/Dialogs.h"

#include <QWidget>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QTextDocument;
class QTextEdit;
class QTimer;

namespace zl {

// Lies over the whole reading panel, but takes the screen and the mouse only where the editor
// is, and only while the editor is shown. The hidden editor is very wide, so that each of its
// lines is a whole paragraph, and lays nothing out; shown, it wraps its text at its width,
// laying out first what is on the screen and measuring the rest while idle.
class EditorPanel : public QWidget {
    Q_OBJECT
public:
    // The hidden editor's width.
    static constexpr int WideWidth = 30000;

    explicit EditorPanel(QWidget* readingPanel);

    QTextEdit* editor() const { return editor_; }
    QPlainTextEdit* cover() const { return cover_; }
    bool editorShown() const;

    // Shows the editor below the reading panel's controls, at the panel's width, above the
    // display lines, and gives it the focus; the caret stays where it is.
    void showEditor();
    void hideEditor();
    void ensureCaretVisible();
    // Puts `doc` into the editor in place of its document, which is deleted from the event loop.
    void replaceDocument(std::unique_ptr<QTextDocument> doc);

    // Line of a caret offset: a paragraph in the wide (hidden) layout, a screen line in the
    // shown one; the caret's line and the number of lines in the present layout.
    int wideLineOf(int offset) const;
    int shownLineOf(int offset) const;
    int caretLine() const;
    int lineCount() const;

    // Where the caret goes to stand at the reading position: the percentage's share of the
    // text, forward to the first offset on paragraph `line` or later, and back by the
    // `buffered` characters not yet shown and 50 more. Nothing when that is the end of the text.
    std::optional<int> readingCaret(int line, int percent, qsizetype buffered) const;

    // The text holds nothing but blanks and line breaks (characters with codes 0 to 32).
    bool isBlank() const;
    // The lines: paragraphs, split at forced line breaks; while the editor is shown, split
    // further into its screen lines.
    QStringList linesAsShown() const;
    // The font and colour of the first selected character, or of the one at the caret, with
    // `pitch`.
    FontChoice fontAtCaret(quint8 pitch) const;
    QColor background() const;
    void setBackground(const QColor& color);

    // Gives the whole text `font` and its colour, under the cover while the editor is shown,
    // and puts the caret at `caret`.
    void restyle(const FontChoice& font, int caret);

    // The clipboard items; each does nothing while the editor is hidden and tells whether it
    // acted.
    bool selectAll();
    bool copySelection() const;
    bool cutSelection();
    // Inserts the clipboard's text at the caret.
    bool paste();

Q_SIGNALS:
    // The caret or the selection moved, other than by this panel.
    void caretMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveCaret(int offset);
    void fitToReadingPanel();
    void measureSlice();

    QTextEdit* editor_;
    QPlainTextEdit* cover_;
    // Measures the shown editor's paragraphs a slice at a time while the event loop is idle.
    QTimer* measureTimer_;
    EditorLines paragraphs_;
    bool movingCaret_ = false;
};

} // namespace zl
