// ExerciseMenu: the field-of-view exercises in the «Тренировка» menu: the Schulte table window
// and the widening run on the reading panel.
#pragma once

#include "controller/WideningRun.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace zl {

class Clock;
class ReadingSession;
class SchulteWindow;
class TrainingController;
class TUpDown;
class WideningDialog;

class ExerciseMenu : public QObject {
    Q_OBJECT
public:
    // What the exercises work on; everything must outlive them.
    struct Parts {
        TrainingController& training;
        ReadingSession& session;
        const Clock& clock;
        // The "Длина" spinner: it shows the widening run's cap as it grows.
        TUpDown& length;
        // A run's start and stop as the «Старт» and «Стоп» buttons do them.
        std::function<void()> start;
        std::function<void()> stop;
        QWidget& window; // parents the exercise windows
    };

    // Adds the items to `menu`.
    ExerciseMenu(QMenu& menu, const Parts& parts, QObject* parent = nullptr);

    QAction* schulteItem() const { return schulteItem_; }
    QAction* wideningItem() const { return wideningItem_; }

    // The Schulte window, opened or brought to the front.
    void showSchulte();
    SchulteWindow* schulteWindow() const;
    // Opens the widening dialog; its «Начать» saves the values and starts the run.
    void askWidening();
    WideningDialog* wideningDialog() const;
    // A run going now ends as it stands; a widening run of `plan` starts.
    void startWidening(const WideningPlan& plan);
    WideningRun& widening() { return *widening_; }

    // The program closes: the user's own "Длина" comes back before the settings are saved.
    void closing();

private:
    Parts parts_;
    QAction* schulteItem_;
    QAction* wideningItem_;
    WideningRun* widening_;
    QPointer<SchulteWindow> schulte_;
    QPointer<WideningDialog> dialog_;
};

} // namespace zl
