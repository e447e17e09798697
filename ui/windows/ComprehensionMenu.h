// ComprehensionMenu: the reading trainer's items in the «Тренировка» menu: the comprehension
// check and the automatic pace (both kept in "Trainer.ini"), the steps back while reading; and
// the check's dialog at the end of a run.
#pragma once

#include "ui/panels/ComprehensionDialog.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace zl {

class ReadingSession;
class StatusStrip;
class TrainingController;
class TUpDown;

class ComprehensionMenu : public QObject {
    Q_OBJECT
public:
    // What the items work on; everything must outlive them.
    struct Parts {
        TrainingController& training;
        ReadingSession& session;
        // The "Задержка" spinner: the automatic pace moves it.
        TUpDown& delay;
        StatusStrip& status;
        // The window that shows the reading now: it parents the check.
        std::function<QWidget*()> readingWindow;
        // The editor: while it is shown, the arrows move its caret.
        QWidget& editor;
    };

    // Adds the items to `menu`.
    ComprehensionMenu(QMenu& menu, const Parts& parts, QObject* parent = nullptr);

    QAction* checkItem() const { return checkItem_; }
    QAction* autoPaceItem() const { return autoPaceItem_; }
    QAction* stepBackItem() const { return stepBackItem_; }
    QAction* sentenceBackItem() const { return sentenceBackItem_; }
    // The check open now; null when none is.
    ComprehensionDialog* checkDialog() const { return dialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askCheck(const ComprehensionCheck& check);
    // The steps back take their keys while a run goes and the editor is hidden.
    void enableSteps();

    Parts parts_;
    QAction* checkItem_ = nullptr;
    QAction* autoPaceItem_ = nullptr;
    QAction* stepBackItem_ = nullptr;
    QAction* sentenceBackItem_ = nullptr;
    QPointer<ComprehensionDialog> dialog_;
};

} // namespace zl
