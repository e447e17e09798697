// ReadingPanel: the dark panel that shows the chunks on display lines 1..9, with the hidden
// measuring label 10 that gives the line height and how many characters fit on a line.
#pragma once

#include "ui/widgets/TPanel.h"

#include <QLabel>

#include <array>

class QMenu;
class QTextEdit;

namespace zl {

// A display line: a transparent, centred label that reports clicks. The measuring label
// sizes itself to its text, so its height is the line height of the font.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);
    void setAutoSize(bool on);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool autoSize_ = false;
};

// The measuring label: never shown, and hidden from assistive tools as well.
class MeasureLabel final : public TLabel {
    Q_OBJECT
public:
    explicit MeasureLabel(QWidget* parent = nullptr);
};

// Lines 1..9 show chunks; 10 measures the line height. Index 0 is unused.
using LineSet = std::array<QLabel*, 11>;

class ReadingPanel : public TPanel {
    Q_OBJECT
public:
    explicit ReadingPanel(QWidget* parent = nullptr);

    // Makes the ten labels; the measuring label gets `measureText`. A right click on a line
    // opens `popup`.
    void createLines(QMenu* popup, const QString& measureText);
    bool hasLines() const { return lines_[10] != nullptr; }
    const LineSet& lines() const { return lines_; }
    QLabel* measureLabel() const { return lines_[10]; }
    // The height of the measuring label.
    int lineHeight() const;

    // Shows lines 1..count centred in the panel, `offset` pixels lower, and hides the rest.
    void layoutLines(int count, int offset);
    // Sets the width of the lines to the panel's width less 2.
    void fitLineWidths();
    // Puts the chunks on lines 1, 2, ...
    void showChunks(const QStringList& chunks);
    // Empties lines `from`..9.
    void clearLines(int from = 1);
    // Characters of the measuring label's text that fit on a line `width` pixels wide, less one.
    int charsThatFit(int width) const;
    // A window's measuring editor takes the measuring label's text in its font; returns
    // charsThatFit(width).
    int measureWith(QTextEdit& sample, int width) const;
    // Characters of `text` that fit on the first line of a word-wrapping box `width` pixels wide.
    static int charsOnFirstLine(const QString& text, const QFont& font, int width);

    // The reading font and its colour.
    void setReadingFont(const QFont& font, const QColor& color);
    QColor textColor() const;

Q_SIGNALS:
    void lineClicked();
    void lineDoubleClicked();

private:
    LineSet lines_{};
};

} // namespace zl
