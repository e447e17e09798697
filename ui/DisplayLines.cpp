// DisplayLines: the label lines that show the chunks on a reading panel, and their layout.
#include "DisplayLines.h"

#include "DisplayLayout.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextLayout>

namespace zl {

// Builds the labels that show text on a reading panel, places them and turns left clicks on them
// into signals. The tenth label measures: it sizes itself to its text, and layoutDisplayLines()
// gives its height to the lines it shows, so createDisplayLines() must have filled the set first.
// charsOnFirstLine() uses no label and asks Qt's text layout instead.
TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAutoFillBackground(false);
    setWordWrap(false);
}

void TLabel::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        adjustSize();
}

void TLabel::changeEvent(QEvent* event)
{
    // The base class handles the change before the label is resized. This keeps the measuring
    // label's height, and so lineHeight(), in step with the font.
    QLabel::changeEvent(event);
    if (autoSize_ && event->type() == QEvent::FontChange)
        adjustSize();
}

// A line handles its own left clicks: passed on, they would reach the panel beneath and run
// its double-click handler a second time. A press dragged off the line is no click.
void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        event->accept();
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
    }
}

// Qt delivers a double click as press, release, double click, release, so clicked() is emitted
// before doubleClicked() and again after it if the pointer stays on the line.
void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        event->accept();
        Q_EMIT doubleClicked();
    }
}

LineSet createDisplayLines(QWidget* panel, QMenu* popup, const QString& measureText)
{
    LineSet lines{};
    for (int i = 1; i <= 10; ++i) {
        auto* label = new TLabel(panel);
        label->setObjectName(i == 10 ? QStringLiteral("MeasureLabel")
                                     : QStringLiteral("Line%1").arg(i));
        label->setGeometry(1, 0, panel->width() - 2, label->height());
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        // KeyDispatcher reads this property to find the menu whose shortcuts apply, and it reads a
        // QObject pointer, so the stored type must stay the same.
        label->setProperty("zlPopupMenu", QVariant::fromValue<QObject*>(popup));
        QObject::connect(
            label, &QWidget::customContextMenuRequested, popup,
            [label, popup](const QPoint& pos) { popup->popup(label->mapToGlobal(pos)); });
        label->hide();
        lines[i] = label;
    }
    auto* measure = static_cast<TLabel*>(lines[10]);
    measure->setText(measureText);
    measure->setAutoSize(true);
    return lines;
}

int lineHeight(const LineSet& lines)
{
    return lines[10] ? lines[10]->height() : 0;
}

void layoutDisplayLines(const LineSet& lines, int panelHeight, int lineCount, int offset)
{
    for (int i = 1; i <= 10; ++i)
        lines[i]->hide();
    const int h = lineHeight(lines);
    // The cap at 9 keeps the measuring label hidden; it serves by its height alone. A count of 0
    // leaves the whole set hidden.
    for (int i = 1; i <= std::min(lineCount, 9); ++i) {
        QLabel* line = lines[i];
        line->setGeometry(line->x(), lineTop(panelHeight, lineCount, h, i, offset), line->width(),
                          h);
        line->show();
    }
}

void fitLineWidths(const LineSet& lines, int panelWidth)
{
    for (int i = 1; i <= 10; ++i) {
        if (i == 10)
            lines[i]->move(1, lines[i]->y()); // sized by its text
        else
            lines[i]->setGeometry(1, lines[i]->y(), panelWidth - 2, lines[i]->height());
    }
}

int charsOnFirstLine(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // A first word wider than the box is broken inside, so the result counts the part of it that
    // fits.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return 0;
    }
    line.setLineWidth(width);
    layout.endLayout();
    return line.textLength();
}

} // namespace zl
