// ReadingPanel: the display lines of a reading window, their layout and the fit measurement.
#include "ui/panels/ReadingPanel.h"

#include "engine/DisplayLayout.h"
#include "ui/widgets/ContextMenus.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace zl {

namespace {

// What assistive tools see of the measuring label: nothing to read, never shown.
class HiddenLabelAccessible final : public QAccessibleWidget {
public:
    explicit HiddenLabelAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

// Qt asks each installed factory in turn by class name. Returning null for everything but the
// measuring label leaves all other widgets to their usual interfaces.
QAccessibleInterface* measureLabelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("zl::MeasureLabel") && object && object->isWidgetType())
        return new HiddenLabelAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAutoFillBackground(false);
    setWordWrap(false);
}

// Resizes at once when switched on, and from then on at each font change; a later setText() does
// not go through here.
void TLabel::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        adjustSize();
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (autoSize_ && event->type() == QEvent::FontChange)
        adjustSize();
}

// A line handles its own left clicks: passed on, they would reach the panel beneath and run
// its double-click handler a second time. A press dragged off the line is no click.
void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class runs first because it may ignore the event; accepting afterwards has the last
    // word and keeps the event from the panel beneath.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        event->accept();
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
    }
}

// Qt sends press, release, double-click, release, so a double-click on a line emits clicked(),
// doubleClicked() and clicked() again. Handlers of the two signals must allow for that order.
void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        event->accept();
        Q_EMIT doubleClicked();
    }
}

MeasureLabel::MeasureLabel(QWidget* parent) : TLabel(parent)
{
    // A function-local static installs the factory once for the process, however many measuring
    // labels are made.
    static const bool installed = [] {
        QAccessible::installFactory(measureLabelAccessible);
        return true;
    }();
    Q_UNUSED(installed)
    setFocusPolicy(Qt::NoFocus);
}

ReadingPanel::ReadingPanel(QWidget* parent) : TPanel(parent) {}

// Must run before any method that lays out, fills or measures lines, since these use the label
// pointers unchecked; hasLines() tells whether it has. The panel owns the labels as their parent.
void ReadingPanel::createLines(QMenu* popup, const QString& measureText)
{
    for (int i = 1; i <= 10; ++i) {
        TLabel* label = i == 10 ? new MeasureLabel(this) : new TLabel(this);
        label->setObjectName(i == 10 ? QStringLiteral("MeasureLabel")
                                     : QStringLiteral("Line%1").arg(i));
        label->setGeometry(1, 0, width() - 2, label->height());
        ContextMenus::attach(label, popup);
        if (i < 10) {
            connect(label, &TLabel::clicked, this, &ReadingPanel::lineClicked);
            connect(label, &TLabel::doubleClicked, this, &ReadingPanel::lineDoubleClicked);
        }
        label->hide();
        lines_[i] = label;
    }
    auto* measure = static_cast<TLabel*>(lines_[10]);
    measure->setText(measureText);
    // Switched on after the text is set, so that the first adjustSize() already measures that
    // text.
    measure->setAutoSize(true);
}

int ReadingPanel::lineHeight() const
{
    return lines_[10] ? lines_[10]->height() : 0;
}

void ReadingPanel::layoutLines(int count, int offset)
{
    for (int i = 1; i <= 10; ++i)
        lines_[i]->hide();
    const int h = lineHeight();
    for (int i = 1; i <= std::min(count, 9); ++i) {
        QLabel* line = lines_[i];
        line->setGeometry(line->x(), lineTop(height(), count, h, i, offset), line->width(), h);
        line->show();
    }
}

void ReadingPanel::fitLineWidths()
{
    for (int i = 1; i <= 10; ++i) {
        if (i == 10)
            lines_[i]->move(1, lines_[i]->y()); // sized by its text
        else
            lines_[i]->setGeometry(1, lines_[i]->y(), width() - 2, lines_[i]->height());
    }
}

// Chunks beyond the ninth are dropped. With fewer than nine, the remaining lines keep their old
// text, so a caller that wants them empty must use clearLines().
void ReadingPanel::showChunks(const QStringList& chunks)
{
    for (int i = 0; i < chunks.size() && i < 9; ++i)
        lines_[i + 1]->setText(chunks.at(i));
}

void ReadingPanel::clearLines(int from)
{
    for (int i = std::max(from, 1); i <= 9; ++i)
        lines_[i]->clear();
}

// If 40 characters fit on the first line the result is 39; an empty measuring text gives -1.
int ReadingPanel::charsThatFit(int width) const
{
    return charsOnFirstLine(lines_[10]->text(), lines_[10]->font(), width) - 1;
}

// The editor only receives the font and text; the count comes from the label's own text through
// charsThatFit(), not from the editor's layout.
int ReadingPanel::measureWith(QTextEdit& sample, int width) const
{
    sample.clear();
    sample.setFont(lines_[10]->font());
    sample.setPlainText(lines_[10]->text());
    return charsThatFit(width);
}

// Lays out just one line. The wrap mode breaks between words where it can and inside a word only
// when that word alone is too wide, so the count usually ends at a word boundary.
int ReadingPanel::charsOnFirstLine(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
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

// Font and colour are set on the panel and reach the labels by Qt's inheritance from the parent.
// The font change makes the measuring label resize itself, which changes lineHeight(); the shown
// lines keep their old geometry until layoutLines() runs again.
void ReadingPanel::setReadingFont(const QFont& font, const QColor& color)
{
    setFont(font);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor ReadingPanel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

} // namespace zl
