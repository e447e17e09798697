// DisplayLines: the label lines that show the chunks on a reading panel, and their layout.
#pragma once

#include <QLabel>

#include <array>

class QMenu;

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

// Lines 1..9 show chunks; 10 measures the line height. Index 0 is unused.
using LineSet = std::array<QLabel*, 11>;

// Creates the ten labels on `panel`; label 10 gets `measureText` and sizes itself.
LineSet createDisplayLines(QWidget* panel, QMenu* popup, const QString& measureText);
// The line height: the height of the measuring label.
int lineHeight(const LineSet& lines);
// Shows lines 1..lineCount centred in a panel `panelHeight` high, `offset` pixels lower,
// and hides the rest.
void layoutDisplayLines(const LineSet& lines, int panelHeight, int lineCount, int offset);
// Sets the width of all ten labels to the panel's width less 2.
void fitLineWidths(const LineSet& lines, int panelWidth);
// Characters of `text` that fit on the first line of a word-wrapping box `width` pixels wide.
int charsOnFirstLine(const QString& text, const QFont& font, int width);

} // namespace zl
