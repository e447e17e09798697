// LanguageMenu: the «Язык интерфейса» submenu.
#include "ui/windows/LanguageMenu.h"

#include "ui/widgets/Dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace zl {

LanguageMenu::LanguageMenu(QMenu& parent, const QString& stateFolder, Dialogs& dialogs,
                           QWidget& window, QObject* owner)
    : QObject(owner), stateFolder_(stateFolder), dialogs_(dialogs), window_(window), parent_(parent)
{
    separator_ = parent.addSeparator();
    menu_ = parent.addMenu(tr("Язык интерфейса"));
    menu_->setObjectName(QStringLiteral("languageMenu"));
    // The group is exclusive by default: checking one item unchecks the other two, which choose()
    // relies on.
    auto* group = new QActionGroup(menu_);
    const struct {
        LanguageChoice choice;
        QString caption;
        const char* name;
    } rows[] = {
        {LanguageChoice::System, tr("Как в системе"), "languageSystem"},
        // Each language is named in its own words, so that it can be found in either.
        {LanguageChoice::Russian, QStringLiteral("Русский"), "languageRussian"},
        {LanguageChoice::English, QStringLiteral("English"), "languageEnglish"},
    };
    const LanguageChoice stored = storedLanguageChoice(stateFolder_);
    for (const auto& row : rows) {
        QAction* action = menu_->addAction(row.caption);
        action->setObjectName(QLatin1String(row.name));
        action->setCheckable(true);
        action->setChecked(row.choice == stored);
        group->addAction(action);
        // Connected to triggered, which setChecked() does not emit, so restoring a check mark in
        // choose() does not call choose() again.
        connect(action, &QAction::triggered, this, [this, choice = row.choice] { choose(choice); });
        // The enum value is the index, so the three choices must keep the values 0 to 2.
        items_[int(row.choice)] = action;
    }
    connect(&parent, &QMenu::aboutToShow, this, &LanguageMenu::keepLast);
}

void LanguageMenu::keepLast()
{
    const QList<QAction*> actions = parent_.actions();
    if (actions.size() >= 2 && actions.constLast() == menu_->menuAction() &&
        actions.at(actions.size() - 2) == separator_)
        return;
    // removeAction() only detaches an action and does not delete it. Both are taken out first and
    // then added in order, so the separator ends up right before the submenu.
    parent_.removeAction(separator_);
    parent_.removeAction(menu_->menuAction());
    parent_.addAction(separator_);
    parent_.addAction(menu_->menuAction());
}

QAction* LanguageMenu::item(LanguageChoice choice) const
{
    return items_[int(choice)];
}

void LanguageMenu::choose(LanguageChoice choice)
{
    if (!storeLanguageChoice(stateFolder_, choice)) {
        dialogs_.message(&window_, tr("Выбор языка не сохранён: файл «Trainer.ini» не удалось "
                                      "записать."));
        // The click has already moved the check mark to the new item, so it is put back on the
        // choice that is still stored.
        item(storedLanguageChoice(stateFolder_))->setChecked(true);
        return;
    }
    // Compares languages, not choices: going from the system's language to Russian while the
    // interface is already Russian is stored without a message.
    if (languageFor(choice) == interfaceLanguage())
        return;
    dialogs_.message(&window_, tr("Язык интерфейса сменится при следующем запуске программы."));
}

} // namespace zl
