// TrainingMenu: the «Тренировка» menu.
#include "ui/windows/TrainingMenu.h"

#include "controller/TrainingController.h"
#include "journal/JournalRecorder.h"
#include "ui/commands/TextCommands.h"
#include "ui/widgets/Dialogs.h"
#include "ui/windows/JournalWindow.h"
#include "ui/windows/LanguageMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace zl {

// Builds a menu on the given bar and fills its parts lazily: the recent texts are listed anew each
// time their submenu is about to show, and the journal window is created on first request. Both
// handlers work through the references in parts_, so those objects must stay alive as long as this
// one.
TrainingMenu::TrainingMenu(QMenuBar& bar, const Parts& parts, QObject* parent)
    : QObject(parent), parts_(parts)
{
    menu_ = new QMenu(tr("&Тренировка"), &bar);
    menu_->setObjectName(QStringLiteral("trainingMenu"));
    menu_->menuAction()->setObjectName(QStringLiteral("trainingMenu"));
    bar.addMenu(menu_);

    journalItem_ = menu_->addAction(tr("Дневник тренировок"), this, &TrainingMenu::showJournal);
    journalItem_->setObjectName(QStringLiteral("journalItem"));
    journalItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    journalItem_->setShortcutContext(Qt::WidgetShortcut); // keys are dispatched by KeyDispatcher

    recentMenu_ = menu_->addMenu(tr("Недавние тексты"));
    recentMenu_->setObjectName(QStringLiteral("recentTextsMenu"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &TrainingMenu::fillRecent);

    // The choice is kept beside the journal.
    new LanguageMenu(*menu_, QFileInfo(parts_.training.journalPath()).absolutePath(),
                     parts_.dialogs, parts_.window, this);
}

void TrainingMenu::showJournal()
{
    // An open window is reused; the QPointer is null before the first opening and again once the
    // window has been destroyed.
    if (!journal_) {
        Journal* journal = parts_.training.reader();
        // Fetched before the null check because both outcomes use it: as the message text on
        // failure, or handed to the new window.
        const QString notice = parts_.training.takeNotice();
        if (!journal) {
            parts_.dialogs.message(&parts_.window,
                                   notice.isEmpty() ? tr("Дневник тренировок недоступен.") : notice);
            return;
        }
        journal_ = new JournalWindow(*journal, parts_.training.recorder(),
                                     parts_.speedInWords() ? SpeedUnit::Words : SpeedUnit::Chars,
                                     notice, parts_.dialogs, &parts_.window);
        // Closing deletes the window, which resets journal_, so the next call builds a new one and
        // asks speedInWords again.
        journal_->setAttribute(Qt::WA_DeleteOnClose);
    }
    journal_->show();
    journal_->raise();
    journal_->activateWindow();
}

JournalWindow* TrainingMenu::journalWindow() const
{
    return journal_;
}

void TrainingMenu::fillRecent()
{
    // Removes the previous entries, which the menu owns, so repeated openings do not pile up
    // duplicates.
    recentMenu_->clear();
    const QList<RecentText> texts = parts_.training.recentTexts();
    if (texts.isEmpty()) {
        recentMenu_->addAction(tr("(нет текстов)"))->setEnabled(false);
        return;
    }
    for (const RecentText& text : texts) {
        // An untitled text is listed by its file name, without the directory; the tooltip holds
        // the full path.
        const QString name = text.title.isEmpty() ? QFileInfo(text.path).fileName() : text.title;
        QAction* item = recentMenu_->addAction(tr("%1 — %2 %").arg(name).arg(text.percent));
        item->setToolTip(text.path);
        // Path and percent are captured by value because the list is gone by the time an entry is
        // clicked.
        connect(item, &QAction::triggered, this,
                [this, path = text.path, percent = text.percent] {
                    parts_.texts.openRecent(path, percent);
                });
    }
}

} // namespace zl
