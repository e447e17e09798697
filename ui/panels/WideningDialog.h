// WideningDialog: the widening run's values (start, step, chunks per step, limit), kept in
// "Trainer.ini".
#pragma once

#include "controller/WideningRun.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace zl {

class WideningDialog : public QDialog {
    Q_OBJECT
public:
    WideningDialog(const WideningPlan& plan, QWidget* parent = nullptr);

    WideningPlan plan() const;
    void setPlan(const WideningPlan& plan);

    // The values last chosen, or the defaults; values out of range are brought into it.
    static WideningPlan load(const QString& settingsPath);
    static void save(const QString& settingsPath, const WideningPlan& plan);

private:
    void check();

    QSpinBox* start_;
    QSpinBox* step_;
    QSpinBox* every_;
    QSpinBox* limit_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
};

} // namespace zl
