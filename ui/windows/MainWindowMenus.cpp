// MainWindowMenus: the main window's menus, actions and timers as tables.
#include "ui/windows/MainWindowMenus.h"

#include "ui/widgets/TTimer.h"
#include "ui/windows/TForm1.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <span>
#include <string>
#include <unordered_map>

namespace zl {

namespace {

using Handler = void (TForm1::*)();
using Member = QAction* TForm1::*;

// Bits to be combined with |: Checkable | Checked is 12 and Submenu | Hidden is 18. buildMenu()
// tests Submenu first, then Separator, then Checkable, so only the first of these found decides
// what kind of item is made.
enum Flags : unsigned {
    Separator = 1,
    Submenu = 2,   // opens a submenu; the handler runs when it opens
    Checkable = 4, // shows a check mark that its handler sets
    // The state right after building. It is meant for Checkable items, as others show no check
    // mark.
    Checked = 8,
    // The item is still built and stored in its field, so it can be shown later, and its shortcut
    // still counts for KeyDispatcher.
    Hidden = 16,
};

// One menu item. The position of a row in its table is the position of the item in the menu. The
// caption is the untranslated source text, looked up when the menu is built, and a null handler
// leaves the item unconnected.
struct MenuRow {
    Member member;
    const char* name;
    // The row of that submenu must stand earlier in the same table, because buildMenu() knows only
    // the submenus it has already made.
    const char* parent; // objectName of the submenu that holds it; nullptr: the menu itself
    const char* caption;
    const char* shortcut;
    unsigned flags;
    Handler handler;
};

// The one identifier gives both the pointer to the form's field and, through #name, the object
// name, so the two cannot drift apart. A QT_TRANSLATE_NOOP caption passes as one argument despite
// its comma, since the comma is inside parentheses.
#define ROW(name, parent, caption, shortcut, flags, handler)                                       \
    MenuRow                                                                                        \
    {                                                                                              \
        &TForm1::name, #name, parent, caption, shortcut, flags, handler                            \
    }
// The "-" only fills the caption's place; buildMenu() clears the text of separators.
#define SEP(name, parent) ROW(name, parent, "-", nullptr, Separator, nullptr)

// clang-format off
const MenuRow mainMenuRows[] = {
    ROW(N1, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "&Файл"), nullptr, Submenu, &TForm1::N1Click),
    ROW(MnLoadFromFile, "N1", QT_TRANSLATE_NOOP("MainWindowMenus", "Загрузить из файла"), nullptr, 0, &TForm1::MnLoadFromFileClick),
    ROW(MnLoadFromBuffer, "N1", QT_TRANSLATE_NOOP("MainWindowMenus", "Загрузить из буфера"), nullptr, 0, &TForm1::MnLoadFromBufferClick),
    SEP(N8, "N1"),
    ROW(MnSaveEdit, "N1", QT_TRANSLATE_NOOP("MainWindowMenus", "Сохранить редактор"), nullptr, 0, &TForm1::MnSaveEditClick),
    ROW(MnClearEdit, "N1", QT_TRANSLATE_NOOP("MainWindowMenus", "Очистить редактор"), nullptr, 0, &TForm1::MnClearEditClick),
    SEP(N11, "N1"),
    ROW(MnExit, "N1", QT_TRANSLATE_NOOP("MainWindowMenus", "Выход из программы"), nullptr, 0, &TForm1::MnExitClick),
    ROW(N2, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "&Вид"), nullptr, Submenu, &TForm1::N2Click),
    ROW(N13, "N2", QT_TRANSLATE_NOOP("MainWindowMenus", "Шрифт"), nullptr, 0, &TForm1::N13Click),
    ROW(N14, "N2", QT_TRANSLATE_NOOP("MainWindowMenus", "Фон"), nullptr, 0, &TForm1::N14Click),
    ROW(N15, "N2", QT_TRANSLATE_NOOP("MainWindowMenus", "Картинка"), nullptr, Submenu | Hidden, nullptr),
    ROW(N44, "N15", QT_TRANSLATE_NOOP("MainWindowMenus", "Загрузить из файла"), nullptr, 0, nullptr),
    ROW(MnPictClip, "N15", QT_TRANSLATE_NOOP("MainWindowMenus", "Загрузить из буфера"), nullptr, 0, nullptr),
    ROW(MnShowPicture, "N15", QT_TRANSLATE_NOOP("MainWindowMenus", "Показать картинку"), nullptr, Checkable | Checked, nullptr),
    SEP(N39, "N2"),
    ROW(N3, "N2", QT_TRANSLATE_NOOP("MainWindowMenus", "Время Скорость"), nullptr, Submenu, nullptr),
    ROW(MnShowTimeAndSpeed, "N3", QT_TRANSLATE_NOOP("MainWindowMenus", "Показывать Время и Скорость"), nullptr, Checkable | Checked, &TForm1::MnShowTimeAndSpeedClick),
    SEP(N6, "N3"),
    ROW(MnShowTimeOfReading, "N3", QT_TRANSLATE_NOOP("MainWindowMenus", "Время быстрого чтения"), nullptr, Checkable | Checked, &TForm1::MnShowTimeOfReadingClick),
    ROW(MnShowTimeOfWork, "N3", QT_TRANSLATE_NOOP("MainWindowMenus", "Время работы программы"), nullptr, Checkable, &TForm1::MnShowTimeOfWorkClick),
    SEP(N21, "N3"),
    ROW(MnShowSpeedInSigns, "N3", QT_TRANSLATE_NOOP("MainWindowMenus", "Скорость чтения в знаках в минуту"), nullptr, Checkable | Checked, &TForm1::MnShowSpeedInSignsClick),
    ROW(MnShowSpeedInWords, "N3", QT_TRANSLATE_NOOP("MainWindowMenus", "Скорость чтения в словах в минуту"), nullptr, Checkable, &TForm1::MnShowSpeedInWordsClick),
    SEP(N26, "N2"),
    ROW(MnEditFont, "N2", QT_TRANSLATE_NOOP("MainWindowMenus", "Шрифт редактора"), nullptr, 0, &TForm1::MnEditFontClick),
    ROW(MnEditColor, "N2", QT_TRANSLATE_NOOP("MainWindowMenus", "Фон редактора"), nullptr, 0, &TForm1::MnEditColorClick),
    SEP(N17, "N2"),
    ROW(MnFulScreen, "N2", QT_TRANSLATE_NOOP("MainWindowMenus", "Полный экран"), "F3", 0, &TForm1::MnFulScreenClick),
    SEP(N25, "N2"),
    ROW(MnSetView, "N2", QT_TRANSLATE_NOOP("MainWindowMenus", "Восстановить вид"), nullptr, 0, &TForm1::MnSetViewClick),
    ROW(N22, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "&Настройки"), nullptr, Submenu, &TForm1::N22Click),
    ROW(MnReactOnSigns, "N22", QT_TRANSLATE_NOOP("MainWindowMenus", "Реагировать на знаки препинания"), nullptr, Checkable | Checked, &TForm1::MnReactOnSignsClick),
    ROW(MnPause, "N22", QT_TRANSLATE_NOOP("MainWindowMenus", "Пауза"), nullptr, Submenu, nullptr),
    ROW(MnWithoutPause, "MnPause", QT_TRANSLATE_NOOP("MainWindowMenus", "Без паузы"), nullptr, Checkable, &TForm1::MnWithoutPauseClick),
    ROW(MnShortPause, "MnPause", QT_TRANSLATE_NOOP("MainWindowMenus", "Малая"), nullptr, Checkable, &TForm1::MnShortPauseClick),
    ROW(MnLongPause, "MnPause", QT_TRANSLATE_NOOP("MainWindowMenus", "Большая"), nullptr, Checkable, &TForm1::MnLongPauseClick),
    ROW(MnSmartPause, "MnPause", QT_TRANSLATE_NOOP("MainWindowMenus", "Умная"), nullptr, Checkable | Checked, &TForm1::MnSmartPauseClick),
    SEP(N7, "N22"),
    ROW(MnDelMin, "N22", QT_TRANSLATE_NOOP("MainWindowMenus", "Убирать переносы"), nullptr, Checkable, &TForm1::MnDelMinClick),
    ROW(MnReadNonStop, "N22", QT_TRANSLATE_NOOP("MainWindowMenus", "Читать бесконечно"), nullptr, Checkable, &TForm1::MnReadNonStopClick),
    ROW(MnReactOnFocus, "N22", QT_TRANSLATE_NOOP("MainWindowMenus", "Приостанавливаться при потере активности"), nullptr, Checkable, &TForm1::MnReactOnFocusClick),
    ROW(MnRemAll, "N22", QT_TRANSLATE_NOOP("MainWindowMenus", "Помнить чтение, редактор, музыку"), nullptr, Checkable, &TForm1::MnRemAllClick),
    SEP(N27, "N22"),
    ROW(N28, "N22", QT_TRANSLATE_NOOP("MainWindowMenus", "Восстановить настройки"), nullptr, 0, &TForm1::N28Click),
    ROW(MnShowEdit, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "&Показать редактор"), "F2", 0, &TForm1::MnShowEditClick),
    ROW(MnHideEdit, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "С&прятать редактор"), "F2", Hidden, &TForm1::ActHideEditExecute),
    ROW(N4, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "&Музыка"), nullptr, Submenu, &TForm1::N4Click),
    ROW(N34, "N4", QT_TRANSLATE_NOOP("MainWindowMenus", "Выбрать музыкальный файл"), nullptr, 0, &TForm1::N34Click),
    ROW(N35, "N4", QT_TRANSLATE_NOOP("MainWindowMenus", "Начать воспроизведение"), nullptr, 0, &TForm1::N35Click),
    ROW(N36, "N4", QT_TRANSLATE_NOOP("MainWindowMenus", "Закончить воспроизведение"), nullptr, 0, &TForm1::N36Click),
    ROW(N5, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "&О программе"), nullptr, 0, &TForm1::N5Click),
    ROW(MnHelp, nullptr, "?", nullptr, Hidden, &TForm1::ActHelpExecute),
};

