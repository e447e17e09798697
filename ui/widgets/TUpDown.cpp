// TUpDown: an up-down spinner attached to a read-only edit that shows its position.
#include "ui/widgets/TUpDown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace zl {

namespace {

// A spinner as assistive tools see it: its name, and its position with range and step as a
// value they can read and set.
class TUpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TUpDownAccessible(TUpDown* upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    // The static_cast moves the pointer to the QAccessibleValueInterface base, which sits at
    // another address than the object itself. The caller gets a bare void* and cannot make that
    // adjustment, so returning plain `this` would hand out the wrong vtable.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // Tools that ask for text instead of the value interface get the same position. Every
        // other kind of text, the name included, comes from the base class.
        if (t == QAccessible::Value)
            return QString::number(upDown()->position());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return upDown()->position(); }
    // Goes through stepTo() and not setPosition(), so a value set by a tool emits clicked() like a
    // user's step. A variant that holds no number gives 0, which stepTo() then clamps to the
    // range.
    void setCurrentValue(const QVariant& value) override { upDown()->stepTo(value.toInt()); }
    QVariant maximumValue() const override { return upDown()->max(); }
    QVariant minimumValue() const override { return upDown()->min(); }
    QVariant minimumStepSize() const override { return upDown()->increment(); }

private:
    TUpDown* upDown() const { return static_cast<TUpDown*>(widget()); }
};

// Qt offers this factory objects of other classes too, so it must return null for whatever it does
// not handle. The class name comes from the meta-object and therefore carries the namespace.
QAccessibleInterface* upDownAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("zl::TUpDown") && object && object->isWidgetType())
        return new TUpDownAccessible(static_cast<TUpDown*>(object));
    return nullptr;
}

} // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    // The static initialiser runs once, when the first spinner is built, so further spinners do
    // not install the factory again. The comma expression only supplies a value to initialise
    // from.
    static const bool accessible = (QAccessible::installFactory(upDownAccessible), true);
    Q_UNUSED(accessible);
    for (QToolButton* b : {up_, down_}) {
        // With auto-repeat a held arrow emits clicked again and again, so each repeat runs a whole
        // click().
        b->setAutoRepeat(true);
        // The arrows never take the focus, so it stays in the edit, where eventFilter() turns the
        // Up and Down keys into steps.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(tr("Больше"));
    down_->setAccessibleName(tr("Меньше"));
    connect(up_, &QToolButton::clicked, this, [this] { click(Button::Up); });
    connect(down_, &QToolButton::clicked, this, [this] { click(Button::Down); });
}

// `edit` must not be null, as it is used at once. Setting the current position again writes it
// into the newly attached edit.
void TUpDown::setAssociate(QLineEdit* edit)
{
    edit_ = edit;
    edit_->installEventFilter(this);
    setPosition(position_);
}

void TUpDown::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
    // Clamps the current position to the new limits: 80 becomes 50 under a range of 0 to 50. `min`
    // must not exceed `max`, because std::clamp requires ordered bounds. No clicked() is emitted.
    setPosition(position_);
}

void TUpDown::setPosition(int position)
{
    const int previous = std::exchange(position_, std::clamp(position, min_, max_));
    // Written even when the position did not change, because setAssociate() relies on this to fill
    // a fresh edit.
    if (edit_)
        edit_->setText(QString::number(position_));
    if (position_ != previous && QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, position_);
        QAccessible::updateAccessibility(&changed);
    }
}

void TUpDown::stepTo(int position)
{
    // Clamping comes before the comparison, so a request beyond a limit already reached does
    // nothing: at 100 in a range of 0 to 100, asking for 150 gives 100 and no signal.
    const int target = std::clamp(position, min_, max_);
    if (target == position_)
        return;
    const Button button = target > position_ ? Button::Up : Button::Down;
    // The position is set before the signal goes out, so handlers of clicked() already read the
    // new value.
    setPosition(target);
    Q_EMIT clicked(button);
}

void TUpDown::click(Button button)
{
    // With a range of 0 to 100, position 98 and increment 5, a step up gives 103, which becomes 0
    // when wrapping and 100 otherwise. The overshoot is dropped, not carried round. Unlike
    // stepTo(), clicked() follows even if the position stays at its limit.
    int next = position_ + (button == Button::Up ? increment_ : -increment_);
    if (next > max_)
        next = wrap_ ? min_ : max_;
    else if (next < min_)
        next = wrap_ ? max_ : min_;
    setPosition(next);
    Q_EMIT clicked(button);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            click(key == Qt::Key_Up ? Button::Up : Button::Down);
            // The key is consumed here, so the edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent*)
{
    // The lower button takes the odd pixel: a height of 25 gives 12 above and 13 below.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace zl
