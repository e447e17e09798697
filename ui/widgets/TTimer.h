// TTimer: a timer switched by an Enabled flag, with a spare integer Tag.
#pragma once

#include <QTimer>

namespace zl {

class TTimer : public QTimer {
    Q_OBJECT
public:
    using QTimer::QTimer;

    bool enabled() const { return isActive(); }
    // Enabling a running timer does not restart its interval.
    void setEnabled(bool on)
    {
        if (!on)
            stop();
        else if (!isActive())
            start();
    }

    int Tag = 0;
};

} // namespace zl
