// Tests of the main window as a person uses it: what it shows at first start, what each menu item
// and key does, the menus that right clicks open and how they follow the windows' state.
#include "support/Checks.h"
#include "support/LoadWait.h"
#include "support/TestWindows.h"
#include "support/TextFixtures.h"
#include "ui/widgets/ContextMenus.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/JournalWindow.h"
#include "ui/windows/TrainingMenu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <vector>

using namespace zl;
using zl::test::fileBytes;
using zl::test::fontMismatch;
using zl::test::names;
using zl::test::TestWindows;
using zl::test::waitForLoad;

namespace {

// Three lines with two line feeds between them. The copy, cut and paste cases compare the editor
// or the clipboard with this exact text, and the save case counts one CRLF for each of the three
// lines, so a change in the number of lines here needs a change in that count.
const QString kText = QStringLiteral("Первая строка текста\nвторая строка текста\nтретья строка");

// The state a case starts from, reached the way a person reaches it.
enum class Start {
    Blank,      // first start
    Text,       // a text loaded from the clipboard
    Editor,     // and the editor shown
    Running,    // and a run started with the Start button
    FullScreen, // a text loaded, then the full-screen window
};

// The menus a person opens to reach `item`, outermost first; empty for an item of the menu bar.
QList<QMenu*> menuPath(QAction* item)
{
    // Climbs from an action to a QMenu that holds it, then goes on from that menu's own action
    // until no QMenu holds the action reached. An item of "Пауза" in the main menu gives
    // {Настройки, Пауза}. The climb ends at the menu bar, which is no QMenu, and at a popup menu
    // whose own action sits in no other menu.
    QList<QMenu*> path;
    for (QAction* a = item;;) {
        QMenu* holder = nullptr;
        for (QObject* o : a->associatedObjects()) {
            // The assignment inside the condition is intended: the cast gives null for holders of
            // other kinds, such as the menu bar, and the loop stops at the first real menu.
            if ((holder = qobject_cast<QMenu*>(o)))
                break;
        }
        if (!holder)
            return path;
        // Prepending keeps the outermost menu first, the order in which whileOpen has to open
        // them.
        path.prepend(holder);
        a = holder->menuAction();
    }
}

// Opens `menus` in turn, as a person opening them one inside the other, runs `whileOpen` and
// closes them again.
void whileOpen(const QList<QMenu*>& menus, const std::function<void()>& whileOpen)
{
    // popup() returns as soon as the menu shows, while exec() would block here until the menu
    // closed and the callback would not get its turn.
    for (QMenu* menu : menus)
        menu->popup(QPoint(20, 20));
    // Runs for an empty list too, so choose() can judge an item of the menu bar through the same
    // call.
    whileOpen();
    // Closes from the innermost menu outwards, the reverse of the opening order.
    for (auto it = menus.rbegin(); it != menus.rend(); ++it)
        (*it)->hide();
}

// Chooses `item` as a person does: opens the menus that hold it, finds it there shown and
// enabled, and clicks it. False, with the reason logged, when it cannot be reached.
[[nodiscard]] bool choose(QAction* item)
{
    const QList<QMenu*> path = menuPath(item);
    bool reachable = item->isVisible() && item->isEnabled();
    // Visibility and the enabled state are read while the menus are open, because opening a menu
    // can change them. This reading replaces the earlier one, so an item that looked unavailable
    // beforehand can still be chosen.
    whileOpen(path, [&] { reachable = item->isVisible() && item->isEnabled(); });
    if (!reachable) {
        qWarning("%s cannot be chosen: %s", qPrintable(item->objectName()),
                 item->isVisible() ? "disabled" : "hidden");
        return false;
    }
    // The menus are hidden again by now, so whatever the item opens does not meet an open popup.
    // An item that opens a modal window holds this call until that window closes, which is why
    // such cases call watchForModal() first.
    item->trigger();
    return true;
}

// A right click on `area`: the context menu event goes to the control under the pointer, which
// passes it on to its parents as a real click does.
void rightClick(QWidget* area)
{
    const QPoint local = area->rect().center();
    // childAt() gives the innermost visible child at the point and null where the area has none,
    // in which case the area receives the event itself.
    QWidget* target = area->childAt(local);
    if (!target)
        target = area;
    // The event needs its position in the coordinates of the widget that receives it, and the
    // screen position beside it. For a child at (10, 5) inside the area, the area's point (50, 20)
    // becomes (40, 15).
    const QPoint at = target->mapFrom(area, local);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

// The menu a right click on `area` opens, closed again; null when none opens.
QMenu* menuOpenedBy(QWidget* area)
{
    rightClick(area);
    // Works because the click is delivered synchronously and the menu is still showing when
    // rightClick() returns. The cast leaves null when there is no popup or when the popup is not a
    // menu.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Hiding keeps the menu and its items as the opening left them, so a caller can go on to check
    // which items are visible and enabled.
    if (menu)
        menu->hide();
    return menu;
}

// Presses `key` where the program receives it: the focused control of `window`, or the window.
void press(QWidget* window, QKeyCombination key)
{
    // QWidget::focusWidget() names the child of this window that holds or last held the focus, and
    // is null when there is none. The key then goes to the window itself.
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus ? focus : window, key.key(), key.keyboardModifiers());
}

QWidget* shownWindow(TestWindows& w)
{
    // The cast gives both branches of the conditional one type, since the two windows are of
    // different classes. When the main window is not visible, the full-screen window is taken to
    // be the one shown.
    return w.form1().isVisible() ? static_cast<QWidget*>(&w.form1()) : &w.form2();
}

// Brings the windows to `start` through the items and controls a person uses.
[[nodiscard]] bool reach(TestWindows& w, Start start)
{
    // Blank leaves windows and clipboard alone. The other states share the load from the clipboard
    // and then add at most one step, and that step's result is checked before success is reported.
    // Callers wrap the call in QVERIFY, so a state that was not reached fails the row before its
    // own checks run.
    TForm1& f = w.form1();
    if (start == Start::Blank)
        return true;
    // The clipboard still holds kText when this function returns. Cases that check copying or
    // cutting have to clear it first, or they would pass on this leftover.
    QGuiApplication::clipboard()->setText(kText);
    if (!choose(f.MnLoadFromBuffer))
        return false;
    switch (start) {
    case Start::Editor:
        return choose(f.MnShowEdit) && f.RichEdit1->isVisible();
    case Start::Running:
        QTest::mouseClick(f.BtStart, Qt::LeftButton);
        return f.running();
    case Start::FullScreen:
        return choose(f.MnFulScreen) && w.form2().isVisible();
    default:
        // Reached for Start::Text, which needs nothing beyond the load above.
        return true;
    }
}

// The class of the modal window the next action opens; it is closed as soon as it shows.
QString openedModal;

// Has to be called before the action that opens the window. That action does not return while the
// modal window is open, so the zero timer fires from inside the window's own event loop, notes the
// class and closes it. The `after` step then compares the name.
void watchForModal()
{
    // Cleared so that a name left by an earlier row cannot satisfy this one. If no modal window
    // shows, the string stays empty and the comparison fails.
    openedModal.clear();
    QTimer::singleShot(0, qApp, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The class name from the meta object includes the namespace, hence expected values
            // such as "zl::TForm3".
            openedModal = QString::fromLatin1(modal->metaObject()->className());
            // Closing the window lets the blocked action return; without it the test would wait
            // there for a person.
            modal->close();
        }
    });
}

// A help document in the start folder, so that the help items show.
void writeHelp(TestWindows& w)
{
    // Handed to the TestWindows constructor as its setup step instead of being called on finished
    // windows. A failed write ends the whole program through qFatal, because rows that need the
    // document would mean nothing without it.
    QFile file(QDir(w.workDir()).filePath(QStringLiteral("Readme.rtf")));
    if (!file.open(QIODevice::WriteOnly) || file.write("{\\rtf1\\ansi Справка\\par}") <= 0)
        qFatal("cannot write the help document");
}

// Writes the bytes as given, with no text mode to translate line ends, and returns the absolute
// path ready to be queued as a dialog's answer. A short write counts as a failure and ends the
// program.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return QFileInfo(path).absoluteFilePath();
}

