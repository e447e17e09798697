// Tests of the settings binding on plain controls, without the main window: each control meets
// its own field of the record, both ways.
#include "settings/TSettingsRec.h"
#include "ui/commands/SettingsBinding.h"
#include "ui/panels/ReadingSources.h"
#include "ui/widgets/FontRecords.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TUpDown.h"

#include <QAction>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace zl;

namespace {

// The parent owns the action, so no caller deletes it. An action that isn't checkable reports
// isChecked() as false whatever is set on it, so without setCheckable the checks for a set mark
// could not pass.
QAction* checkable(QObject* parent)
{
    auto* action = new QAction(parent);
    action->setCheckable(true);
    return action;
}

TUpDown* spinner(QWidget* parent, int min, int max)
{
    auto* upDown = new TUpDown(parent);
    upDown->setRange(min, max);
    return upDown;
}

// The controls of a window, and a binding over them.
struct Fixture {
    // The same set of pointers goes to the binding and into controls, so a test reads through
    // f.controls what the binding wrote, and sets there what the binding will capture.
    Fixture()
    {
        SettingsBinding::Controls c;
        c.readingPanel = new TPanel(&window);
        c.editor = new QTextEdit(&window);
        // The loop runs over the addresses of the fields of c, so writing through mark fills the
        // set itself and not a copy of its pointers.
        for (QAction** mark : {&c.showPicture, &c.showTimeAndSpeed, &c.showTimeOfReading,
                               &c.showTimeOfWork, &c.showSpeedInWords, &c.showSpeedInSigns})
            *mark = checkable(&window);
        // Each range holds the values the tests use with it: 24 for the position, 650 for the
        // delay, 25 and 17 for the length, 3 for the lines.
        c.position = spinner(&window, 0, 100);
        c.delay = spinner(&window, 0, 2000);
        c.length = spinner(&window, 1, 99);
        c.lines = spinner(&window, 1, 9);
        // One entry for each row of optionBindings(), in the table's order, so options[i] belongs
        // to row i. A row without a popup twin gets a null pointer, which readers have to check
        // for.
        for (const OptionBinding& option : optionBindings())
            c.options.push_back(
                {checkable(&window), option.popupTwin ? checkable(&window) : nullptr});
        controls = c;
        binding = std::make_unique<SettingsBinding>(c);
    }

    // Declared first, so it exists before the constructor body makes its children and is destroyed
    // last, after the binding that points at them. As their parent it deletes the controls.
    QWidget window;
    SettingsBinding::Controls controls;
    std::unique_ptr<SettingsBinding> binding;
};

using MarkField = QAction* SettingsBinding::Controls::*;
using RecGet = bool (TSettingsRec::*)() const;
using RecSet = void (TSettingsRec::*)(bool);

// Gives all six marks one value, the background against which a single differing mark stands out.
void setAllMarks(TSettingsRec& rec, bool on)
{
    for (RecSet set : {&TSettingsRec::setShowPicture, &TSettingsRec::setShowTimeAndSpeed,
                       &TSettingsRec::setShowTimeOfReading, &TSettingsRec::setShowTimeOfWork,
                       &TSettingsRec::setShowSpeedInWords, &TSettingsRec::setShowSpeedInSigns})
        (rec.*set)(on);
}

} // namespace

// QTest's data table carries its values through the metatype system. The macro specializes a
// template of Qt's global namespace, so it has to stand outside the unnamed namespace that holds
// the aliases.
Q_DECLARE_METATYPE(MarkField)
Q_DECLARE_METATYPE(RecGet)
Q_DECLARE_METATYPE(RecSet)

class TestSettingsBinding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachCheckMarkMeetsItsOwnField_data();
    void eachCheckMarkMeetsItsOwnField();
    void coloursAndFontsBothWays();
    void spinnersAndLineBothWays();
    void boundsStoredOnlyWhileNotMaximized();
    void optionsFollowTheirItemsAndShowOnTheTwins();
};

void TestSettingsBinding::eachCheckMarkMeetsItsOwnField_data()
{
    // Each row joins one action with the getter and the setter of the record field it must meet.
    // The test then tries that row against all six marks.
    QTest::addColumn<MarkField>("mark");
    QTest::addColumn<RecGet>("get");
    QTest::addColumn<RecSet>("set");
    using C = SettingsBinding::Controls;
    using R = TSettingsRec;
    QTest::newRow("picture") << &C::showPicture << &R::ShowPicture << &R::setShowPicture;
    QTest::newRow("time and speed")
        << &C::showTimeAndSpeed << &R::ShowTimeAndSpeed << &R::setShowTimeAndSpeed;
    QTest::newRow("time of reading")
        << &C::showTimeOfReading << &R::ShowTimeOfReading << &R::setShowTimeOfReading;
    QTest::newRow("time of work") << &C::showTimeOfWork << &R::ShowTimeOfWork
                                  << &R::setShowTimeOfWork;
    QTest::newRow("speed in words")
        << &C::showSpeedInWords << &R::ShowSpeedInWords << &R::setShowSpeedInWords;
    QTest::newRow("speed in signs")
        << &C::showSpeedInSigns << &R::ShowSpeedInSigns << &R::setShowSpeedInSigns;
}

