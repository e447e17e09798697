// TPanel: a bevelled panel with an optional caption that reports clicks and double clicks.
#include "TPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace zl {

// Draws a framed, filled box with one line of caption text and turns left-button releases and
// double clicks into signals. Setters store the caption and its alignment and request a repaint,
// while the colour lives in the widget's palette. Painting lets QFrame draw the frame first and
// then puts the caption inside it.
TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    setBevels(Bevel::Raised, Bevel::None);
}

void TPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    setAccessibleName(caption.trimmed());
    update();
}

void TPanel::setCaptionAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void TPanel::setBevels(Bevel outer, Bevel inner, int width)
{
    // Two bevels become a single frame of double thickness in the outer style: width 1 gives a
    // line of 2 with both set, 1 with one.
    const int count = (outer != Bevel::None) + (inner != Bevel::None);
    if (count == 0) {
        setFrameStyle(QFrame::NoFrame);
        return;
    }
    const Bevel shown = outer != Bevel::None ? outer : inner;
    setFrameStyle(QFrame::Panel | (shown == Bevel::Lowered ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(width * count);
}

QColor TPanel::color() const
{
    return palette().color(QPalette::Window);
}

void TPanel::setColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine,
                     caption_);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// Qt delivers press, release, double click, release, so clicked is emitted both before and after
// doubleClicked.
void TPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    else
        QFrame::mouseDoubleClickEvent(event);
}

} // namespace zl