// What a person reads in `menu`: its shown items in order, each with the key it shows;
// separators as "-".
QString reading(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        // Tested before the separator check, so hidden separators drop out as well and the result
        // shows the grouping as it is on the screen.
        if (!a->isVisible())
            continue;
        // Three forms come out: "-" for a separator, the bare text for an item without a key, and
        // text and key joined by a space, as in "Полный экран F3". Mnemonic ampersands in the text
        // are kept.
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->shortcut().isEmpty())
            out << a->text();
        else
            out << a->text() + QLatin1Char(' ') + a->shortcut().toString(QKeySequence::NativeText);
    }
    return out.join(QStringLiteral(" | "));
}

// Gives captions without keys or separators. The "&" of each mnemonic stays in, so the expected
// rows pin the access letters too, for example "С&прятать редактор".
QString reading(const QMenuBar* bar)
{
    QStringList out;
    for (const QAction* a : bar->actions()) {
        if (a->isVisible())
            out << a->text();
    }
    return out.join(QStringLiteral(" | "));
}

// Differs from the first-start reading font, Bookman Old Style at 64 pixels, in family, size and
// slant. That makes both a change to it and a return from it visible to the checks.
QFont chosenFont()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(30);
    font.setItalic(true);
    return font;
}

// A document's character count includes the closing paragraph mark, so the last caret position is
// one less. kText has 20 + 1 + 20 + 1 + 13 = 55 characters, the count is 56 and a full selection
// runs from 0 to 55. An empty document passes as well, so callers need text in the editor first.
bool editorAllSelected(const TForm1& f)
{
    const QTextCursor c = f.RichEdit1->textCursor();
    return c.selectionStart() == 0 &&
           c.selectionEnd() == f.RichEdit1->document()->characterCount() - 1;
}

using Step = std::function<void(TestWindows&)>;

// One thing a person can do with the menus: the items that do it (a main-menu item and its
// popup twins), the state it is done in, what comes first and what shows after.
struct ItemCase {
    // Becomes the first part of the row's name, with the item's object name in brackets after it.
    const char* does;
    // Object names, looked up below the main window with findChild. Each becomes a row of its own
    // with fresh windows, so a popup twin is held to the same `after` checks as the main-menu
    // item.
    std::vector<const char*> items;
    Start start;
    // The place to queue dialog answers, fill the clipboard or move a setting away from its
    // default, so that the item has something to change.
    Step before; // may be empty
    Step after;
};

// Chooses `name` in `before` steps.
Step chosen(const char* name)
{
    // Captures the pointer and not the characters, so `name` has to outlive the step; string
    // literals do. A failed QVERIFY2 returns from this lambda alone, and the code that runs the
    // step must ask currentTestFailed() before it goes on.
    return [name](TestWindows& w) {
        auto* item = w.form1().findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(item && choose(item), name);
    };
}

Step steps(std::initializer_list<Step> list)
{
    // Copies the steps into a vector the lambda owns, because the array behind an initializer_list
    // is gone once the calling expression ends.
    return [all = std::vector<Step>(list)](TestWindows& w) {
        for (const Step& s : all) {
            s(w);
            // A failed check inside a step only leaves that step, so the remaining ones are
            // stopped here.
            if (QTest::currentTestFailed())
                return;
        }
    };
}