// One mark differs from all the others, in each direction, so a swapped pair shows.
void TestSettingsBinding::eachCheckMarkMeetsItsOwnField()
{
    QFETCH(MarkField, mark);
    QFETCH(RecGet, get);
    QFETCH(RecSet, set);
    Fixture f;
    // Both values are needed: a mark stuck at checked would pass the round with true, and one
    // stuck at unchecked the round with false.
    for (bool on : {true, false}) {
        TSettingsRec rec;
        setAllMarks(rec, !on);
        (rec.*set)(on);
        f.binding->applyView(rec);
        for (MarkField other :
             {&SettingsBinding::Controls::showPicture, &SettingsBinding::Controls::showTimeAndSpeed,
              &SettingsBinding::Controls::showTimeOfReading,
              &SettingsBinding::Controls::showTimeOfWork,
              &SettingsBinding::Controls::showSpeedInWords,
              &SettingsBinding::Controls::showSpeedInSigns})
            QCOMPARE((f.controls.*other)->isChecked(), other == mark ? on : !on);

        // The record starts with all marks at on while the expected one has five at !on, so those
        // five match only if capture really writes them. The mark under test starts at its
        // expected value here; the other rows prove that it is written.
        TSettingsRec back;
        setAllMarks(back, on);
        f.binding->capture(back, {}, ReadingOptionsValue{});
        QCOMPARE((back.*get)(), on);
        TSettingsRec expected;
        setAllMarks(expected, !on);
        (expected.*set)(on);
        QCOMPARE(back.ShowPicture(), expected.ShowPicture());
        QCOMPARE(back.ShowTimeAndSpeed(), expected.ShowTimeAndSpeed());
        QCOMPARE(back.ShowTimeOfReading(), expected.ShowTimeOfReading());
        QCOMPARE(back.ShowTimeOfWork(), expected.ShowTimeOfWork());
        QCOMPARE(back.ShowSpeedInWords(), expected.ShowSpeedInWords());
        QCOMPARE(back.ShowSpeedInSigns(), expected.ShowSpeedInSigns());
    }
}

