// TPanel: a bevelled panel with an optional caption that reports clicks and double clicks.
#include "ui/widgets/TPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace zl {

namespace {

// What assistive tools see of a panel: its fixed name, and its caption as the description (and
// the value of a panel that holds no controls), unless the caption is just the name.
class TPanelAccessible : public QAccessibleWidget {
public:
    explicit TPanelAccessible(TPanel* panel) : QAccessibleWidget(panel) {}

    QAccessible::Role role() const override
    {
        // Worked out at each call, because controls may be added to a panel after this object is
        // made.
        return childCount() > 0 ? QAccessible::Pane : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* panel = static_cast<const TPanel*>(widget());
        const QString caption = panel->caption().trimmed();
        const bool captionSaysMore = !caption.isEmpty() && caption != panel->accessibleName();
        switch (t) {
        case QAccessible::Description:
            // A description set on the widget itself wins over the caption.
            if (panel->accessibleDescription().isEmpty() && captionSaysMore)
                return caption;
            break;
        case QAccessible::Value:
            if (role() == QAccessible::StaticText && captionSaysMore)
                return caption;
            break;
        default:
            break;
        }
        // The name and the remaining texts come from Qt's standard handling of widgets.
        return QAccessibleWidget::text(t);
    }
};

// Qt calls this with an object and a class name when it needs an accessible interface. The name
// check makes the cast to TPanel hold; null lets Qt go on looking elsewhere.
QAccessibleInterface* panelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("zl::TPanel") && object && object->isWidgetType())
        return new TPanelAccessible(static_cast<TPanel*>(object));
    return nullptr;
}

} // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    // The static's initialiser runs once, so the factory is installed with the first panel and not
    // again for later ones.
    static const bool accessible = (QAccessible::installFactory(panelAccessible), true);
    Q_UNUSED(accessible);
    // Without this a child widget does not paint its own Window colour, and setColor would have no
    // visible effect.
    setAutoFillBackground(true);
    setBevels(Bevel::Raised, Bevel::None);
}

void TPanel::setCaption(const QString& caption)
{
    // An unchanged caption causes neither a repaint nor a notice to assistive tools.
    if (caption == caption_)
        return;
    caption_ = caption;
    // A panel without a name of its own is named by its first caption; the name stays.
    if (accessibleName().isEmpty())
        setAccessibleName(caption.trimmed());
    // Sent after `caption_` is set, since a tool may ask TPanelAccessible for the new text while
    // it handles the event.
    if (QAccessible::isActive()) {
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
        QAccessibleValueChangeEvent changed(this, caption.trimmed());
        QAccessible::updateAccessibility(&changed);
    }
    update();
}

void TPanel::setCaptionAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void TPanel::setBevels(Bevel outer, Bevel inner, int width)
{
    // Both bevels are drawn as a single frame that takes its direction from the outer one, or from
    // the inner if there is no outer. Raised outside and lowered inside at width 2 gives one
    // raised frame 4 pixels wide.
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
    // The added flag centres the caption vertically when the alignment names only a horizontal
    // side, such as Qt::AlignLeft. contentsRect keeps the text off the bevel.
    painter.drawText(contentsRect(), int(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine,
                     caption_);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even when the pointer has left it; the
    // position check lets the user drag away to take a click back.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// Qt sends press, release, double click, release, so listeners get `clicked` before
// `doubleClicked` and once more after it, if the pointer stays on the panel.
void TPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    else
        QFrame::mouseDoubleClickEvent(event);
}

} // namespace zl