// Built once, on the first call, and then shared. The data function passes on an index into this
// table and the test function looks the case up again, so both must see the same order. The steps
// create their files and answers when they run, not when the table is built.
const std::vector<ItemCase>& itemCases()
{
    // clang-format off
    static const std::vector<ItemCase> cases = {
        // File.
        {"Загрузить из файла: the chosen file's text in the editor",
         {"MnLoadFromFile", "N16"}, Start::Blank,
         [](TestWindows& w) {
             // The answer waits in the queue for the dialog the item opens. After the case the
             // test requires the queues to be empty, so an item that opened no dialog fails even
             // if the editor looks right.
             w.dialogs.openAnswers.enqueue(writeFile(w.workDir() + QStringLiteral("/текст.txt"),
                                                     QStringLiteral("Текст из файла").toUtf8()));
         },
         [](TestWindows& w) {
             // A load from a file is waited for before the editor is read; the clipboard case
             // below reads the editor at once.
             QVERIFY(waitForLoad(w.form1()));
             QCOMPARE(w.dialogs.openDirs.size(), 1);
             QCOMPARE(w.form1().RichEdit1->toPlainText(), QStringLiteral("Текст из файла"));
         }},
        {"Загрузить из буфера: the clipboard's text in the editor",
         {"MnLoadFromBuffer", "N19"}, Start::Text,
         [](TestWindows&) { QGuiApplication::clipboard()->setText(QStringLiteral("Из буфера")); },
         [](TestWindows& w) {
             // The case starts with kText already loaded, so equality shows that the new text
             // replaced the old one and was not added to it.
             QCOMPARE(w.form1().RichEdit1->toPlainText(), QStringLiteral("Из буфера"));
         }},
        {"Сохранить редактор: the text in the file chosen",
         {"MnSaveEdit", "N58"}, Start::Text,
         [](TestWindows& w) {
             w.dialogs.saveAnswers.enqueue(w.workDir() + QStringLiteral("/сохранено.txt"));
         },
         [](TestWindows& w) {
             QCOMPARE(w.dialogs.saveDirs.size(), 1);
             const QByteArray saved = fileBytes(w.workDir() + QStringLiteral("/сохранено.txt"));
             // kText has two line feeds, yet three CRLF pairs are expected: the breaks are written
             // as CRLF and the last line is ended with one as well.
             QCOMPARE(saved.count("\r\n"), 3);
         }},
        {"Очистить редактор: the editor empty",
         {"MnClearEdit", "N59"}, Start::Text, {},
         [](TestWindows& w) { QVERIFY(w.form1().RichEdit1->toPlainText().isEmpty()); }},
        {"Выход из программы: the settings written on the way out",
         {"MnExit", "N61", "PumExit"}, Start::Text, {},
         [](TestWindows& w) {
             QVERIFY(QFile::exists(w.workDir() + QStringLiteral("/ZLData")));
             QVERIFY(QFile::exists(w.workDir() + QStringLiteral("/LastEdit")));
             QVERIFY(QApplication::overrideCursor()); // the program ends with it
             // The override cursor belongs to the application, which the rows share, so it is
             // taken off here to keep it from reaching the rows that follow.
             QApplication::restoreOverrideCursor();
         }},
        // View.
        {"Шрифт: the reading font chosen",
         {"N13", "PumFont"}, Start::Blank,
         [](TestWindows& w) { w.dialogs.fontAnswers.enqueue(FontChoice{chosenFont(), Qt::red}); },
         [](TestWindows& w) {
             // QFont::family() is the family asked for, not the one the system resolved it to, so
             // the check holds on a machine without that font.
             QCOMPARE(w.form1().MainPanel->font().family(), chosenFont().family());
             QCOMPARE(w.form1().MainPanel->font().pixelSize(), 30);
         }},
        {"Фон: the reading background chosen",
         {"N14", "PumBackGround"}, Start::Blank,
         [](TestWindows& w) { w.dialogs.colorAnswers.enqueue(QColor(Qt::darkBlue)); },
         [](TestWindows& w) { QCOMPARE(w.form1().MainPanel->color(), QColor(Qt::darkBlue)); }},
        {"Показывать время и скорость: the status strip hidden",
         {"MnShowTimeAndSpeed", "PumShowTimeAndSpeed"}, Start::Blank, {},
         [](TestWindows& w) {
             QVERIFY(w.form1().PnTimeAndSpeed->isHidden());
             QVERIFY(!w.form1().MnShowTimeAndSpeed->isChecked());
         }},
        {"Время работы программы: the work time instead of the reading time",
         {"MnShowTimeOfWork", "PumShowTimeOfWork"}, Start::Blank, {},
         [](TestWindows& w) {
             // isVisible() also needs the parents to be shown, while isHidden() reflects the
             // widget's own state. Using one for each panel means a hidden parent strip cannot
             // make the check pass.
             QVERIFY(w.form1().PnWork->isVisible() && w.form1().PnReading->isHidden());
         }},
        {"Время быстрого чтения: the reading time again",
         {"MnShowTimeOfReading", "PumShowTimeOfReading"}, Start::Blank, chosen("MnShowTimeOfWork"),
         [](TestWindows& w) {
             // The reading time is already what shows at first start. The `before` step switches
             // to the work time so that the item has something to undo; the case for the speed in
             // characters does the same with words.
             QVERIFY(w.form1().PnReading->isVisible() && w.form1().PnWork->isHidden());
         }},
        {"Скорость в словах: the speed in words",
         {"MnShowSpeedInWords", "PumShowSpeedInWords"}, Start::Blank, {},
         [](TestWindows& w) {
             QVERIFY(w.form1().PnWords->isVisible() && w.form1().PnSigns->isHidden());
         }},
        {"Скорость в знаках: the speed in characters again",
         {"MnShowSpeedInSigns", "PumShowSpeedInSigns"}, Start::Blank, chosen("MnShowSpeedInWords"),
         [](TestWindows& w) {
             QVERIFY(w.form1().PnSigns->isVisible() && w.form1().PnWords->isHidden());
         }},
        {"Шрифт редактора: the editor's text in the font chosen",
         {"MnEditFont", "N29"}, Start::Editor,
         [](TestWindows& w) { w.dialogs.fontAnswers.enqueue(FontChoice{chosenFont(), Qt::red}); },
         [](TestWindows& w) {
             // An empty string means the document agrees with the font and colour; otherwise it
             // holds the difference and becomes the failure message.
             const QString mismatch =
                 fontMismatch(*w.form1().RichEdit1->document(), chosenFont(), Qt::red);
             QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
         }},
        {"Фон редактора: the editor's background chosen",
         {"MnEditColor", "N31"}, Start::Editor,
         [](TestWindows& w) { w.dialogs.colorAnswers.enqueue(QColor(Qt::darkGreen)); },
         [](TestWindows& w) {
             QCOMPARE(w.form1().RichEdit1->palette().color(QPalette::Base), QColor(Qt::darkGreen));
         }},
        {"Полный экран: the full-screen window instead of the main one",
         {"MnFulScreen", "PumFullScreen"}, Start::Text, {},
         [](TestWindows& w) { QVERIFY(w.form2().isVisible() && w.form1().isHidden()); }},
        {"Окно: the main window again",
         {"PumWindow"}, Start::FullScreen, {},
         [](TestWindows& w) { QVERIFY(w.form1().isVisible() && w.form2().isHidden()); }},
        {"Восстановить вид: the reading font of a first start again",
         {"MnSetView"}, Start::Blank,
         [](TestWindows& w) {
             // Puts a different font on the panel first, or the defaults checked afterwards would
             // hold without the item doing anything.
             w.dialogs.fontAnswers.enqueue(FontChoice{chosenFont(), Qt::red});
             chosen("N13")(w);
         },
         [](TestWindows& w) {
             QCOMPARE(w.form1().MainPanel->font().family(), QStringLiteral("Bookman Old Style"));
             QCOMPARE(w.form1().MainPanel->font().pixelSize(), 64);
         }},
        // Settings: the check mark and the value the engine reads.
        {"Реагировать на знаки препинания: off",
         {"MnReactOnSigns", "PumReactOnSigns"}, Start::Blank, {},
         [](TestWindows& w) {
             // The setting is on at first start, so choosing the item once turns it off.
             QVERIFY(!w.form1().MnReactOnSigns->isChecked());
             QVERIFY(!w.form1().Options.reactOnSigns());
         }},
        {"Без паузы: no pause",
         {"MnWithoutPause", "PumWithoutPause"}, Start::Blank, {},
         [](TestWindows& w) {
             const ReadingOptions& o = w.form1().Options;
             // The smart pause is the one checked at first start, so its mark has to go when
             // another pause is chosen. "No pause" has no flag among the three read below: it
             // shows as all of them false.
             QVERIFY(w.form1().MnWithoutPause->isChecked() && !w.form1().MnSmartPause->isChecked());
             QVERIFY(!o.shortPause() && !o.longPause() && !o.smartPause());
         }},
        {"Малая пауза", {"MnShortPause", "PumShortPause"}, Start::Blank, {},
         [](TestWindows& w) {
             const ReadingOptions& o = w.form1().Options;
             QVERIFY(w.form1().MnShortPause->isChecked() && !w.form1().MnSmartPause->isChecked());
             QVERIFY(o.shortPause() && !o.longPause() && !o.smartPause());
         }},
        {"Большая пауза", {"MnLongPause", "PumLongPause"}, Start::Blank, {},
         [](TestWindows& w) {
             const ReadingOptions& o = w.form1().Options;
             QVERIFY(w.form1().MnLongPause->isChecked() && !w.form1().MnSmartPause->isChecked());
             QVERIFY(!o.shortPause() && o.longPause() && !o.smartPause());
         }},
        {"Умная пауза", {"MnSmartPause", "PumSmartPause"}, Start::Blank, chosen("MnLongPause"),
         [](TestWindows& w) {
             // Starts from the long pause, since the smart one is the default and choosing it
             // straight away would prove nothing.
             const ReadingOptions& o = w.form1().Options;
             QVERIFY(w.form1().MnSmartPause->isChecked() && !w.form1().MnLongPause->isChecked());
             QVERIFY(!o.shortPause() && !o.longPause() && o.smartPause());
         }},
        {"Убирать переносы: on", {"MnDelMin", "PumDelMin"}, Start::Blank, {},
         [](TestWindows& w) {
             QVERIFY(w.form1().MnDelMin->isChecked() && w.form1().Options.delMin());
         }},
        {"Читать бесконечно: on", {"MnReadNonStop", "PumReadNonStop"}, Start::Blank, {},
         [](TestWindows& w) {
             QVERIFY(w.form1().MnReadNonStop->isChecked() && w.form1().Options.readNonStop());
         }},
        {"Приостанавливаться при потере активности: on",
         {"MnReactOnFocus", "PumReactOnFocus"}, Start::Blank, {},
         [](TestWindows& w) {
             QVERIFY(w.form1().MnReactOnFocus->isChecked() && w.form1().Options.ReactOnFocus);
         }},
        {"Помнить чтение, редактор, музыку: on", {"MnRemAll"}, Start::Blank, {},
         [](TestWindows& w) {
             QVERIFY(w.form1().MnRemAll->isChecked() && w.form1().Options.RemAll);
         }},
        {"Восстановить настройки: the options of a first start again",
         {"N28"}, Start::Blank, steps({chosen("MnDelMin"), chosen("MnLongPause")}),
         [](TestWindows& w) {
             const ReadingOptions& o = w.form1().Options;
             QVERIFY(!w.form1().MnDelMin->isChecked() && w.form1().MnSmartPause->isChecked());
             QVERIFY(!o.delMin() && o.smartPause() && !o.longPause());
         }},
        // The editor.
        {"Показать редактор: the editor over the reading panel",
         {"MnShowEdit", "PumShowEdit"}, Start::Text, {},
         [](TestWindows& w) {
             TForm1& f = w.form1();
             QVERIFY(f.RichEdit1->isVisible());
             // The show and hide items take each other's place, so exactly one of the two is
             // visible in either state of the editor.
             QVERIFY(f.MnHideEdit->isVisible() && !f.MnShowEdit->isVisible());
         }},
        {"Спрятать редактор: the reading panel again",
         {"MnHideEdit", "PumHideEdit", "N38"}, Start::Editor, {},
         [](TestWindows& w) {
             TForm1& f = w.form1();
             QVERIFY(f.RichEdit1->isHidden());
             QVERIFY(!f.MnHideEdit->isVisible() && f.MnShowEdit->isVisible());
         }},
        {"Выделить все: the whole text selected", {"N24"}, Start::Editor, {},
         [](TestWindows& w) { QVERIFY(editorAllSelected(w.form1())); }},
        {"Копировать: the selection on the clipboard", {"PumCopy"}, Start::Editor,
         [](TestWindows& w) {
             // Reaching the editor state put kText on the clipboard. Clearing it makes the later
             // comparison depend on the copy itself.
             QGuiApplication::clipboard()->clear();
             chosen("N24")(w);
         },
         [](TestWindows& w) {
             QCOMPARE(QGuiApplication::clipboard()->text(), kText);
             // Copying has to leave the text in place; this is what separates the case from
             // cutting.
             QCOMPARE(w.form1().RichEdit1->toPlainText(), kText);
         }},
        {"Вырезать: the selection moved to the clipboard", {"PumCut"}, Start::Editor,
         [](TestWindows& w) {
             QGuiApplication::clipboard()->clear();
             chosen("N24")(w);
         },
         [](TestWindows& w) {
             QCOMPARE(QGuiApplication::clipboard()->text(), kText);
             QVERIFY(w.form1().RichEdit1->toPlainText().isEmpty());
         }},
        {"Вставить: the clipboard's text at the caret", {"PumPaste"}, Start::Editor,
         [](TestWindows& w) {
             QGuiApplication::clipboard()->setText(QStringLiteral("вставка "));
             // Ctrl+Home puts the caret at the start of the document, which is why the expected
             // text is the pasted words followed by kText.
             QTest::keyClick(w.form1().RichEdit1, Qt::Key_Home, Qt::ControlModifier);
         },
         [](TestWindows& w) {
             QCOMPARE(w.form1().RichEdit1->toPlainText(), QStringLiteral("вставка ") + kText);
         }},
        // The run.
        {"Старт: a run", {"PumStart"}, Start::Text, {},
         [](TestWindows& w) {
             QVERIFY(w.form1().running());
             QVERIFY(w.form1().BtStop->isVisible() && w.form1().BtStart->isHidden());
         }},
        {"Стор: the run stopped and the lines emptied", {"PumStop"}, Start::Running,
         [](TestWindows& w) {
             // Calls the timer's handler directly instead of waiting for real ticks, then makes
             // sure a line holds text. Without that the later check for an empty line would pass
             // on a run that had shown nothing.
             for (int i = 0; i < 5; ++i)
                 w.form1().T1Timer();
             QVERIFY(!w.form1().MainLines[1]->text().isEmpty());
         },
         [](TestWindows& w) {
             QVERIFY(!w.form1().running());
             QVERIFY(w.form1().BtStart->isVisible());
             QVERIFY(w.form1().MainLines[1]->text().isEmpty());
         }},
        // Music.
        {"Выбрать музыкальный файл: the file chosen plays",
         {"N34", "Pum34"}, Start::Blank,
         [](TestWindows& w) {
             // The content need not be music: the checks ask the player whether it is playing and
             // look for the "open" entry with this path among its recorded calls.
             w.dialogs.openAnswers.enqueue(
                 writeFile(w.workDir() + QStringLiteral("/музыка.mp3"), "not really music"));
         },
         [](TestWindows& w) {
             QVERIFY(w.player.playing());
             QVERIFY(w.player.calls.contains(QStringLiteral("open ") + w.workDir() +
                                             QStringLiteral("/музыка.mp3")));
         }},
        {"Начать воспроизведение: the music again",
         {"N35", "Pum35"}, Start::Blank,
         [](TestWindows& w) {
             w.dialogs.openAnswers.enqueue(
                 writeFile(w.workDir() + QStringLiteral("/музыка.mp3"), "not really music"));
             // Choosing a file starts it playing and the second item stops it, so the case begins
             // with a file known to the player but silent. The check after this line confirms that
             // before the item under test is chosen.
             steps({chosen("N34"), chosen("N36")})(w);
             QVERIFY(!w.player.playing());
         },
         [](TestWindows& w) { QVERIFY(w.player.playing()); }},
        {"Закончить воспроизведение: the music stopped",
         {"N36", "Pum36"}, Start::Blank,
         [](TestWindows& w) {
             w.dialogs.openAnswers.enqueue(
                 writeFile(w.workDir() + QStringLiteral("/музыка.mp3"), "not really music"));
             chosen("N34")(w);
             QVERIFY(w.player.playing());
         },
         [](TestWindows& w) { QVERIFY(!w.player.playing()); }},
        // About and help.
        {"О программе: the about box", {"N5"}, Start::Blank,
         [](TestWindows&) { watchForModal(); },
         [](TestWindows&) { QCOMPARE(openedModal, QStringLiteral("zl::TForm3")); }},
        {"?: the help window", {"MnHelp"}, Start::Blank,
         [](TestWindows&) { watchForModal(); },
         [](TestWindows&) { QCOMPARE(openedModal, QStringLiteral("zl::TForm4")); }},
    };
    // clang-format on
    return cases;
}

