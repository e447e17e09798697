// Tests of the main window at its defaults: controls, menus, spinners, menu-opening handlers, keys.
#include "support/Checks.h"
#include "support/TestWindows.h"
#include "ui/widgets/ContextMenus.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/TrainingMenu.h"

#include <QAction>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSet>
#include <QTest>
#include <QTextEdit>

#include <functional>

using namespace zl;
using zl::test::names;
using zl::test::TestWindows;

namespace {

QStringList names(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->objectName();
    return out;
}


QAction* action(TForm1& form, const char* name)
{
    auto* a = form.findChild<QAction*>(QString::fromLatin1(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowAtDefaults();
    void controlsAtDefaults_data();
    void controlsAtDefaults();
    void menuBarOrderAndSubmenus();
    void defaultChecksHiddenAndShortcuts();
    void popupMenusInOrder();
    void spinnersStepWrapAndClamp();
    void popupMenu1FollowsEditorAndWindow();
    void viewMenuFollowsEditor();
    void checkableItemsToggleOnceThroughTheirHandler();
    void keysReachTheFirstMenuHoldingThem_data();
    void keysReachTheFirstMenuHoldingThem();
    void pressedKeysTriggerTheItem();
};

void TestMainWindow::windowAtDefaults()
{
    TestWindows w;
    TForm1& f = w.form1();
    QCOMPARE(f.windowTitle(), QStringLiteral("Зорколист 2.1"));
    // Outer sizes, the frame included.
    QCOMPARE(f.frameGeometry(), QRect(19, 22, 610, 386));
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
    QVERIFY(QFontInfo(f.font()).family() != QStringLiteral("MS Sans Serif") ||
            QFontInfo(f.font()).exactMatch());

    QCOMPARE(f.PnTimeAndSpeed->height(), 17);
    QCOMPARE(f.MainPanel->width(), f.width());
    QVERIFY(!f.fullScreenVisible());
    QVERIFY(w.form2().isHidden());
}

void TestMainWindow::controlsAtDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("visible");

    auto row = [](const char* name, QRect g, const char* text, const char* hint, bool visible) {
        QTest::newRow(name) << QString::fromLatin1(name) << g << QString::fromUtf8(text)
                            << QString::fromUtf8(hint) << visible;
    };
    row("BtStart", {6, 6, 97, 25}, "Старт", "", true);
    row("BtStop", {6, 6, 97, 25}, "Стоп", "", false);
    row("Panel7", {106, 6, 120, 25}, " Прочитано%", "В начало текста", true);
    row("Panel8", {230, 6, 120, 25}, " Задержка", "Задержка --> 150", true);
    row("Panel9", {354, 6, 120, 25}, "  Длина", "Длина строки --> 10", true);
    row("Panel10", {478, 6, 120, 25}, "  Строки", "Количество строк --> 1", true);
    row("Edit1", {73, 3, 28, 18}, "0", "В начало текста", true);
    row("Edit2", {65, 3, 36, 18}, "150", "Задержка --> 150", true);
    row("Edit3", {73, 3, 28, 18}, "10", "Длина строки --> 10", true);
    row("Edit4", {73, 3, 28, 18}, "1", "Количество строк --> 1", true);
    row("UpDown1", {101, 3, 15, 18}, "", " ", true);
    row("RichEdit1", {}, "", "", false); // placed below the top band by the resize handler
    row("Memo1", {256, 72, 121, 65}, "", "", false);
    row("MediaPlayer1", {160, 272, 253, 30}, "", "", false);
    row("Mediapanel", {104, 112, 0, 0}, "", "", true);
    row("PnReading", {}, "0:00:00   ", "Установить время чтения --> 0", true);
    row("PnWork", {}, "", "Установить вермя работы --> 0", false);
    row("PnWords", {}, "  Скорость чтения в словах в минуту",
        "Переключить на скорость в знаках в минуту", false);
    row("PnSigns", {}, "  Скорость чтения в знаках в минуту",
        "Переключить на скорость в словах в минуту", true);
}

void TestMainWindow::controlsAtDefaults()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, visible);

    TestWindows w;
    auto* widget = w.form1().findChild<QWidget*>(name);
    QVERIFY(widget);
    if (geometry.isValid() || name == QStringLiteral("Mediapanel"))
        QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->toolTip(), hint);
    QCOMPARE(widget->isVisible(), visible);
    if (auto* b = qobject_cast<QPushButton*>(widget))
        QCOMPARE(b->text(), text);
    else if (auto* p = qobject_cast<TPanel*>(widget))
        QCOMPARE(p->caption(), text);
    else if (auto* e = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(e->text(), text);
        QVERIFY(e->isReadOnly());
    }
}