void TestSettingsBinding::coloursAndFontsBothWays()
{
    Fixture f;
    // QFont::family() returns the family asked for, not the one found to draw it, so the two names
    // stay distinct in the checks below.
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPixelSize(24);
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(16);
    TSettingsRec rec;
    rec.setPanelFont(fontRecord({serif, QColor(Qt::yellow), TFontRec::VariablePitch}));
    rec.setEditFont(fontRecord({sans, QColor(Qt::darkGreen), 1}));
    rec.setPanelColor(0x00804020); // stored as 0x00BBGGRR
    rec.setEditColor(0x00E0F0FF);

    // applyView sets the controls and also returns the decoded values, which the second half of
    // the test hands back as the window would.
    const SettingsBinding::View view = f.binding->applyView(rec);
    // The reading font is the caller's to put on its panels; the editor's is set here.
    QCOMPARE(view.readingFont.font.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(view.readingFont.color, QColor(Qt::yellow));
    QCOMPARE(view.readingFont.pitch, quint8(TFontRec::VariablePitch));
    QCOMPARE(view.editorFont.color, QColor(Qt::darkGreen));
    QCOMPARE(f.controls.editor->font().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(f.controls.editor->document()->defaultFont().family(), QStringLiteral("DejaVu Sans"));
    // 0x00804020 has blue 0x80, green 0x40 and red 0x20, so the colour is (0x20, 0x40, 0x80). With
    // three different bytes, red and blue read in the wrong order would show.
    QCOMPARE(view.panelColor, QColor(0x20, 0x40, 0x80));
    QCOMPARE(f.controls.readingPanel->color(), QColor(0x20, 0x40, 0x80));
    QCOMPARE(f.controls.editor->palette().color(QPalette::Base), QColor(0xFF, 0xF0, 0xE0));

    // Back: the panel's font and text colour as the caller set them, the pitches it keeps.
    f.controls.readingPanel->setFont(view.readingFont.font);
    QPalette p = f.controls.readingPanel->palette();
    p.setColor(QPalette::WindowText, view.readingFont.color);
    f.controls.readingPanel->setPalette(p);
    TSettingsRec back;
    // A QFont carries no text colour, and the panel doesn't give back the pitch, so the pitch and
    // the editor's whole font go in through these values.
    SettingsBinding::WindowValues values;
    values.readingFontPitch = view.readingFont.pitch;
    values.editorFont = view.editorFont;
    f.binding->capture(back, values, {});
    QCOMPARE(back.PanelFont(), rec.PanelFont());
    QCOMPARE(back.EditFont(), rec.EditFont());
    QCOMPARE(back.PanelColor(), rec.PanelColor());
    QCOMPARE(back.EditColor(), rec.EditColor());
}

void TestSettingsBinding::spinnersAndLineBothWays()
{
    Fixture f;
    TSettingsRec rec;
    rec.setSavedLine(120);
    // The number is 0x7FFF028A; its low half 0x028A is 650, which is what the spinner must show.
    rec.setDelayPos(0x7FFF0000 | 650); // only the low 16 bits count
    rec.setLengthPos(25);
    rec.setLinesPos(3);
    QCOMPARE(SettingsBinding::savedLine(rec, 500), 120);
    QCOMPARE(SettingsBinding::savedLine(rec, 0), 0); // an empty text starts at its top

    f.binding->applySpinners(rec, 24);
    QCOMPARE(f.controls.position->position(), 24);
    QCOMPARE(f.controls.delay->position(), 650);
    QCOMPARE(f.controls.length->position(), 25);
    QCOMPARE(f.controls.lines->position(), 3);

    TSettingsRec back;
    SettingsBinding::WindowValues values;
    values.line = 77;
    f.binding->capture(back, values, {});
    QCOMPARE(back.SavedLine(), 77);
    QCOMPARE(back.DelayPos(), 650);
    QCOMPARE(back.LengthPos(), 25);
    QCOMPARE(back.LinesPos(), 3);
}

void TestSettingsBinding::boundsStoredOnlyWhileNotMaximized()
{
    Fixture f;
    TSettingsRec rec;
    SettingsBinding::WindowValues values;
    values.outer = QRect(30, 40, 700, 500);
    f.binding->capture(rec, values, {});
    QVERIFY(!rec.Maximized());
    QCOMPARE(QRect(rec.WinLeft(), rec.WinTop(), rec.WinWidth(), rec.WinHeight()),
             QRect(30, 40, 700, 500));

    // A maximized window keeps the bounds it had before.
    values.maximized = true;
    // All four figures differ from the earlier bounds, so writing even one of them would show.
    values.outer = QRect(0, 0, 1920, 1080);
    f.binding->capture(rec, values, {});
    QVERIFY(rec.Maximized());
    QCOMPARE(QRect(rec.WinLeft(), rec.WinTop(), rec.WinWidth(), rec.WinHeight()),
             QRect(30, 40, 700, 500));
    // The saved window reaches to 730 by 540 and so lies wholly on the one screen given; its
    // bounds come back as stored.
    QCOMPARE(SettingsBinding::windowBounds(rec, {QRect(0, 0, 1920, 1080)}),
             QRect(30, 40, 700, 500));
}

void TestSettingsBinding::optionsFollowTheirItemsAndShowOnTheTwins()
{
    Fixture f;
    const std::span<const OptionBinding> table = optionBindings();
    ReadingOptionsValue options;
    // Set before bindOptions, so the 17 found afterwards shows that binding takes over the
    // control's current value without waiting for a change.
    f.controls.length->setPosition(17);
    f.binding->bindOptions(options, &f.window);
    QCOMPARE(options.ChunkLength, 17);

    for (std::size_t row = 0; row < table.size(); ++row) {
        // The record sets only this row's item; the value follows it, and the twin shows it.
        TSettingsRec rec;
        // All options are cleared first, so the row's own is the only one set whatever the
        // record's defaults are.
        for (const OptionBinding& option : table)
            (rec.*option.set)(false);
        (rec.*table[row].set)(true);
        f.binding->applyOptions(rec);
        // The values follow the menu items by themselves after applyOptions, but the popup twins
        // change only on this call.
        f.binding->mirrorOptionsToPopup(options);
        for (std::size_t other = 0; other < table.size(); ++other) {
            const bool on = other == row;
            QCOMPARE(f.controls.options[other].menuItem->isChecked(), on);
            QCOMPARE(options.*table[other].value, on);
            if (QAction* twin = f.controls.options[other].popupItem)
                QCOMPARE(twin->isChecked(), on);
        }
        TSettingsRec back;
        f.binding->capture(back, {}, options);
        for (const OptionBinding& option : table)
            QCOMPARE((back.*option.get)(), (rec.*option.get)());
    }
}

// QTEST_MAIN makes the QApplication that widgets need. The class is declared in this .cpp, so its
// moc output has to be included after it.
QTEST_MAIN(TestSettingsBinding)
#include "tst_settingsbinding.moc"