// One key pressed where a person presses it, and what it does.
struct KeyCase {
    const char* does;
    Start start;
    const char* focus; // a control of the main window; null: the window shown
    QKeyCombination key;
    // Runs after the window is active and the focus is set, so it can press keys in the same
    // control as the key under test.
    Step before;
    Step after;
};

// Shared and indexed by row in the same way as itemCases(). Rows with a null focus are the
// full-screen ones, where the key goes to whatever press() finds in that window.
const std::vector<KeyCase>& keyCases()
{
    // clang-format off
    static const std::vector<KeyCase> cases = {
        {"F1 opens the help", Start::Blank, "BtStart", Qt::Key_F1,
         [](TestWindows&) { watchForModal(); },
         [](TestWindows&) { QCOMPARE(openedModal, QStringLiteral("zl::TForm4")); }},
        {"F1 opens the help in full screen", Start::FullScreen, nullptr, Qt::Key_F1,
         [](TestWindows&) { watchForModal(); },
         [](TestWindows&) { QCOMPARE(openedModal, QStringLiteral("zl::TForm4")); }},
        {"F2 shows the editor", Start::Text, "BtStart", Qt::Key_F2, {},
         [](TestWindows& w) { QVERIFY(w.form1().RichEdit1->isVisible()); }},
        {"F2 in the editor hides it", Start::Editor, "RichEdit1", Qt::Key_F2, {},
         [](TestWindows& w) { QVERIFY(w.form1().RichEdit1->isHidden()); }},
        {"F3 on a spinner goes full screen", Start::Text, "Edit2", Qt::Key_F3, {},
         [](TestWindows& w) { QVERIFY(w.form2().isVisible() && w.form1().isHidden()); }},
        {"F3 in full screen comes back", Start::FullScreen, nullptr, Qt::Key_F3, {},
         [](TestWindows& w) { QVERIFY(w.form1().isVisible() && w.form2().isHidden()); }},
        {"Ctrl+A in the editor selects all", Start::Editor, "RichEdit1", Qt::CTRL | Qt::Key_A, {},
         [](TestWindows& w) { QVERIFY(editorAllSelected(w.form1())); }},
        {"Ctrl+C in the editor copies", Start::Editor, "RichEdit1", Qt::CTRL | Qt::Key_C,
         [](TestWindows& w) {
             QGuiApplication::clipboard()->clear();
             // Selects through the focused editor; without a selection, Ctrl+C and Ctrl+X would
             // leave the cleared clipboard empty.
             press(&w.form1(), Qt::CTRL | Qt::Key_A);
         },
         [](TestWindows& w) {
             QCOMPARE(QGuiApplication::clipboard()->text(), kText);
             QCOMPARE(w.form1().RichEdit1->toPlainText(), kText);
         }},
        {"Ctrl+X in the editor cuts", Start::Editor, "RichEdit1", Qt::CTRL | Qt::Key_X,
         [](TestWindows& w) {
             QGuiApplication::clipboard()->clear();
             press(&w.form1(), Qt::CTRL | Qt::Key_A);
         },
         [](TestWindows& w) {
             QCOMPARE(QGuiApplication::clipboard()->text(), kText);
             QVERIFY(w.form1().RichEdit1->toPlainText().isEmpty());
         }},
        {"Ctrl+V in the editor pastes", Start::Editor, "RichEdit1", Qt::CTRL | Qt::Key_V,
         [](TestWindows& w) {
             QGuiApplication::clipboard()->setText(QStringLiteral("вставка "));
             QTest::keyClick(w.form1().RichEdit1, Qt::Key_Home, Qt::ControlModifier);
         },
         [](TestWindows& w) {
             QCOMPARE(w.form1().RichEdit1->toPlainText(), QStringLiteral("вставка ") + kText);
         }},
        {"Shift+Insert in the editor pastes", Start::Editor, "RichEdit1",
         Qt::SHIFT | Qt::Key_Insert,
         [](TestWindows& w) {
             QGuiApplication::clipboard()->setText(QStringLiteral("вставка "));
             QTest::keyClick(w.form1().RichEdit1, Qt::Key_Home, Qt::ControlModifier);
         },
         [](TestWindows& w) {
             QCOMPARE(w.form1().RichEdit1->toPlainText(), QStringLiteral("вставка ") + kText);
         }},
        {"Ctrl+V on the Start button pastes nothing", Start::Text, "BtStart",
         Qt::CTRL | Qt::Key_V,
         [](TestWindows&) { QGuiApplication::clipboard()->setText(QStringLiteral("вставка ")); },
         [](TestWindows& w) { QCOMPARE(w.form1().RichEdit1->toPlainText(), kText); }},
        {"Ctrl+J opens the journal", Start::Blank, "BtStart", Qt::CTRL | Qt::Key_J, {},
         [](TestWindows& w) {
             JournalWindow* journal = w.form1().trainingMenu().journalWindow();
             // The pointer is tested first, so a key that opened nothing gives a failed check
             // instead of a crash.
             QVERIFY(journal && journal->isVisible());
         }},
        {"Ctrl+J opens the journal in full screen", Start::FullScreen, nullptr,
         Qt::CTRL | Qt::Key_J, {},
         [](TestWindows& w) {
             JournalWindow* journal = w.form1().trainingMenu().journalWindow();
             QVERIFY(journal && journal->isVisible());
         }},
    };
    // clang-format on
    return cases;
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs that slot once
// per row. Each row or plain test builds its own TestWindows, so window state does not carry over.
// The clipboard, the application's override cursor and openedModal are shared by the whole
// process, and the cases that depend on them set or reset them.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowAtDefaults();
    void topBandAndStatusStripRead();
    void hintsSayWhatADoubleClickDoes_data();
    void hintsSayWhatADoubleClickDoes();
    void menusReadInOrder_data();
    void menusReadInOrder();
    void checkedAtFirstStart();
    void itemsDoWhatTheySay_data();
    void itemsDoWhatTheySay();
    void keysReachTheItemThatActs_data();
    void keysReachTheItemThatActs();
    void rightClickOpensTheAreasMenu_data();
    void rightClickOpensTheAreasMenu();
    void spinnersStepWrapAndClamp();
    void popupMenu1FollowsEditorAndWindow();
    void viewMenuFollowsEditor();
    void checkableItemsToggleOnceThroughTheirHandler();
    void pressedKeysTriggerTheItem();
};

