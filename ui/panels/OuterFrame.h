// OuterFrame: a top-level window sized by its outer size, frame included, with an outer minimum
// size, and its maximized state as the user left it, kept while the window is hidden.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace zl {

class OuterFrame : public QObject {
public:
    OuterFrame(QWidget& window, QSize minimumOuter);

    // Sizes the window by its outer size; where the frame is not known yet, the size is set
    // again once the window system has framed the window.
    void resize(QSize outer);
    // Maximized as the user left it; a hidden window keeps what it had when it was shown.
    bool maximized() const { return maximized_; }
    // Maximizes the window now, or un-marks it; a marked window is maximized again on show.
    void setMaximized(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Applies the outer size asked for, and the outer minimum size, to the present frame.
    void fit();

    QWidget& window_;
    QSize minimumOuter_;
    QSize pendingOuter_; // an outer size still to be set once the frame is known
    bool maximized_ = false;
};

} // namespace zl
