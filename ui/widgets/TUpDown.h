// TUpDown: an up-down spinner attached to a read-only edit that shows its position; assistive
// tools read its position, range and step as a value.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zl {

class TUpDown : public QWidget {
    Q_OBJECT
public:
    enum class Button { Up, Down };

    explicit TUpDown(QWidget* parent = nullptr);

    void setAssociate(QLineEdit* edit);
    void setRange(int min, int max);
    int min() const { return min_; }
    int max() const { return max_; }
    int position() const { return position_; }
    // Clamps to the range and writes the position as plain digits into the edit.
    void setPosition(int position);
    int increment() const { return increment_; }
    void setIncrement(int increment) { increment_ = increment; }
    void setWrap(bool wrap) { wrap_ = wrap; }

    // Steps as a click on an arrow does, then emits clicked().
    void click(Button button);
    // Moves to `position` (clamped to the range) as the user's choice: emits clicked() with the
    // direction of the move, if it moved. Assistive tools set the value this way.
    void stepTo(int position);

Q_SIGNALS:
    void clicked(zl::TUpDown::Button button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* edit_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
};

} // namespace zl
