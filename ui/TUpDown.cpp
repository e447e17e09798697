// TUpDown: an up-down spinner attached to a read-only edit that shows its position.
#include "TUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace zl {

// Keeps an integer within a range, changes it by two arrow buttons or by the Up and Down keys of
// an attached line edit, and writes it into that edit. Buttons and keys both end in click(), which
// works out the next value, stores it through setPosition() and then emits clicked, so a listener
// already finds the new position. setPosition() emits no signal of its own.
TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(QStringLiteral("Больше"));
    down_->setAccessibleName(QStringLiteral("Меньше"));
    connect(up_, &QToolButton::clicked, this, [this] { click(Button::Up); });
    connect(down_, &QToolButton::clicked, this, [this] { click(Button::Down); });
}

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
    setPosition(position_);
}

void TUpDown::setPosition(int position)
{
    // std::clamp needs min_ <= max_, so setRange() must get its bounds in that order.
    position_ = std::clamp(position, min_, max_);
    if (edit_)
        edit_->setText(QString::number(position_));
}

void TUpDown::click(Button button)
{
    // With range 0 to 100, step 10 and position 95, Up gives 105, which becomes 100, or 0 when
    // wrapping.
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
            // Returning true keeps the arrow key from the edit itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace zl