void TestMainWindow::windowAtDefaults()
{
    TestWindows w;
    TForm1& f = w.form1();
    QCOMPARE(f.windowTitle(), QStringLiteral("Зорколист 2.1"));
    // Outer sizes, the frame included.
    QCOMPARE(f.frameGeometry(), QRect(19, 22, 610, 386));
    // Asks for less than the window allows. resize() counts the client area, but the minimum is
    // checked on the outer size, which has to stop at 487 by 260.
    f.resize(300, 100);
    QCOMPARE(f.frameGeometry().size(), QSize(487, 260));

    QCOMPARE(f.MainPanel->color(), QColor(Qt::black));
    QCOMPARE(f.MainPanel->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(f.MainPanel->font().pixelSize(), 64);
    QCOMPARE(f.MainPanel->font().family(), QStringLiteral("Bookman Old Style"));
    // A serif Bookman face stands in for the default one.
    QVERIFY2(QFontInfo(f.MainPanel->font()).family().contains(QStringLiteral("Bookman")),
             qPrintable(QFontInfo(f.MainPanel->font()).family()));
    QCOMPARE(f.font().pixelSize(), 11);
    // Accepts a substitute family for the interface font; if the family resolved is MS Sans Serif
    // itself, it has to match the request exactly.
    QVERIFY(QFontInfo(f.font()).family() != QStringLiteral("MS Sans Serif") ||
            QFontInfo(f.font()).exactMatch());

    QCOMPARE(f.PnTimeAndSpeed->height(), 17);
    QCOMPARE(f.MainPanel->width(), f.width());
    QVERIFY(!f.fullScreenVisible());
    QVERIFY(w.form2().isHidden());
}

void TestMainWindow::topBandAndStatusStripRead()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Left to right on one row, none over another: the run button, then the spinners, each a
    // caption and its value.
    const QList<QWidget*> band{f.BtStart, f.Panel7, f.Panel8, f.Panel9, f.Panel10};
    for (qsizetype i = 1; i < band.size(); ++i) {
        QCOMPARE(band[i]->y(), band[0]->y());
        // QRect::right() is the last column inside the rectangle, x + width - 1. A control at 0
        // with a width of 75 ends at 74, so a neighbour starting at 75 touches it without covering
        // it and passes.
        QVERIFY2(band[i]->x() > band[i - 1]->geometry().right(), qPrintable(band[i]->objectName()));
    }
    QStringList read{f.BtStart->text()};
    for (const auto& [panel, edit] : {std::pair{f.Panel7, f.Edit1}, std::pair{f.Panel8, f.Edit2},
                                      std::pair{f.Panel9, f.Edit3}, std::pair{f.Panel10, f.Edit4}})
        read << panel->caption() + QLatin1Char('|') + edit->text();
    // The leading spaces belong to the captions and are compared too. The numbers are the
    // first-start values: 0 percent, 150, 10 and 1.
    QCOMPARE(read, QStringList({QStringLiteral("Старт"), QStringLiteral(" Прочитано%|0"),
                                QStringLiteral(" Задержка|150"), QStringLiteral("  Длина|10"),
                                QStringLiteral("  Строки|1")}));
    // The values are not typed in.
    QTest::keyClicks(f.Edit2, QStringLiteral("9"));
    QCOMPARE(f.Edit2->text(), QStringLiteral("150"));

    // The status strip: the reading time and the speed in characters.
    QStringList strip;
    // Walks both panels of each pair and keeps the visible ones, so two entries show that one of
    // the times and one of the speeds is on display.
    for (TPanel* panel : {f.PnReading, f.PnWork, f.PnSigns, f.PnWords}) {
        if (panel->isVisible())
            strip << panel->caption();
    }
    QCOMPARE(strip, QStringList({QStringLiteral("0:00:00   "),
                                 QStringLiteral("  Скорость чтения в знаках в минуту")}));

    // During a run "Стоп" takes the place of "Старт".
    QVERIFY(reach(w, Start::Running));
    QVERIFY(f.BtStart->isHidden() && f.BtStop->isVisible());
    QCOMPARE(f.BtStop->text(), QStringLiteral("Стоп"));
    // A hidden widget keeps its geometry, so the Start button's place can still be compared while
    // Stop is showing.
    QCOMPARE(f.BtStop->geometry(), f.BtStart->geometry());
}

void TestMainWindow::hintsSayWhatADoubleClickDoes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shows"); // "Edit<n> <value>", a time, or the speed panel shown

    // A spinner has two rows, one for its caption panel and one for its edit, since either can be
    // double-clicked. The control's object name also serves as the row's name, so it has to be
    // unique.
    const char* rows[][3] = {
        {"Panel7", "В начало текста", "Edit1 0"},
        {"Edit1", "В начало текста", "Edit1 0"},
        {"Panel8", "Задержка --> 150", "Edit2 150"},
        {"Edit2", "Задержка --> 150", "Edit2 150"},
        {"Panel9", "Длина строки --> 10", "Edit3 10"},
        {"Edit3", "Длина строки --> 10", "Edit3 10"},
        {"Panel10", "Количество строк --> 1", "Edit4 1"},
        {"Edit4", "Количество строк --> 1", "Edit4 1"},
        {"PnReading", "Установить время чтения --> 0", "0:00:00"},
        {"PnWork", "Установить вермя работы --> 0", "0:00:00"},
        {"PnWords", "Переключить на скорость в знаках в минуту", "PnSigns"},
        {"PnSigns", "Переключить на скорость в словах в минуту", "PnWords"},
    };
    for (const auto& [control, hint, shows] : rows)
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(hint)
                               << QString::fromLatin1(shows);
}

