// ComprehensionDialog: the check at the end of a run: the person marks the words they saw,
// then sees the right answers and the score.
#pragma once

#include "controller/ComprehensionCheck.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zl {

class ComprehensionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ComprehensionDialog(const ComprehensionCheck& check, QWidget* parent = nullptr);

    // The word boxes, in the check's order; each named after its word.
    const QList<QCheckBox*>& boxes() const { return boxes_; }
    QList<bool> marked() const;
    QPushButton* doneButton() const { return done_; }
    // Answered: the boxes show which words were shown, the score is written under them.
    bool answered() const { return answered_; }
    void showResult(int score);

Q_SIGNALS:
    void answeredWith(const QList<bool>& marked);

private:
    ComprehensionCheck check_;
    QList<QCheckBox*> boxes_;
    QLabel* result_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* skip_ = nullptr;
    bool answered_ = false;
};

} // namespace zl