void TestMainWindow::menuBarOrderAndSubmenus()
{
    TestWindows w;
    TForm1& f = w.form1();
    QCOMPARE(names(f.menuBar()->actions()),
             names({"N1", "N2", "N22", "MnShowEdit", "MnHideEdit", "N4", "N5", "MnHelp",
                "trainingMenu"}));
    for (const char* command : {"MnShowEdit", "MnHideEdit", "N5", "MnHelp"})
        QVERIFY2(!action(f, command)->menu(), command);

    QCOMPARE(names(f.N1->menu()->actions()), names({"MnLoadFromFile", "MnLoadFromBuffer", "N8",
                                                "MnSaveEdit", "MnClearEdit", "N11", "MnExit"}));
    QCOMPARE(names(f.N2->menu()->actions()),
             names({"N13", "N14", "N15", "N39", "N3", "N26", "MnEditFont", "MnEditColor", "N17",
                "MnFulScreen", "N25", "MnSetView"}));
    QCOMPARE(names(f.N15->menu()->actions()), names({"N44", "MnPictClip", "MnShowPicture"}));
    QCOMPARE(names(f.N3->menu()->actions()),
             names({"MnShowTimeAndSpeed", "N6", "MnShowTimeOfReading", "MnShowTimeOfWork", "N21",
                "MnShowSpeedInSigns", "MnShowSpeedInWords"}));
    QCOMPARE(names(f.N22->menu()->actions()),
             names({"MnReactOnSigns", "MnPause", "N7", "MnDelMin", "MnReadNonStop", "MnReactOnFocus",
                "MnRemAll", "N27", "N28"}));
    QCOMPARE(names(f.MnPause->menu()->actions()),
             names({"MnWithoutPause", "MnShortPause", "MnLongPause", "MnSmartPause"}));
    QCOMPARE(names(f.N4->menu()->actions()), names({"N34", "N35", "N36"}));

    QCOMPARE(f.N1->text(), QStringLiteral("&Файл"));
    QCOMPARE(f.MnHideEdit->text(), QStringLiteral("С&прятать редактор"));
    QCOMPARE(f.MnReactOnFocus->text(), QStringLiteral("Приостанавливаться при потере активности"));
    QCOMPARE(f.N7->isSeparator(), true);
}

void TestMainWindow::defaultChecksHiddenAndShortcuts()
{
    TestWindows w;
    TForm1& f = w.form1();
    QStringList checked, hidden;
    QMap<QString, int> shortcuts;
    // The trainer's menu after the program's own menus has its own items and keys.
    QSet<QAction*> trainer;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            trainer.insert(a);
            if (a->menu())
                collect(a->menu());
        }
    };
    collect(f.trainingMenu().menu());
    QList<int> trainerKeys;
    for (QAction* a : std::as_const(trainer))
        if (!a->shortcut().isEmpty())
            trainerKeys << a->shortcut()[0].toCombined();
    for (QAction* a : f.findChildren<QAction*>()) {
        if (a->objectName().isEmpty() || trainer.contains(a))
            continue;
        if (a->isChecked())
            checked << a->objectName();
        if (!a->isVisible())
            hidden << a->objectName();
        if (!a->shortcut().isEmpty())
            shortcuts[a->objectName()] = a->shortcut()[0].toCombined();
    }
    checked.sort();
    hidden.sort();
    QCOMPARE(checked, names({"MnReactOnSigns", "MnShowPicture", "MnShowSpeedInSigns",
                         "MnShowTimeAndSpeed", "MnShowTimeOfReading", "MnSmartPause"}));
    QCOMPARE(hidden, names({"MnHelp", "MnHideEdit", "N15", "pum1"}));

    const QMap<QString, int> expected{
        {QStringLiteral("ActHelp"), Qt::Key_F1},
        {QStringLiteral("MnShowEdit"), Qt::Key_F2},
        {QStringLiteral("MnHideEdit"), Qt::Key_F2},
        {QStringLiteral("PumShowEdit"), Qt::Key_F2},
        {QStringLiteral("PumHideEdit"), Qt::Key_F2},
        {QStringLiteral("N38"), Qt::Key_F2},
        {QStringLiteral("MnFulScreen"), Qt::Key_F3},
        {QStringLiteral("PumFullScreen"), Qt::Key_F3},
        {QStringLiteral("N24"), (Qt::CTRL | Qt::Key_A).toCombined()},
        {QStringLiteral("PumCopy"), (Qt::CTRL | Qt::Key_C).toCombined()},
        {QStringLiteral("PumCut"), (Qt::CTRL | Qt::Key_X).toCombined()},
        {QStringLiteral("PumPaste"), (Qt::CTRL | Qt::Key_V).toCombined()},
        {QStringLiteral("pum1"), (Qt::SHIFT | Qt::Key_Insert).toCombined()},
    };
    QCOMPARE(shortcuts, expected);
    // The trainer's keys take none of the program's own.
    QVERIFY(trainerKeys.contains((Qt::CTRL | Qt::Key_J).toCombined()));
    for (const int key : std::as_const(trainerKeys))
        QVERIFY2(!expected.values().contains(key), qPrintable(QKeySequence(key).toString()));
    QCOMPARE(f.ActionList1.size(), 16);
    for (QAction* a : f.ActionList1)
        QCOMPARE(a->text(), a->objectName());
}

