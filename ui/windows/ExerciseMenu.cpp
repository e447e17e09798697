// ExerciseMenu: the Schulte table and widening run items.
#include "ui/windows/ExerciseMenu.h"

#include "controller/TrainingController.h"
#include "session/ReadingSession.h"
#include "ui/panels/WideningDialog.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/SchulteWindow.h"

#include <QAction>
#include <QMenu>

namespace zl {

ExerciseMenu::ExerciseMenu(QMenu& menu, const Parts& parts, QObject* parent)
    : QObject(parent), parts_(parts)
{
    menu.addSeparator();
    schulteItem_ = menu.addAction(tr("Таблица Шульте"), this, &ExerciseMenu::showSchulte);
    schulteItem_->setObjectName(QStringLiteral("schulteItem"));
    schulteItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    schulteItem_->setShortcutContext(Qt::WidgetShortcut); // keys are dispatched by KeyDispatcher
    wideningItem_ = menu.addAction(tr("Расширение поля…"), this, &ExerciseMenu::askWidening);
    wideningItem_->setObjectName(QStringLiteral("wideningItem"));
    wideningItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    wideningItem_->setShortcutContext(Qt::WidgetShortcut);

    // The run is owned by this object. It gets the stop callback and is made known to the
    // controller here, before any item can start it.
    widening_ = new WideningRun(parts_.session, this);
    widening_->setStop(parts_.stop);
    parts_.training.setWidening(widening_);
    // The spinner follows the growing cap through setPosition(), which emits no clicked(), so the
    // growth does not look like a choice of the user.
    connect(widening_, &WideningRun::lengthChanged, &parts_.length, &TUpDown::setPosition);
}

void ExerciseMenu::showSchulte()
{
    // The window deletes itself on closing and the QPointer turns null, so the next call builds a
    // new one. While it is open, the same window is only brought forward.
    if (!schulte_) {
        schulte_ = new SchulteWindow({.recorder = parts_.training.recorder(),
                                      .reader = parts_.training.reader(),
                                      .clock = parts_.clock,
                                      .settingsPath = parts_.training.settingsPath()},
                                     &parts_.window);
        schulte_->setAttribute(Qt::WA_DeleteOnClose);
    }
    schulte_->show();
    schulte_->raise();
    schulte_->activateWindow();
}

SchulteWindow* ExerciseMenu::schulteWindow() const
{
    return schulte_;
}

WideningDialog* ExerciseMenu::wideningDialog() const
{
    return dialog_;
}

void ExerciseMenu::askWidening()
{
    // The stored plan is read at each opening, so values typed and then cancelled last time do not
    // come back.
    const WideningPlan kept = WideningDialog::load(parts_.training.settingsPath());
    // The dialog is built once and reused, which also keeps a single connection to accepted. A
    // second connection would save and start the run twice.
    if (!dialog_) {
        dialog_ = new WideningDialog(kept, &parts_.window);
        connect(dialog_, &QDialog::accepted, this, [this] {
            const WideningPlan plan = dialog_->plan();
            WideningDialog::save(parts_.training.settingsPath(), plan);
            startWidening(plan);
        });
    }
    // Needed for a reused dialog, which still holds the values of its last showing.
    dialog_->setPlan(kept);
    dialog_->open();
}

void ExerciseMenu::startWidening(const WideningPlan& plan)
{
    // Checked before anything is touched, so an invalid plan leaves a run that is going
    // undisturbed.
    if (!plan.valid())
        return;
    // The old run ends first, so the length handed to begin() is the one in the spinner after that
    // stop. begin() in turn precedes the start, so the widening is set up before the session runs.
    if (parts_.session.running())
        parts_.stop();
    widening_->begin(plan, parts_.length.position());
    parts_.start();
    // Starting can leave the session idle. The widening is then ended at once, as no run will come
    // to end it.
    if (!parts_.session.running())
        widening_->finish(); // no text to read
}

void ExerciseMenu::closing()
{
    widening_->finish();
}

} // namespace zl
