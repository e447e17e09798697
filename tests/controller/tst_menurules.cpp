// Tests of the menus' states: the reading panel's context menu and the view menu for each state
// of the run and the windows.
#include "controller/MenuRules.h"

#include <QTest>

using namespace zl;

Q_DECLARE_METATYPE(zl::MenuContext)
Q_DECLARE_METATYPE(zl::ReadingPopupState)
Q_DECLARE_METATYPE(zl::ViewMenuState)

class TestMenuRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readingPopup_data();
    void readingPopup();
    void viewMenu();
};

void TestMenuRules::readingPopup_data()
{
    QTest::addColumn<MenuContext>("state");
    QTest::addColumn<ReadingPopupState>("popup");
    // start, stop, window, full screen (shown, enabled), show editor (shown, enabled), hide
    // editor, panel font, background
    QTest::newRow("stopped, editor hidden")
        << MenuContext{false, false, false, true, false}
        << ReadingPopupState{true, false, false, true, true, true, true, false, true, true};
    QTest::newRow("reading in the main window")
        << MenuContext{true, false, false, true, false}
        << ReadingPopupState{false, true, false, true, true, true, true, false, true, true};
    QTest::newRow("editor shown: no full screen, no panel font or background")
        << MenuContext{false, true, false, true, true}
        << ReadingPopupState{true, false, false, true, false, false, true, true, false, false};
    QTest::newRow("reading in the full-screen window")
        << MenuContext{true, false, true, false, false}
        << ReadingPopupState{false, true, true, false, true, true, false, false, true, true};
}

void TestMenuRules::readingPopup()
{
    QFETCH(MenuContext, state);
    QFETCH(ReadingPopupState, popup);
    QCOMPARE(readingPopupState(state), popup);
}

void TestMenuRules::viewMenu()
{
    MenuContext state;
    state.editorShown = true;
    QCOMPARE(viewMenuState(state), (ViewMenuState{true, true, false, false}));
    state.editorShown = false;
    QCOMPARE(viewMenuState(state), (ViewMenuState{false, false, true, true}));
}

QTEST_GUILESS_MAIN(TestMenuRules)
#include "tst_menurules.moc"