void TestMainWindow::popupMenusInOrder()
{
    TestWindows w;
    TForm1& f = w.form1();
    QCOMPARE(names(f.PopupMenu1->actions()),
             names({"PumFile", "N50", "PumStart", "PumStop", "N23", "PumFont", "PumBackGround", "N30",
                "PumTumes", "N40", "N53", "PumShowEdit", "PumHideEdit", "PumFullScreen",
                "PumWindow", "N37", "PumExit"}));
    QCOMPARE(names(f.PumTumes->menu()->actions()),
             names({"PumDelMin", "PumReadNonStop", "PumReactOnFocus", "PumReactOnSigns", "PumPause"}));
    QCOMPARE(names(f.PopupMenu2->actions()), names({"N24", "N32", "PumCopy", "PumCut", "PumPaste",
                                                "N12", "N29", "N31", "N33", "N38", "pum1"}));
    QCOMPARE(names(f.PopupMenu3->actions()),
             names({"PumShowTimeAndSpeed", "N42", "PumShowTimeOfWork", "PumShowTimeOfReading", "N43",
                "PumShowSpeedInSigns", "PumShowSpeedInWords"}));
    QCOMPARE(f.PumStop->text(), QStringLiteral("Стор"));
    QCOMPARE(f.PumShowTimeAndSpeed->text(), QStringLiteral("Показывть время и скорость"));
    QCOMPARE(f.PumReactOnFocus->text(), QStringLiteral("Останавливаться при потере фокуса"));

    // Right clicks open the menu of the area clicked.
    for (QWidget* widget : {static_cast<QWidget*>(f.MainPanel), static_cast<QWidget*>(f.Edit2),
                            static_cast<QWidget*>(f.UpDown3), static_cast<QWidget*>(f.BtStart)})
        QCOMPARE(widget->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(ContextMenus::of(f.RichEdit1), f.PopupMenu2);
    QCOMPARE(ContextMenus::of(f.PnSigns1), f.PopupMenu3);
}

void TestMainWindow::spinnersStepWrapAndClamp()
{
    TestWindows w;
    TForm1& f = w.form1();
    // The percent spinner wraps at both ends; it keeps 0 while the editor is empty, so give it
    // text first, long enough that the caret placed at 99% stays short of the end (which would
    // send the position back to the start).
    f.RichEdit1->setPlainText(QStringLiteral("текст ").repeated(50));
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
    QCOMPARE(f.Edit4->maxLength(), 1);

    // The edit's change follows the spinner, so its handler sees each new position.
    QSignalSpy changes(f.Edit3, &QLineEdit::textChanged);
    f.UpDown3->setPosition(12);
    QCOMPARE(changes.size(), 1);
    // Up and down keys in the edit step the spinner.
    QTest::keyClick(f.Edit3, Qt::Key_Up);
    QCOMPARE(f.UpDown3->position(), 13);
}

void TestMainWindow::popupMenu1FollowsEditorAndWindow()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.PopupMenu1Popup();
    QVERIFY(f.PumStart->isVisible());
    QVERIFY(!f.PumStop->isVisible());
    QVERIFY(!f.PumWindow->isVisible());
    QVERIFY(f.PumFullScreen->isVisible() && f.PumFullScreen->isEnabled());
    QVERIFY(f.PumShowEdit->isVisible() && f.PumShowEdit->isEnabled());
    QVERIFY(!f.PumHideEdit->isVisible());
    QVERIFY(f.PumFont->isEnabled() && f.PumBackGround->isEnabled());

    // Editor shown: no full screen, no reading font or background.
    f.RichEdit1->show();
    f.MnHideEdit->setVisible(true);
    f.PopupMenu1Popup();
    QVERIFY(!f.PumFullScreen->isEnabled());
    QVERIFY(!f.PumShowEdit->isVisible());
    QVERIFY(f.PumHideEdit->isVisible());
    QVERIFY(!f.PumFont->isEnabled() && !f.PumBackGround->isEnabled());
    f.RichEdit1->hide();
    f.MnHideEdit->setVisible(false);

    // On the full-screen window: "Окно" instead of "Полный экран", no editor.
    w.form2().show();
    f.hide();
    f.PopupMenu1Popup();
    QVERIFY(f.PumWindow->isVisible());
    QVERIFY(!f.PumFullScreen->isVisible());
    QVERIFY(f.PumShowEdit->isVisible() && !f.PumShowEdit->isEnabled());
}