// Each hint names what a double click on its control does; every control is first moved away
// from what its hint names: the spinners a step up, a run of a minute and more.
void TestMainWindow::hintsSayWhatADoubleClickDoes()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    QFETCH(QString, shows);

    TestWindows w;
    TForm1& f = w.form1();
    // Text is loaded first because the percent spinner keeps 0 while the editor is empty, and the
    // step up below would not move it.
    QVERIFY(reach(w, Start::Text));
    auto* widget = f.findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), hint);

    for (TUpDown* upDown : {f.UpDown1, f.UpDown2, f.UpDown3, f.UpDown4})
        upDown->click(TUpDown::Button::Up);
    QTest::mouseClick(f.BtStart, Qt::LeftButton);
    // Moves the test clock by 65 seconds between Start and Stop, with one timer tick in between,
    // so that the times differ from "0:00:00" without a real wait.
    w.clock.advance(65000);
    f.T2Timer();
    QTest::mouseClick(f.BtStop, Qt::LeftButton);
    // The work time and the speed in words are hidden at first start, so their rows switch them on
    // before the double click; the other controls are already showing.
    if (control == QStringLiteral("PnWork"))
        QVERIFY(choose(f.MnShowTimeOfWork));
    if (control == QStringLiteral("PnWords"))
        QVERIFY(choose(f.MnShowSpeedInWords));
    f.Timer1Timer();
    QVERIFY(widget->isVisible());
    // Reads the edits anew on each call, once before the double click and once after it.
    const auto values = [&f] {
        return QStringList{f.Edit1->text(), f.Edit2->text(), f.Edit3->text(), f.Edit4->text()};
    };
    const QStringList before = values();
    // For the two time rows, makes sure the time has moved away from zero. The captions are padded
    // with spaces, hence trimmed().
    if (!shows.startsWith(QStringLiteral("Edit")) && !shows.startsWith(QStringLiteral("Pn")))
        QVERIFY(static_cast<TPanel*>(widget)->caption().trimmed() != shows);

    QTest::mouseDClick(widget, Qt::LeftButton);
    if (shows.startsWith(QStringLiteral("Edit"))) {
        // The spinner's value back at the one named, the others as they were.
        const int index = shows.mid(4, 1).toInt() - 1;
        const QString value = shows.section(QLatin1Char(' '), 1);
        QVERIFY(before[index] != value);
        QStringList expected = before;
        expected[index] = value;
        QCOMPARE(values(), expected);
    } else if (shows.startsWith(QStringLiteral("Pn"))) {
        QVERIFY(f.findChild<TPanel*>(shows)->isVisible());
        QVERIFY(widget->isHidden());
    } else {
        f.Timer1Timer(); // the work time shows with the next second's tick, no time later
        QCOMPARE(static_cast<TPanel*>(widget)->caption().trimmed(), shows);
        // Resetting a time has to leave all four spinners alone.
        QCOMPARE(values(), before);
    }
}

void TestMainWindow::menusReadInOrder_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("reads");

    // The enum travels as an int, a type a test column can hold without registration, and is
    // turned back into Start in the test. Captions go through fromUtf8 because they are Cyrillic;
    // menu names are plain ASCII.
    auto row = [](const char* name, Start start, const char* menu, const char* reads) {
        QTest::newRow(name) << int(start) << QString::fromLatin1(menu) << QString::fromUtf8(reads);
    };
    row("menu bar", Start::Blank, "MainMenu1",
        "&Файл | &Вид | &Настройки | &Показать редактор | &Музыка | &О программе | &Тренировка");
    row("menu bar, editor shown", Start::Editor, "MainMenu1",
        "&Файл | &Вид | &Настройки | С&прятать редактор | &Музыка | &О программе | &Тренировка");
    row("Файл", Start::Text, "N1",
        "Загрузить из файла | Загрузить из буфера | - | Сохранить редактор | Очистить редактор | - "
        "| Выход из программы");
    row("Вид", Start::Blank, "N2",
        "Шрифт | Фон | - | Время Скорость | - | Шрифт редактора | Фон редактора | - "
        "| Полный экран F3 | - | Восстановить вид");
    row("Время Скорость", Start::Blank, "N3",
        "Показывать Время и Скорость | - | Время быстрого чтения | Время работы программы | - "
        "| Скорость чтения в знаках в минуту | Скорость чтения в словах в минуту");
    row("Настройки", Start::Blank, "N22",
        "Реагировать на знаки препинания | Пауза | - | Убирать переносы | Читать бесконечно "
        "| Приостанавливаться при потере активности | Помнить чтение, редактор, музыку | - "
        "| Восстановить настройки");
    row("Пауза", Start::Blank, "MnPause", "Без паузы | Малая | Большая | Умная");
    row("Музыка", Start::Blank, "N4",
        "Выбрать музыкальный файл | Начать воспроизведение | Закончить воспроизведение");
    // This menu is read in four states. A run swaps "Старт" for "Стор", the open editor swaps the
    // show item for the hide item, and full screen swaps "Полный экран F3" for "Окно", which has
    // no key beside it.
    row("reading panel", Start::Blank, "PopupMenu1",
        "Файл | - | Старт | - | Шрифт | Фон | - | Настройки | Музыка | - | Показать редактор F2 "
        "| Полный экран F3 | - | Выход из программы");
    row("reading panel, running", Start::Running, "PopupMenu1",
        "Файл | - | Стор | - | Шрифт | Фон | - | Настройки | Музыка | - | Показать редактор F2 "
        "| Полный экран F3 | - | Выход из программы");
    row("reading panel, editor shown", Start::Editor, "PopupMenu1",
        "Файл | - | Старт | - | Шрифт | Фон | - | Настройки | Музыка | - | Спрятать редактор F2 "
        "| Полный экран F3 | - | Выход из программы");
    row("reading panel, full screen", Start::FullScreen, "PopupMenu1",
        "Файл | - | Старт | - | Шрифт | Фон | - | Настройки | Музыка | - | Показать редактор F2 "
        "| Окно | - | Выход из программы");
    row("reading panel's Файл", Start::Text, "PumFile",
        "Загрузить из файла | Загрузить из буфера | - | Сохранить редактор | Очистить редактор | - "
        "| Выход из программы");
    row("reading panel's Настройки", Start::Blank, "PumTumes",
        "Убирать переносы | Читать бесконечно | Останавливаться при потере фокуса "
        "| Реагировать на знаки препинания | Пауза");
    row("reading panel's Пауза", Start::Blank, "PumPause", "Без паузы | Малая | Большая | Умная");
    row("reading panel's Музыка", Start::Blank, "N40",
        "Выбрать музыкальный файл | Начать воспроизведение | Закончить воспроизведение");
    row("editor", Start::Editor, "PopupMenu2",
        "Выделить все Ctrl+A | - | Копировать Ctrl+C | Вырезать Ctrl+X | Вставить Ctrl+V | - "
        "| Шрифт редактора | Фон редактора | - | Спрятать редактор F2");
    row("status strip", Start::Blank, "PopupMenu3",
        "Показывть время и скорость | - | Время работы программы | Время быстрого чтения | - "
        "| Скорость чтения в знаках в минуту | Скорость чтения в словах в минуту");
}

