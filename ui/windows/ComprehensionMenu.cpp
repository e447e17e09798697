// ComprehensionMenu: the comprehension check, the automatic pace and the steps back.
#include "ui/windows/ComprehensionMenu.h"

#include "controller/TrainingController.h"
#include "session/ReadingSession.h"
#include "ui/panels/ComprehensionDialog.h"
#include "ui/panels/StatusStrip.h"
#include "ui/widgets/TUpDown.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

namespace zl {

namespace {

// How long the status strip shows what the automatic pace did.
constexpr int kNoticeMs = 6000;

QAction* keyedItem(QMenu& menu, const QString& text, const char* name, const QKeySequence& key)
{
    QAction* item = menu.addAction(text);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetShortcut); // keys are dispatched by KeyDispatcher
    // Items start disabled; enableSteps() switches them on once a run goes and the editor is
    // hidden.
    item->setEnabled(false);
    return item;
}

} // namespace

ComprehensionMenu::ComprehensionMenu(QMenu& menu, const Parts& parts, QObject* parent)
    : QObject(parent), parts_(parts)
{
    menu.addSeparator();
    checkItem_ = menu.addAction(tr("Проверка понимания"));
    checkItem_->setObjectName(QStringLiteral("comprehensionCheckItem"));
    checkItem_->setCheckable(true);
    // The stored state is set before toggled is connected, so building the menu does not write it
    // back to the controller.
    checkItem_->setChecked(parts_.training.checkEnabled());
    checkItem_->setStatusTip(tr("После прогона от 100 слов: отметить слова, которые были в "
                                "тексте"));
    connect(checkItem_, &QAction::toggled, &parts_.training,
            &TrainingController::setCheckEnabled);

    autoPaceItem_ = menu.addAction(tr("Автотемп"));
    autoPaceItem_->setObjectName(QStringLiteral("autoPaceItem"));
    autoPaceItem_->setCheckable(true);
    autoPaceItem_->setChecked(parts_.training.autoPaceEnabled());
    autoPaceItem_->setStatusTip(tr("Задержка короче после двух проверок от 80 %, длиннее после "
                                   "проверки ниже 60 %"));
    connect(autoPaceItem_, &QAction::toggled, &parts_.training,
            &TrainingController::setAutoPaceEnabled);

    stepBackItem_ = keyedItem(menu, tr("Шаг назад"), "stepBackItem", QKeySequence(Qt::Key_Left));
    connect(stepBackItem_, &QAction::triggered, &parts_.session, &ReadingSession::stepBack);
    sentenceBackItem_ = keyedItem(menu, tr("К началу предложения"), "sentenceBackItem",
                                  QKeySequence(Qt::CTRL | Qt::Key_Left));
    connect(sentenceBackItem_, &QAction::triggered, &parts_.session,
            &ReadingSession::stepBackToSentence);
    // The arrows are the editor's own while no run is going or the editor is shown.
    connect(&parts_.session, &ReadingSession::runningChanged, this,
            &ComprehensionMenu::enableSteps);
    // runningChanged covers only half of the condition in enableSteps(); this filter tells when
    // the editor is shown or hidden.
    parts_.editor.installEventFilter(this);

    connect(&parts_.training, &TrainingController::checkReady, this,
            &ComprehensionMenu::askCheck);
    // setPosition() moves the spinner without emitting clicked(), so a change of pace is not taken
    // for the user's own step.
    connect(&parts_.training, &TrainingController::paceChanged, this,
            [this](int, int to) { parts_.delay.setPosition(to); });
    connect(&parts_.training, &TrainingController::notice, this,
            [this](const QString& text) { parts_.status.showNotice(text, kNoticeMs); });
}

void ComprehensionMenu::enableSteps()
{
    // isHidden() reports the editor's own hidden state, not whether its window is on the screen.
    // Hiding or minimising the whole window therefore does not enable the steps.
    const bool on = parts_.session.running() && parts_.editor.isHidden();
    stepBackItem_->setEnabled(on);
    sentenceBackItem_->setEnabled(on);
}

bool ComprehensionMenu::eventFilter(QObject* watched, QEvent* event)
{
    // These events follow a show or hide of the editor itself, even while its parent is not
    // visible, and arrive once isHidden() has its new value. That makes them match the test in
    // enableSteps(). The event is passed on, not consumed.
    if (watched == &parts_.editor &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        enableSteps();
    return QObject::eventFilter(watched, event);
}

// Runs when the training reports a check as ready. An older dialog is closed first, so one check
// at most is open. The answer goes to the controller, which returns the score, and the same dialog
// then shows it.
void ComprehensionMenu::askCheck(const ComprehensionCheck& check)
{
    if (dialog_)
        dialog_->close();
    // The parent is asked for at this moment, since the window that shows the reading can change
    // between runs.
    dialog_ = new ComprehensionDialog(check, parts_.readingWindow());
    // Closing deletes the dialog, and the QPointer then turns null by itself. That is why
    // checkDialog() can return it without further bookkeeping.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &ComprehensionDialog::answeredWith, this, [this](const QList<bool>& marked) {
        const int score = parts_.training.answerCheck(marked);
        // Tested again because the controller's code has run since the signal was sent, and the
        // QPointer is null if the dialog was deleted meanwhile.
        if (dialog_)
            dialog_->showResult(score);
    });
    // Closed before an answer: the run is kept without a score.
    connect(dialog_, &QDialog::finished, &parts_.training, &TrainingController::skipCheck);
    // open() returns at once and leaves the dialog window-modal, so the outcome arrives through
    // the connections above, which must be made first.
    dialog_->open();
}

} // namespace zl