// Mostly the main menu's commands again, run by the same handlers, so a change to such a handler
// affects both menus. No row has Checked, so the items start without check marks whatever the main
// menu's defaults are. Showing and hiding the editor share one handler and F2, and full screen and
// window share another. For a key, the first item in table order that takes keys wins, so
// PumShowEdit comes before PumHideEdit.
const MenuRow popupMenu1Rows[] = {
    ROW(PumFile, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Файл"), nullptr, Submenu, &TForm1::PumFileClick),
    ROW(N16, "PumFile", QT_TRANSLATE_NOOP("MainWindowMenus", "Загрузить из файла"), nullptr, 0, &TForm1::MnLoadFromFileClick),
    ROW(N19, "PumFile", QT_TRANSLATE_NOOP("MainWindowMenus", "Загрузить из буфера"), nullptr, 0, &TForm1::MnLoadFromBufferClick),
    SEP(N57, "PumFile"),
    ROW(N58, "PumFile", QT_TRANSLATE_NOOP("MainWindowMenus", "Сохранить редактор"), nullptr, 0, &TForm1::MnSaveEditClick),
    ROW(N59, "PumFile", QT_TRANSLATE_NOOP("MainWindowMenus", "Очистить редактор"), nullptr, 0, &TForm1::MnClearEditClick),
    SEP(N60, "PumFile"),
    ROW(N61, "PumFile", QT_TRANSLATE_NOOP("MainWindowMenus", "Выход из программы"), nullptr, 0, &TForm1::MnExitClick),
    SEP(N50, nullptr),
    ROW(PumStart, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Старт"), nullptr, 0, &TForm1::BtStartClick),
    ROW(PumStop, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Стор"), nullptr, 0, &TForm1::BtStopClick),
    SEP(N23, nullptr),
    ROW(PumFont, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Шрифт"), nullptr, 0, &TForm1::N13Click),
    ROW(PumBackGround, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Фон"), nullptr, 0, &TForm1::N14Click),
    SEP(N30, nullptr),
    ROW(PumTumes, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Настройки"), nullptr, Submenu, &TForm1::PumTumesClick),
    ROW(PumDelMin, "PumTumes", QT_TRANSLATE_NOOP("MainWindowMenus", "Убирать переносы"), nullptr, Checkable, &TForm1::MnDelMinClick),
    ROW(PumReadNonStop, "PumTumes", QT_TRANSLATE_NOOP("MainWindowMenus", "Читать бесконечно"), nullptr, Checkable, &TForm1::MnReadNonStopClick),
    ROW(PumReactOnFocus, "PumTumes", QT_TRANSLATE_NOOP("MainWindowMenus", "Останавливаться при потере фокуса"), nullptr, Checkable, &TForm1::MnReactOnFocusClick),
    ROW(PumReactOnSigns, "PumTumes", QT_TRANSLATE_NOOP("MainWindowMenus", "Реагировать на знаки препинания"), nullptr, Checkable, &TForm1::MnReactOnSignsClick),
    ROW(PumPause, "PumTumes", QT_TRANSLATE_NOOP("MainWindowMenus", "Пауза"), nullptr, Submenu, &TForm1::PumPauseClick),
    ROW(PumWithoutPause, "PumPause", QT_TRANSLATE_NOOP("MainWindowMenus", "Без паузы"), nullptr, Checkable, &TForm1::MnWithoutPauseClick),
    ROW(PumShortPause, "PumPause", QT_TRANSLATE_NOOP("MainWindowMenus", "Малая"), nullptr, Checkable, &TForm1::MnShortPauseClick),
    ROW(PumLongPause, "PumPause", QT_TRANSLATE_NOOP("MainWindowMenus", "Большая"), nullptr, Checkable, &TForm1::MnLongPauseClick),
    ROW(PumSmartPause, "PumPause", QT_TRANSLATE_NOOP("MainWindowMenus", "Умная"), nullptr, Checkable, &TForm1::MnSmartPauseClick),
    ROW(N40, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Музыка"), nullptr, Submenu, &TForm1::N40Click),
    ROW(Pum34, "N40", QT_TRANSLATE_NOOP("MainWindowMenus", "Выбрать музыкальный файл"), nullptr, 0, &TForm1::N34Click),
    ROW(Pum35, "N40", QT_TRANSLATE_NOOP("MainWindowMenus", "Начать воспроизведение"), nullptr, 0, &TForm1::N35Click),
    ROW(Pum36, "N40", QT_TRANSLATE_NOOP("MainWindowMenus", "Закончить воспроизведение"), nullptr, 0, &TForm1::N36Click),
    SEP(N53, nullptr),
    ROW(PumShowEdit, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Показать редактор"), "F2", 0, &TForm1::MnShowEditClick),
    ROW(PumHideEdit, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Спрятать редактор"), "F2", 0, &TForm1::MnShowEditClick),
    ROW(PumFullScreen, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Полный экран"), "F3", 0, &TForm1::MnFulScreenClick),
    ROW(PumWindow, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Окно"), nullptr, 0, &TForm1::MnFulScreenClick),
    SEP(N37, nullptr),
    ROW(PumExit, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Выход из программы"), nullptr, 0, &TForm1::MnExitClick),
};

// The last row never appears in the menu. It is there to give pasting its second shortcut,
// Shift+Ins, beside the visible Ctrl+V, and as nobody reads its caption, it is not marked for
// translation. The same paste handler serves both.
const MenuRow popupMenu2Rows[] = {
    ROW(N24, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Выделить все"), "Ctrl+A", 0, &TForm1::N24Click),
    SEP(N32, nullptr),
    ROW(PumCopy, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Копировать"), "Ctrl+C", 0, &TForm1::PumCopyClick),
    ROW(PumCut, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Вырезать"), "Ctrl+X", 0, &TForm1::PumCutClick),
    ROW(PumPaste, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Вставить"), "Ctrl+V", 0, &TForm1::PumPasteClick),
    SEP(N12, nullptr),
    ROW(N29, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Шрифт редактора"), nullptr, 0, &TForm1::MnEditFontClick),
    ROW(N31, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Фон редактора"), nullptr, 0, &TForm1::MnEditColorClick),
    SEP(N33, nullptr),
    ROW(N38, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Спрятать редактор"), "F2", 0, &TForm1::MnShowEditClick),
    ROW(pum1, nullptr, "shiftinsert", "Shift+Ins", Hidden, &TForm1::PumPasteClick),
};

// A flat menu: all the parents are null, so no row depends on an earlier one. The handlers are
// those of the main menu's N3 submenu, and as there, a click does not set the check mark itself.
const MenuRow popupMenu3Rows[] = {
    ROW(PumShowTimeAndSpeed, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Показывть время и скорость"), nullptr, Checkable, &TForm1::MnShowTimeAndSpeedClick),
    SEP(N42, nullptr),
    ROW(PumShowTimeOfWork, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Время работы программы"), nullptr, Checkable, &TForm1::MnShowTimeOfWorkClick),
    ROW(PumShowTimeOfReading, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Время быстрого чтения"), nullptr, Checkable, &TForm1::MnShowTimeOfReadingClick),
    SEP(N43, nullptr),
    ROW(PumShowSpeedInSigns, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Скорость чтения в знаках в минуту"), nullptr, Checkable, &TForm1::MnShowSpeedInSignsClick),
    ROW(PumShowSpeedInWords, nullptr, QT_TRANSLATE_NOOP("MainWindowMenus", "Скорость чтения в словах в минуту"), nullptr, Checkable, &TForm1::MnShowSpeedInWordsClick),
};

// An action that is placed in no menu. It therefore has no parent, caption or flags, only a name,
// an optional key and a handler.
struct ActionRow {
    Member member;
    const char* name;
    const char* shortcut;
    Handler handler;
};

// As with ROW, one identifier gives both the form's field and the object name.
#define ACT(name, shortcut, handler) ActionRow{&TForm1::name, #name, shortcut, handler}

// Several rows run the handlers of buttons or menu items, so one command can be reached through
// several actions. Only ActHelp has a key: F1 stands in none of the menu tables, so this row alone
// provides it.
const ActionRow actionRows[] = {
    ACT(ActLocateSelStart, nullptr, &TForm1::ActLocateSelStartExecute),
    ACT(ActBtStart, nullptr, &TForm1::BtStartClick),
    ACT(ActBtStop, nullptr, &TForm1::ActBtStopExecute),
    ACT(ActBtStartFull, nullptr, &TForm1::BtStartClick),
    ACT(ActBtStopFull, nullptr, &TForm1::BtStopClick),
    ACT(ActBeginToCount, nullptr, &TForm1::ActBeginToCountExecute),
    ACT(ActClose, nullptr, &TForm1::ActCloseExecute),
    ACT(ActMaxLength2, nullptr, &TForm1::ActMaxLength2Execute),
    ACT(ActHideEdit, nullptr, &TForm1::ActHideEditExecute),
    ACT(ActLoadFromFile, nullptr, &TForm1::MnLoadFromFileClick),
    ACT(ActCheckLines, nullptr, &TForm1::ActCheckLinesExecute),
    ACT(ActFulScreen, nullptr, &TForm1::MnFulScreenClick),
    ACT(ActGoToStart, nullptr, &TForm1::ActGoToStartExecute),
    ACT(ActSetFont, nullptr, &TForm1::ActSetFontExecute),
    ACT(ActHelp, "F1", &TForm1::ActHelpExecute),
    ACT(actmaxlength1, nullptr, &TForm1::actmaxlength1Execute),
};
// clang-format on

#undef ROW
#undef SEP
#undef ACT

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A row's caption in the interface language.
QString caption(const char* source)
{
    // Must use the context given to QT_TRANSLATE_NOOP in the tables. A text without a translation,
    // such as "?" or "-", comes back unchanged.
    return QCoreApplication::translate("MainWindowMenus", source);
}

// Builds one menu from its rows: items in order, submenus by their parent's name.
void buildMenu(TForm1* form, QWidget* root, std::span<const MenuRow> rows)
{
    // Keyed by std::string so that names are compared by their characters. With const char* keys
    // the lookup would compare addresses, and equal literals need not share one.
    std::unordered_map<std::string, QMenu*> submenus;
    for (const MenuRow& row : rows) {
        // For MnWithoutPause this finds the menu made by the earlier MnPause row. A parent that is
        // misspelt, not a Submenu or further down the table makes at() throw std::out_of_range, so
        // a wrong row shows up as soon as the menus are built.
        QWidget* parent = row.parent ? static_cast<QWidget*>(submenus.at(row.parent)) : root;
        QAction* action;
        if (row.flags & Submenu) {
            auto* menu = new QMenu(caption(row.caption), parent);
            menu->setObjectName(text(row.name));
            submenus[row.name] = menu;
            // The menu's own action stands for it in the parent. The name, visibility and form
            // field set below therefore go to this action, and hiding it hides the whole submenu,
            // as for N15.
            action = menu->menuAction();
            // aboutToShow comes each time the submenu is about to open, so its handler runs before
            // the items are seen and not when one is chosen.
            if (row.handler)
                QObject::connect(menu, &QMenu::aboutToShow, form, row.handler);
        } else {
            // The form owns the action, because adding an action to a menu does not pass
            // ownership.
            action = new QAction(caption(row.caption), form);
            if (row.flags & Separator) {
                action->setText(QString());
                action->setSeparator(true);
            } else if (row.flags & Checkable) {
                action->setCheckable(true);
                // The handler decides the check mark, so undo the automatic toggle first.
                QObject::connect(action, &QAction::triggered, form, [form, action, row] {
                    // Qt flips the mark before it emits triggered. Clicking the unchecked MnDelMin
                    // makes it checked, this line unchecks it, and the handler starts from the
                    // state the user saw. setChecked() does not emit triggered, so there is no
                    // loop. An item with a null handler, such as MnShowPicture, simply keeps its
                    // mark when clicked.
                    action->setChecked(!action->isChecked());
                    if (row.handler)
                        (form->*row.handler)();
                });
            } else if (row.handler) {
                QObject::connect(action, &QAction::triggered, form, row.handler);
            }
        }
        action->setObjectName(text(row.name));
        if (row.shortcut) {
            action->setShortcut(QKeySequence(text(row.shortcut)));
            // F2 belongs to five items in these tables, among them MnShowEdit and MnHideEdit. With
            // a window-wide context Qt could find such a key ambiguous and run none of them; with
            // this one the key is still displayed beside the item.
            action->setShortcutContext(Qt::WidgetShortcut); // keys are dispatched by KeyDispatcher
        }
        // Has to come after setCheckable(), as only a checkable action can be checked. It does not
        // emit triggered, so no handler runs while the menus are being built.
        action->setChecked(row.flags & Checked);
        action->setVisible(!(row.flags & Hidden));
        // Appends at the end, which is what makes the row order the menu order. For a submenu this
        // is the step that attaches it to its parent.
        parent->addAction(action);
        // Fills the field of the form named by the row. Until its table is built, code must not
        // use these fields.
        form->*row.member = action;
    }
}

// Builds a context menu owned by the form. Each call to buildMenu() has its own map of submenus,
// so parent names are looked up only within the given table. `onPopup` runs each time before the
// menu opens, ahead of the handlers of its submenus, and unlike the handler of a row it must not
// be null.
QMenu* createPopupMenu(TForm1& form, const char* name, std::span<const MenuRow> rows,
                       Handler onPopup)
{
    auto* menu = new QMenu(&form);
    menu->setObjectName(text(name));
    buildMenu(&form, menu, rows);
    QObject::connect(menu, &QMenu::aboutToShow, &form, onPopup);
    return menu;
}

} // namespace

// Creates the actions that stand in no menu. Their text is the bare name, untranslated. Every row
// needs a handler, since it is connected without a check. To be called once per form: a second
// call would append all the actions to ActionList1 again and point the fields at the new ones.
void createMainWindowActions(TForm1& form)
{
    for (const ActionRow& row : actionRows) {
        auto* action = new QAction(text(row.name), &form);
        action->setObjectName(text(row.name));
        if (row.shortcut) {
            action->setShortcut(QKeySequence(text(row.shortcut)));
            // The same context as for the menu items, so that Qt does not run the action for the
            // whole window by itself, beside KeyDispatcher.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        QObject::connect(action, &QAction::triggered, &form, row.handler);
        form.ActionList1 << action;
        form.*row.member = action;
    }
}

void createMainWindowMenus(TForm1& form)
{
    // menuBar() creates an empty bar if the window has none yet. The bar is the root here, so rows
    // without a parent become its top-level entries.
    form.MainMenu1 = form.menuBar();
    form.MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    buildMenu(&form, form.MainMenu1, mainMenuRows);
    form.PopupMenu1 = createPopupMenu(form, "PopupMenu1", popupMenu1Rows, &TForm1::PopupMenu1Popup);
    form.PopupMenu2 = createPopupMenu(form, "PopupMenu2", popupMenu2Rows, &TForm1::PopupMenu2Popup);
    form.PopupMenu3 = createPopupMenu(form, "PopupMenu3", popupMenu3Rows, &TForm1::PopupMenu3Popup);
}

// Creates the form's timers. Timeouts are delivered by the event loop, so no handler runs before
// this function has returned and all the timer fields are set, even for timers enabled in the
// loop.
void createMainWindowTimers(TForm1& form)
{
    struct TimerRow {
        TTimer* TForm1::*member;
        const char* name;
        // In milliseconds: 1000 is once a second, 110 about nine times a second.
        int interval;
        bool enabled;
        Handler handler;
    };
    // T2, timer1 and TMaxLength run from the start, so their handlers must cope with a form on
    // which nothing has been done yet. The other three stay off until something enables them.
    const TimerRow timers[] = {
        {&TForm1::t1, "t1", 110, false, nullptr}, // the session's tick
        {&TForm1::T2, "T2", 1000, true, &TForm1::T2Timer},
        {&TForm1::timer1, "timer1", 1000, true, &TForm1::Timer1Timer},
        {&TForm1::TMaxLength, "TMaxLength", 110, true, &TForm1::TMaxLengthTimer},
        {&TForm1::TEditOn, "TEditOn", 300, false, &TForm1::TEditOnTimer},
        {&TForm1::TMusicOn, "TMusicOn", 500, false, &TForm1::TMusicOnTimer},
    };
    for (const TimerRow& row : timers) {
        auto* timer = new TTimer(&form);
        timer->setObjectName(text(row.name));
        timer->setInterval(row.interval);
        // Leaves t1 without a connection; whoever uses its tick has to connect to it.
        if (row.handler)
            QObject::connect(timer, &QTimer::timeout, &form, row.handler);
        timer->setEnabled(row.enabled);
        form.*row.member = timer;
    }
    // A coarse timer, QTimer's default, may be off by 5 percent, which is 5.5 ms for an interval
    // of 110. A precise one keeps to about a millisecond.
    form.t1->setTimerType(Qt::PreciseTimer);
}

} // namespace zl