// The items as a person reads them in each menu, with the keys the menus show; hidden items
// are not read.
void TestMainWindow::menusReadInOrder()
{
    QFETCH(int, start);
    QFETCH(QString, menu);
    QFETCH(QString, reads);

    TestWindows w;
    TForm1& f = w.form1();
    QVERIFY(reach(w, Start(start)));
    // The menu bar is no QMenu and needs no opening, so it is read directly.
    if (menu == QStringLiteral("MainMenu1")) {
        QCOMPARE(reading(f.menuBar()), reads);
        return;
    }
    auto* opened = f.findChild<QMenu*>(menu);
    QVERIFY(opened);
    // menuPath() gives the menus around this one, and the menu itself goes last. A popup menu with
    // nothing around it is simply opened alone.
    QList<QMenu*> path = menuPath(opened->menuAction());
    path << opened;
    QString read;
    // Read inside the callback, while the menu is open, so the text reflects whatever the opening
    // changed.
    whileOpen(path, [&] { read = reading(opened); });
    QCOMPARE(read, reads);
}

void TestMainWindow::checkedAtFirstStart()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Every menu open, as a person would look through them; the trainer's menu aside.
    QSet<QAction*> trainer;
    // Held in a std::function because a lambda has no name to call itself by. It gathers the items
    // of the trainer's menu and of its submenus, to be left out of the comparison below.
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            trainer.insert(a);
            if (a->menu())
                collect(a->menu());
        }
    };
    collect(f.trainingMenu().menu());
    QStringList checked;
    for (QMenu* menu : {f.PopupMenu1, f.PumTumes->menu(), f.PumPause->menu(), f.PopupMenu3}) {
        QList<QMenu*> path = menuPath(menu->menuAction());
        path << menu;
        // The empty callback is enough here: the point is that the popup menus have been opened
        // once before their check marks are read.
        whileOpen(path, [] {});
    }
    for (QAction* a : f.findChildren<QAction*>()) {
        // Actions without an object name are left out, since the comparison is by name and they
        // could not be listed.
        if (!a->objectName().isEmpty() && !trainer.contains(a) && a->isChecked())
            checked << a->objectName();
    }
    // findChildren() follows the object tree, so sorting keeps the comparison independent of the
    // order in which the items were created.
    checked.sort();
    QCOMPARE(checked,
             names({"MnReactOnSigns", "MnShowPicture", "MnShowSpeedInSigns", "MnShowTimeAndSpeed",
                    "MnShowTimeOfReading", "MnSmartPause", "PumReactOnSigns", "PumShowSpeedInSigns",
                    "PumShowTimeAndSpeed", "PumShowTimeOfReading", "PumSmartPause"}));
}

void TestMainWindow::itemsDoWhatTheySay_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("item");
    const auto& cases = itemCases();
    for (int row = 0; row < int(cases.size()); ++row) {
        // One case spreads over several rows with the same index: the exit case gives three, for
        // MnExit, N61 and PumExit.
        for (const char* item : cases[row].items)
            QTest::addRow("%s [%s]", cases[row].does, item) << row << QString::fromLatin1(item);
    }
}

// Each item, chosen in its menu, does what its caption says; a popup twin does what its
// main-menu item does.
void TestMainWindow::itemsDoWhatTheySay()
{
    QFETCH(int, row);
    QFETCH(QString, item);
    const ItemCase& c = itemCases()[row];

    // The help document is written just for the help row; the other items run without one in the
    // start folder.
    const bool help = item == QStringLiteral("MnHelp");
    TestWindows w(QString(), [help](TestWindows& w) {
        if (help)
            writeHelp(w);
    });
    QVERIFY(reach(w, c.start));
    // A case may leave `before` empty, and calling an empty std::function would throw.
    if (c.before) {
        c.before(w);
        if (QTest::currentTestFailed())
            return;
    }
    auto* action = w.form1().findChild<QAction*>(item);
    QVERIFY(action);
    QVERIFY(choose(action));
    c.after(w);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.messages.join(QLatin1Char('\n'))));
    // An answer left in a queue means that its dialog was never asked for, even if the visible
    // result happened to be right.
    QVERIFY(w.dialogs.openAnswers.isEmpty() && w.dialogs.saveAnswers.isEmpty());
    QVERIFY(w.dialogs.fontAnswers.isEmpty() && w.dialogs.colorAnswers.isEmpty());
}

void TestMainWindow::keysReachTheItemThatActs_data()
{
    QTest::addColumn<int>("row");
    const auto& cases = keyCases();
    for (int row = 0; row < int(cases.size()); ++row)
        QTest::newRow(cases[row].does) << row;
}

// Keys pressed in the real windows, through the key dispatcher the program installs.
void TestMainWindow::keysReachTheItemThatActs()
{
    QFETCH(int, row);
    const KeyCase& c = keyCases()[row];

    TestWindows w(QString(), writeHelp);
    TForm1& f = w.form1();
    QVERIFY(reach(w, c.start));
    QWidget* window = shownWindow(w);
    window->activateWindow();
    // Keyboard focus belongs to the active window, so the focus check below cannot hold until the
    // window system has activated this one. The order is activate, focus, prepare, press.
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (c.focus) {
        auto* focus = f.findChild<QWidget*>(QString::fromLatin1(c.focus));
        QVERIFY(focus && focus->isVisible());
        focus->setFocus();
        QCOMPARE(QApplication::focusWidget(), focus);
    }
    if (c.before) {
        c.before(w);
        if (QTest::currentTestFailed())
            return;
    }
    press(window, c.key);
    c.after(w);
}

void TestMainWindow::rightClickOpensTheAreasMenu_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("menu");

    // "line" and "Form2" are names this test resolves itself; the others are object names looked
    // up below the main window.
    auto row = [](const char* name, Start start, const char* area, const char* menu) {
        QTest::newRow(name) << int(start) << QString::fromLatin1(area) << QString::fromLatin1(menu);
    };
    row("reading panel", Start::Blank, "MainPanel", "PopupMenu1");
    row("a display line", Start::Running, "line", "PopupMenu1");
    row("Start button", Start::Blank, "BtStart", "PopupMenu1");
    row("Stop button", Start::Running, "BtStop", "PopupMenu1");
    row("percent panel", Start::Blank, "Panel7", "PopupMenu1");
    row("delay value", Start::Blank, "Edit2", "PopupMenu1");
    row("length spinner", Start::Blank, "UpDown3", "PopupMenu1");
    row("editor", Start::Editor, "RichEdit1", "PopupMenu2");
    row("reading time", Start::Blank, "PnReading", "PopupMenu3");
    row("speed figure", Start::Blank, "PnSigns1", "PopupMenu3");
    row("full-screen panel", Start::FullScreen, "Form2", "PopupMenu1");
}

void TestMainWindow::rightClickOpensTheAreasMenu()
{
    QFETCH(int, start);
    QFETCH(QString, area);
    QFETCH(QString, menu);

    TestWindows w;
    TForm1& f = w.form1();
    QVERIFY(reach(w, Start(start)));
    QWidget* clicked = nullptr;
    if (area == QStringLiteral("Form2")) {
        clicked = w.form2().MainPanel;
    } else if (area == QStringLiteral("line")) {
        // Ticks the run forward by hand until a display line holds text, so the click lands on a
        // line in use.
        for (int i = 0; i < 5; ++i)
            f.T1Timer();
        clicked = f.MainLines[1];
        QVERIFY(!f.MainLines[1]->text().isEmpty());
    } else {
        clicked = f.findChild<QWidget*>(area);
    }
    QVERIFY(clicked && clicked->isVisible());
    QMenu* opened = menuOpenedBy(clicked);
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), menu);
    // The menu registered for the clicked widget has to be the very one that opened, so the lookup
    // and the click are checked against each other.
    QCOMPARE(ContextMenus::of(clicked), opened);
}