void TestMainWindow::viewMenuFollowsEditor()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.N2Click();
    QVERIFY(!f.MnEditFont->isEnabled() && !f.MnEditColor->isEnabled());
    QVERIFY(f.N13->isEnabled() && f.N14->isEnabled());
    f.RichEdit1->show();
    f.N2Click();
    QVERIFY(f.MnEditFont->isEnabled() && f.MnEditColor->isEnabled());
    QVERIFY(!f.N13->isEnabled() && !f.N14->isEnabled());
}

void TestMainWindow::checkableItemsToggleOnceThroughTheirHandler()
{
    TestWindows w;
    TForm1& f = w.form1();
    QVERIFY(!f.MnRemAll->isChecked());
    f.MnRemAll->trigger();
    QVERIFY(f.MnRemAll->isChecked());
    f.MnRemAll->trigger();
    QVERIFY(!f.MnRemAll->isChecked());
}

void TestMainWindow::keysReachTheFirstMenuHoldingThem_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("target");

    QTest::newRow("F1 anywhere") << QStringLiteral("BtStart") << QKeySequence(Qt::Key_F1)
                                 << QStringLiteral("ActHelp");
    QTest::newRow("F2 on the panel")
        << QStringLiteral("BtStart") << QKeySequence(Qt::Key_F2) << QStringLiteral("PumShowEdit");
    QTest::newRow("F3 on the panel")
        << QStringLiteral("Edit2") << QKeySequence(Qt::Key_F3) << QStringLiteral("PumFullScreen");
    QTest::newRow("F2 in the editor")
        << QStringLiteral("RichEdit1") << QKeySequence(Qt::Key_F2) << QStringLiteral("N38");
    QTest::newRow("Shift+Insert in the editor")
        << QStringLiteral("RichEdit1") << QKeySequence(Qt::SHIFT | Qt::Key_Insert)
        << QStringLiteral("pum1");
    QTest::newRow("Ctrl+V in the editor")
        << QStringLiteral("RichEdit1") << QKeySequence(Qt::CTRL | Qt::Key_V)
        << QStringLiteral("PumPaste");
    QTest::newRow("Ctrl+V elsewhere")
        << QStringLiteral("BtStart") << QKeySequence(Qt::CTRL | Qt::Key_V) << QStringLiteral("");
    QTest::newRow("F2 in full screen")
        << QStringLiteral("Form2") << QKeySequence(Qt::Key_F2) << QStringLiteral("PumShowEdit");
    QTest::newRow("F1 in full screen")
        << QStringLiteral("Form2") << QKeySequence(Qt::Key_F1) << QStringLiteral("ActHelp");
    QTest::newRow("Ctrl+J on the panel")
        << QStringLiteral("BtStart") << QKeySequence(Qt::CTRL | Qt::Key_J)
        << QStringLiteral("journalItem");
    QTest::newRow("Ctrl+J in full screen")
        << QStringLiteral("Form2") << QKeySequence(Qt::CTRL | Qt::Key_J)
        << QStringLiteral("journalItem");
}

void TestMainWindow::keysReachTheFirstMenuHoldingThem()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, key);
    QFETCH(QString, target);

    TestWindows w;
    QWidget* widget = focus == QStringLiteral("Form2") ? static_cast<QWidget*>(w.form2().MainPanel)
                                                       : w.form1().findChild<QWidget*>(focus);
    QVERIFY(widget);
    QAction* found = w.keys().findTarget(widget, key);
    QCOMPARE(found ? found->objectName() : QString(), target);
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
    QSignalSpy showEdit(f.PumShowEdit, &QAction::triggered);
    QTest::keyClick(f.BtStart, Qt::Key_F1);
    QTest::keyClick(f.BtStart, Qt::Key_F2);
    QCOMPARE(help.size(), 1);
    QCOMPARE(showEdit.size(), 1);
    // F2 opened the editor, which took the focus; hiding it gives the focus back to Start.
    f.ActHideEdit->trigger();

    // Disabled items give up their key; the next menu holding it takes it.
    f.PumShowEdit->setEnabled(false);
    f.PumHideEdit->setEnabled(false);
    QSignalSpy menuShowEdit(f.MnShowEdit, &QAction::triggered);
    QTest::keyClick(f.BtStart, Qt::Key_F2);
    QCOMPARE(menuShowEdit.size(), 1);

    // The hidden paste item of the editor's menu still takes Shift+Insert.
    f.RichEdit1->show();
    f.RichEdit1->setFocus();
    QSignalSpy paste(f.pum1, &QAction::triggered);
    QTest::keyClick(f.RichEdit1, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(paste.size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