void TestMainWindow::spinnersStepWrapAndClamp()
{
    TestWindows w;
    TForm1& f = w.form1();
    // The percent spinner wraps at both ends; it keeps 0 while the editor is empty, so give it
    // text first, long enough that the caret placed at 99% stays short of the end (which would
    // send the position back to the start).
    f.RichEdit1->setPlainText(QStringLiteral("текст ").repeated(50));
    // From 99, up gives 0; from 0, down gives 99. The edit is then checked to have followed the
    // spinner round.
    f.UpDown1->setPosition(99);
    f.UpDown1->click(TUpDown::Button::Up);
    QCOMPARE(f.UpDown1->position(), 0);
    f.UpDown1->click(TUpDown::Button::Down);
    QCOMPARE(f.UpDown1->position(), 99);
    QCOMPARE(f.Edit1->text(), QStringLiteral("99"));

    struct Bound {
        TUpDown* upDown;
        int min, max;
    };
    // These three stop at their limits: the second spinner stays at 9000 on a further step up and
    // at 50 on a further step down.
    for (const Bound& b :
         {Bound{f.UpDown2, 50, 9000}, Bound{f.UpDown3, 1, 50}, Bound{f.UpDown4, 1, 9}}) {
        b.upDown->setPosition(b.max);
        b.upDown->click(TUpDown::Button::Up);
        QCOMPARE(b.upDown->position(), b.max);
        b.upDown->setPosition(b.min);
        b.upDown->click(TUpDown::Button::Down);
        QCOMPARE(b.upDown->position(), b.min);
    }
    f.UpDown2->setPosition(1500);
    QCOMPARE(f.Edit2->text(), QStringLiteral("1500"));
    // One digit is enough, since this spinner's highest value is 9.
    QCOMPARE(f.Edit4->maxLength(), 1);

    // The edit's change follows the spinner, so its handler sees each new position.
    QSignalSpy changes(f.Edit3, &QLineEdit::textChanged);
    f.UpDown3->setPosition(12);
    // Going from 10 to 12 has to give one change of text, without passing through 11.
    QCOMPARE(changes.size(), 1);
    // Up and down keys in the edit step the spinner.
    QTest::keyClick(f.Edit3, Qt::Key_Up);
    QCOMPARE(f.UpDown3->position(), 13);
}

// The reading panel's menu, opened by right clicks, in the states a person reaches with the
// editor's item, the full-screen key and the Start button.
void TestMainWindow::popupMenu1FollowsEditorAndWindow()
{
    TestWindows w;
    TForm1& f = w.form1();
    QVERIFY(reach(w, Start::Text));
    // The menu is opened before each group of checks, because the item states read afterwards are
    // those left by that opening.
    QCOMPARE(menuOpenedBy(f.MainPanel), f.PopupMenu1);
    QVERIFY(f.PumStart->isVisible());
    QVERIFY(!f.PumStop->isVisible());
    QVERIFY(!f.PumWindow->isVisible());
    QVERIFY(f.PumFullScreen->isVisible() && f.PumFullScreen->isEnabled());
    QVERIFY(f.PumShowEdit->isVisible() && f.PumShowEdit->isEnabled());
    QVERIFY(!f.PumHideEdit->isVisible());
    QVERIFY(f.PumFont->isEnabled() && f.PumBackGround->isEnabled());

    // Editor shown: no full screen, no reading font or background.
    QVERIFY(choose(f.MnShowEdit));
    // The right click goes to the Start button here, since the editor now lies over the reading
    // panel and has a menu of its own.
    QCOMPARE(menuOpenedBy(f.BtStart), f.PopupMenu1);
    QVERIFY(!f.PumFullScreen->isEnabled());
    QVERIFY(!f.PumShowEdit->isVisible());
    QVERIFY(f.PumHideEdit->isVisible());
    QVERIFY(!f.PumFont->isEnabled() && !f.PumBackGround->isEnabled());
    QVERIFY(choose(f.PumHideEdit));
    QVERIFY(f.RichEdit1->isHidden());

    // A run: "Стор" instead of "Старт".
    QTest::mouseClick(f.BtStart, Qt::LeftButton);
    QVERIFY(f.running());
    QCOMPARE(menuOpenedBy(f.MainPanel), f.PopupMenu1);
    QVERIFY(!f.PumStart->isVisible() && f.PumStop->isVisible());
    QVERIFY(choose(f.PumStop));
    QVERIFY(!f.running());

    // On the full-screen window: "Окно" instead of "Полный экран", no editor.
    f.activateWindow();
    // press() sends a key to the window, and the window has to be active for the key to act as it
    // does for a person.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    press(&f, Qt::Key_F3);
    QVERIFY(w.form2().isVisible() && f.isHidden());
    QCOMPARE(menuOpenedBy(w.form2().MainPanel), f.PopupMenu1);
    QVERIFY(f.PumWindow->isVisible());
    QVERIFY(!f.PumFullScreen->isVisible());
    // In full screen the editor item stays in the menu but cannot be chosen, unlike the
    // full-screen item, which disappears.
    QVERIFY(f.PumShowEdit->isVisible() && !f.PumShowEdit->isEnabled());
    QVERIFY(choose(f.PumWindow));
    QVERIFY(f.isVisible() && w.form2().isHidden());
}

void TestMainWindow::viewMenuFollowsEditor()
{
    TestWindows w;
    TForm1& f = w.form1();
    QVERIFY(reach(w, Start::Text));
    whileOpen({f.N2->menu()}, [&] {
        // A QVERIFY that fails inside the callback leaves the callback alone. whileOpen() still
        // closes the menu, and the test goes on but is recorded as failed.
        QVERIFY(!f.MnEditFont->isEnabled() && !f.MnEditColor->isEnabled());
        QVERIFY(f.N13->isEnabled() && f.N14->isEnabled());
    });
    QVERIFY(choose(f.MnShowEdit));
    whileOpen({f.N2->menu()}, [&] {
        QVERIFY(f.MnEditFont->isEnabled() && f.MnEditColor->isEnabled());
        // The two pairs trade places: with the editor shown, its font and background can be chosen
        // and those of the reading panel cannot.
        QVERIFY(!f.N13->isEnabled() && !f.N14->isEnabled());
    });
}

void TestMainWindow::checkableItemsToggleOnceThroughTheirHandler()
{
    TestWindows w;
    TForm1& f = w.form1();
    QVERIFY(!f.MnRemAll->isChecked());
    // trigger() flips a checkable action by itself. If the handler flipped it again, the mark
    // would be back where it started, which is what the checks after each call would catch.
    f.MnRemAll->trigger();
    QVERIFY(f.MnRemAll->isChecked());
    f.MnRemAll->trigger();
    QVERIFY(!f.MnRemAll->isChecked());
}

void TestMainWindow::pressedKeysTriggerTheItem()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.BtStart->setFocus();
    QCOMPARE(QApplication::focusWidget(), f.BtStart);
    QSignalSpy help(f.ActHelp, &QAction::triggered);
    // With the popup menu not yet opened, F2 is expected to act through the popup's item. The part
    // after the full-screen visit expects the main menu's item instead.
    QSignalSpy showEdit(f.PumShowEdit, &QAction::triggered);
    QTest::keyClick(f.BtStart, Qt::Key_F1);
    QTest::keyClick(f.BtStart, Qt::Key_F2);
    QCOMPARE(help.size(), 1);
    QCOMPARE(showEdit.size(), 1);
    // F2 opened the editor, which took the focus; hiding it gives the focus back to Start.
    QTest::keyClick(f.RichEdit1, Qt::Key_F2);
    QVERIFY(f.RichEdit1->isHidden());
    QCOMPARE(QApplication::focusWidget(), f.BtStart);

    // The reading panel's menu opened in full screen leaves its editor item disabled; back in
    // the main window the main menu's item takes F2 until the menu opens again.
    QTest::keyClick(f.BtStart, Qt::Key_F3);
    QVERIFY(w.form2().isVisible());
    QCOMPARE(menuOpenedBy(w.form2().MainPanel), f.PopupMenu1);
    // Confirms the condition the rest of the test rests on: the popup's item is disabled, and it
    // stays so because the menu is not opened again before F2 is pressed.
    QVERIFY(!f.PumShowEdit->isEnabled());
    QTest::keyClick(&w.form2(), Qt::Key_F3);
    QVERIFY(f.isVisible());
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.BtStart->setFocus();
    // Created just before the key press, so the count of one belongs to that press alone.
    QSignalSpy menuShowEdit(f.MnShowEdit, &QAction::triggered);
    QTest::keyClick(f.BtStart, Qt::Key_F2);
    QCOMPARE(menuShowEdit.size(), 1);
    QVERIFY(f.RichEdit1->isVisible());
}

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because a Q_OBJECT class defined in a .cpp file has its generated code compiled in here.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
