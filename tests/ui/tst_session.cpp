// Tests of what survives a restart: the settings record, the editor text and the session flags.
#include "engine/ReadingEngine.h"
#include "settings/SettingsFile.h"
#include "support/SessionAccess.h"
#include "support/TestWindows.h"
#include "support/TextFixtures.h"
#include "ui/panels/ReadingSources.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

using namespace zl;
using zl::test::stateOf;
using zl::test::fileBytes;
using zl::test::numberedLines;
using zl::test::TestWindows;

namespace {

} // namespace

// Most of these tests leave traces in a folder and then look at what came back: a TestWindows is
// built on a directory, changed and closed, and then either the ZLData record is read directly or
// a second TestWindows is built on the same directory. A slot ending in _data supplies the rows
// for the slot of the same name without that ending, which runs once a row.
class TestSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultWindowCapturesTheDefaultRecord();
    void firstExitWritesBothFiles();
    void settingsSurviveARestart();
    void shortSettingsFileFallsBackToDefaults_data();
    void shortSettingsFileFallsBackToDefaults();
    void sessionRestoredOnlyWhenRemembered_data();
    void sessionRestoredOnlyWhenRemembered();
    void richEditorTextSurvivesARestart();
    void fontPitchSurvivesARun_data();
    void fontPitchSurvivesARun();
    void everyWayOutRecordsTheSame_data();
    void everyWayOutRecordsTheSame();
    void positionBeyondAnEmptyEditorStartsAtZero();
    void restoreCommands();
    void everyOptionRoundTripsAndMirrors_data();
    void everyOptionRoundTripsAndMirrors();
};

// The records are compared as raw bytes, so a difference in any field fails the test, including
// fields no other test looks at.
void TestSession::defaultWindowCapturesTheDefaultRecord()
{
    TestWindows w;
    // Every field the window fills, and the zeros it leaves, at their defaults.
    QCOMPARE(w.form1().DefaultSettings.toByteArray(), defaultSettingsRecord().toByteArray());
}

void TestSession::firstExitWritesBothFiles()
{
    TestWindows w;
    const QString dir = w.workDir();
    // Without this check a file already lying in the folder could pass for one written by the exit
    // below.
    QVERIFY(!QFile::exists(dir + QStringLiteral("/ZLData")));
    w.form1().RichEdit1->setPlainText(QStringLiteral("Текст"));
    w.form1().ActClose->trigger();
    QCOMPARE(QFileInfo(dir + QStringLiteral("/ZLData")).size(), qint64(TSettingsRec::kSize));
    // The editor was given plain text, yet LastEdit has to begin with an RTF header: the text is
    // saved with its formatting, not as bare characters.
    QVERIFY(fileBytes(dir + QStringLiteral("/LastEdit")).startsWith("{\\rtf"));
    const auto saved = readSettingsFile(dir + QStringLiteral("/ZLData"));
    QVERIFY(saved);
    // No run was started and neither the editor, the music nor the full screen was switched on
    // here, so all four flags must be recorded as off.
    QVERIFY(!saved->Reading() && !saved->EditorOn() && !saved->MusicOn() && !saved->FullScreen());
}

void TestSession::settingsSurviveARestart()
{
    // The directory is declared outside the inner block so that it outlives both sets of windows.
    // The block's end destroys the first set before the second one starts on the same files.
    QTemporaryDir dir;
    {
        TestWindows w(dir.path());
        TForm1& f = w.form1();
        f.RichEdit1->setPlainText(numberedLines(100));
        f.MnDelMin->trigger();
        f.MnReadNonStop->trigger();
        f.MnLongPause->trigger();
        f.MnRemAll->trigger();
        f.MnShowTimeOfWork->trigger();
        f.MnShowSpeedInWords->trigger();
        f.UpDown2->setPosition(600);
        f.UpDown3->setPosition(20);
        f.UpDown4->setPosition(2);
        QFont serif(QStringLiteral("DejaVu Serif"));
        serif.setPixelSize(40);
        serif.setBold(true);
        // The answer has to be queued before the click, because the handler asks for the font and
        // uses the answer within the call. The font goes to the main panel and the red to the text
        // lines; the colour queued next becomes the panel's background.
        w.dialogs.fontAnswers.enqueue(FontChoice{serif, QColor(Qt::red)});
        f.N13Click();
        w.dialogs.colorAnswers.enqueue(QColor(Qt::blue));
        f.N14Click();
        // The position is set one short, and a click on the Up button makes the last step from 49
        // to 50, so the move goes through the control as a user's would.
        f.UpDown1->setPosition(49);
        f.UpDown1->click(TUpDown::Button::Up);
        // Line 50; with no run the caret is put there and backs off 50 characters, into line 47.
        QCOMPARE(stateOf(f.session()).CurLine, 47);
        f.move(40, 50);
        f.resize(700, 450);
        f.ActClose->trigger();
    }
    TestWindows w(dir.path());
    TForm1& f = w.form1();
    QCOMPARE(f.RichEdit1->document()->blockCount(), 100);
    QVERIFY(f.MnDelMin->isChecked() && f.MnReadNonStop->isChecked() && f.MnRemAll->isChecked());
    // The pause choices exclude each other: choosing the long pause must come back with the smart
    // pause, the default, unchecked.
    QVERIFY(f.MnLongPause->isChecked() && !f.MnSmartPause->isChecked());
    QVERIFY(f.MnReactOnSigns->isChecked());
    // isVisibleTo asks whether the panel would show if the form did, so these checks depend on the
    // panels' own state and not on the form being on screen.
    QVERIFY(f.PnWork->isVisibleTo(&f) && !f.PnReading->isVisibleTo(&f));
    QVERIFY(f.PnWords->isVisibleTo(&f) && !f.PnSigns->isVisibleTo(&f));
    QCOMPARE(f.UpDown2->position(), 600);
    // The restored delay must reach the timer as well as the control that displays it; checking
    // only the control would miss a run going at the old pace.
    QCOMPARE(f.t1->interval(), 600);
    QCOMPARE(f.UpDown3->position(), 20);
    QCOMPARE(f.UpDown4->position(), 2);
    QCOMPARE(f.MainPanel->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(f.MainPanel->font().pixelSize(), 40);
    QVERIFY(f.MainPanel->font().bold());
    QCOMPARE(f.MainLines[1]->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(f.MainPanel->color(), QColor(Qt::blue));
    QCOMPARE(stateOf(f.session()).CurLine, 47);
    QCOMPARE(f.UpDown1->position(), 47);
    QCOMPARE(f.size(), QSize(700, 450));
}

void TestSession::shortSettingsFileFallsBackToDefaults_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    // The largest size that must still be refused: a record counts only when it is complete.
    QTest::newRow("one byte short") << TSettingsRec::kSize - 1;
}

void TestSession::shortSettingsFileFallsBackToDefaults()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("ZLData")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The filler is not zero, so if the incomplete record were used in part, its fields would
        // differ from the defaults compared below.
        file.write(QByteArray(size, '\x01'));
    }
    TestWindows w(dir.path());
    // Starting up removes the unusable file, and the settings are then wholly the defaults, with
    // the delay at 150.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ZLData"))));
    QCOMPARE(w.form1().Settings.toByteArray(), w.form1().DefaultSettings.toByteArray());
    QCOMPARE(w.form1().UpDown2->position(), 150);
}

void TestSession::sessionRestoredOnlyWhenRemembered_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("remembered, in the window") << true << false;
    QTest::newRow("remembered, full screen") << true << true;
    // Full screen is on here as well, to show that a recorded flag brings nothing back while the
    // option is off.
    QTest::newRow("not remembered") << false << true;
}

void TestSession::sessionRestoredOnlyWhenRemembered()
{
    QFETCH(bool, remember);
    QFETCH(bool, fullScreen);
    QTemporaryDir dir;
    {
        TestWindows w(dir.path());
        TForm1& f = w.form1();
        f.RichEdit1->setPlainText(numberedLines(20));
        // The option is off by default, so a single trigger turns it on.
        if (remember)
            f.MnRemAll->trigger();
        f.BtStartClick();
        QVERIFY(f.running());
        // The flag is put straight into the live settings, so the exit only has to carry it into
        // the file.
        f.Settings.setFullScreen(fullScreen);
        f.ActClose->trigger();
        const auto saved = readSettingsFile(dir.filePath(QStringLiteral("ZLData")));
        QVERIFY(saved && saved->Reading()); // recorded whatever the option says
    }
    TestWindows w(dir.path());
    TForm1& f = w.form1();
    QCOMPARE(f.running(), remember);
    QCOMPARE(f.t1->isActive(), remember);
    // One of the two windows shows, never both: the second form needs the option and the flag
    // together, and in the other cases the main form is visible. For the row "not remembered" that
    // means the main window, with no run going.
    QCOMPARE(w.form2().isVisible(), remember && fullScreen);
    QCOMPARE(f.isVisible(), !(remember && fullScreen));
}

void TestSession::richEditorTextSurvivesARestart()
{
    QTemporaryDir dir;
    {
        TestWindows w(dir.path());
        QTextEdit* editor = w.form1().RichEdit1;
        editor->setPlainText(QStringLiteral("обычный жирный"));
        QTextCursor cursor(editor->document());
        // The first word takes positions 0 to 6 and the space 7, so the selection from 8 up to 14
        // covers exactly the six letters of the second word.
        cursor.setPosition(8);
        cursor.setPosition(14, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
        w.form1().ActClose->trigger();
    }
    TestWindows w(dir.path());
    QTextDocument* doc = w.form1().RichEdit1->document();
    // This also guards against a paragraph added in saving or loading, which would leave a line
    // break at the end.
    QCOMPARE(doc->toPlainText(), QStringLiteral("обычный жирный"));
    // Loading the saved text is no tracked caret move.
    QVERIFY(!w.form1().editorPosition().EditorTracked);
    QTextCursor at(doc);
    // A cursor reports the format of the character before it: position 10 reads the letter at 9,
    // inside the bold word, and position 3 the letter at 2, in the plain one.
    at.setPosition(10);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    at.setPosition(3);
    QVERIFY(at.charFormat().fontWeight() != int(QFont::Bold));
}

void TestSession::fontPitchSurvivesARun_data()
{
    QTest::addColumn<quint8>("pitch");
    QTest::addColumn<bool>("confirmFonts"); // both font dialogs confirmed as offered

    QTest::newRow("variable") << quint8(TFontRec::VariablePitch) << false;
    QTest::newRow("variable, fonts confirmed") << quint8(TFontRec::VariablePitch) << true;
    QTest::newRow("default") << quint8(TFontRec::DefaultPitch) << false;
}

// The pitch is a byte of the font record, while QFont has only a yes-or-no fixed-pitch flag, in
// which variable and default look alike. The test therefore compares the saved records and not the
// fonts on screen.
void TestSession::fontPitchSurvivesARun()
{
    QFETCH(quint8, pitch);
    QFETCH(bool, confirmFonts);

    QTemporaryDir dir;
    TSettingsRec rec = defaultSettingsRecord();
    TFontRec panel = rec.PanelFont();
    panel.setPitch(pitch);
    rec.setPanelFont(panel);
    TFontRec edit = rec.EditFont();
    edit.setPitch(pitch);
    rec.setEditFont(edit);
    QVERIFY(writeSettingsFile(dir.filePath(QStringLiteral("ZLData")), rec));
    {
        TestWindows w(dir.path());
        TForm1& f = w.form1();
        f.RichEdit1->setPlainText(QStringLiteral("Текст"));
        if (confirmFonts) {
            // The answer can't be queued in advance, since the font offered is known only once the
            // dialog is asked for. The hook hands the last offered font back, which amounts to
            // pressing OK without a change.
            w.dialogs.whileOpen = [&] {
                w.dialogs.fontAnswers.enqueue(w.dialogs.fontsOffered.constLast());
            };
            f.N13Click();
            f.MnShowEditClick();
            f.MnEditFontClick();
            // Proves that both dialogs were really asked for; otherwise this row would pass
            // without testing a confirmation.
            QCOMPARE(w.dialogs.fontsOffered.size(), 2);
        }
        f.ActClose->trigger();
    }
    const auto saved = readSettingsFile(dir.filePath(QStringLiteral("ZLData")));
    QVERIFY(saved);
    QCOMPARE(saved->PanelFont().Pitch(), pitch);
    QCOMPARE(saved->EditFont().Pitch(), pitch);
}

void TestSession::everyWayOutRecordsTheSame_data()
{
    QTest::addColumn<QString>("way");

    // An empty name stands for closing the window itself; the other rows hold the object name by
    // which the action is found.
    QTest::newRow("close box") << QString();
    QTest::newRow("Файл → Выход из программы") << QStringLiteral("MnExit");
    QTest::newRow("popup Файл → Выход из программы") << QStringLiteral("N61");
    QTest::newRow("popup Выход из программы") << QStringLiteral("PumExit");
}

// With the message loop running, as in the program: the shut-down ends the loop, which closes the
// windows; what is recorded is what the shut-down found, whichever way the user left.
void TestSession::everyWayOutRecordsTheSame()
{
    QFETCH(QString, way);

    QTemporaryDir dir;
    {
        TestWindows w(dir.path());
        TForm1& f = w.form1();
        f.RichEdit1->setPlainText(numberedLines(100));
        f.MnRemAll->trigger();
        f.MnShowEditClick();
        QVERIFY(f.RichEdit1->isVisible());
        // The user puts the caret at the start of line 40.
        QTextCursor caret(f.RichEdit1->document()->findBlockByNumber(40));
        // Blocks are numbered from 0, and so is the saved line: block 40 must come back as 40 in
        // the record.
        f.RichEdit1->setTextCursor(caret);
        QVERIFY(f.editorPosition().EditorTracked);

        // The loop has to be running before the user leaves, so the exit is queued and runs once
        // exec starts. Capturing by reference is fine because exec returns before the block ends.
        QTimer::singleShot(0, &f, [&] {
            if (way.isEmpty())
                f.close();
            else
                f.findChild<QAction*>(way)->trigger();
        });
        QCOMPARE(QApplication::exec(), 0); // returns when the program quits
    }
    const auto saved = readSettingsFile(dir.filePath(QStringLiteral("ZLData")));
    QVERIFY(saved);
    QVERIFY(saved->EditorOn());
    QCOMPARE(saved->SavedLine(), 40);

    TestWindows w(dir.path());
    QVERIFY(w.form1().RichEdit1->isHidden());
    QVERIFY(w.form1().TEditOn->isActive()); // reopened after start-up, by the timer's tick
    // The tick is called directly, so the test need not run the event loop and wait for it.
    w.form1().TEditOnTimer();
    QVERIFY(w.form1().RichEdit1->isVisible());
}

void TestSession::positionBeyondAnEmptyEditorStartsAtZero()
{
    QTemporaryDir dir;
    TSettingsRec rec = defaultSettingsRecord();
    rec.setSavedLine(40);
    QVERIFY(writeSettingsFile(dir.filePath(QStringLiteral("ZLData")), rec));
    TestWindows w(dir.path());
    QCOMPARE(stateOf(w.form1().session()).CurLine, 0);
    QCOMPARE(w.form1().UpDown1->position(), 0);
}

// Everything is first moved away from its default, so each command shows both what it resets and
// what it leaves alone. The delay of 900 must outlast both commands.
void TestSession::restoreCommands()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.MnRemAll->trigger();
    f.MnDelMin->trigger();
    f.MnWithoutPause->trigger();
    f.UpDown2->setPosition(900);
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPixelSize(30);
    w.dialogs.fontAnswers.enqueue(FontChoice{serif, QColor(Qt::green)});
    f.N13Click();
    f.MnShowTimeOfWork->trigger();

    f.N28Click(); // options only
    QVERIFY(!f.MnRemAll->isChecked() && !f.MnDelMin->isChecked());
    QVERIFY(f.MnSmartPause->isChecked() && !f.MnWithoutPause->isChecked());
    QCOMPARE(f.UpDown2->position(), 900);
    QCOMPARE(f.MainPanel->font().pixelSize(), 30);

    f.MnSetViewClick(); // fonts, colours and the status strip
    QCOMPARE(f.MainPanel->font().pixelSize(), 64);
    // QFont::family gives the name that was asked for, so this holds even where the font is not
    // installed.
    QCOMPARE(f.MainPanel->font().family(), QStringLiteral("Bookman Old Style"));
    QCOMPARE(f.MainLines[1]->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QVERIFY(f.PnReading->isVisibleTo(&f) && !f.PnWork->isVisibleTo(&f));
    QCOMPARE(f.UpDown2->position(), 900);
}

void TestSession::everyOptionRoundTripsAndMirrors_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("value");
    const auto options = optionBindings();
    for (int row = 0; row < int(options.size()); ++row) {
        // Both values are tried, so whatever an option's default is, one of its two rows changes
        // it.
        for (const bool value : {true, false})
            QTest::addRow("%s %s", options[row].name, value ? "on" : "off") << row << value;
    }
}

// For each option: a record applied sets its menu item and its value, and captures back
// unchanged with every other option as it was; the popup twin shows the value when the popup
// opens; the menu item's own command writes the value.
void TestSession::everyOptionRoundTripsAndMirrors()
{
    QFETCH(int, row);
    QFETCH(bool, value);
    const OptionBinding& option = optionBindings()[row];

    TestWindows w;
    TForm1& f = w.form1();
    const auto [menuItem, popupItem] = f.optionItems(row);
    // Starting from the defaults means that only the option under test can differ from them.
    TSettingsRec rec = f.DefaultSettings;
    (rec.*option.set)(value);
    f.ApplyOptionSettings(rec);
    // The item names tie the row to its actions: a table entry bound to another option's item
    // would fail here. An option without a popup twin must give a null item.
    QCOMPARE(menuItem->objectName(), QLatin1String("Mn") + QLatin1String(option.name));
    QCOMPARE(popupItem != nullptr, option.popupTwin);
    if (popupItem)
        QCOMPARE(popupItem->objectName(), QLatin1String("Pum") + QLatin1String(option.name));
    // Only this option's item and value follow the record.
    for (std::size_t other = 0; other < optionBindings().size(); ++other) {
        // The loop covers the tested option too. An entry sharing an item or a value with another
        // option shows up as a mismatch with the record.
        const OptionBinding& binding = optionBindings()[other];
        QCOMPARE(f.optionItems(other).first->isChecked(), (rec.*binding.get)());
        QCOMPARE(f.Options.*binding.value, (rec.*binding.get)());
    }

    // The option starts at the opposite value, so a capture that forgets to write it can't pass.
    TSettingsRec back = f.DefaultSettings;
    (back.*option.set)(!value);
    f.CaptureSettings(back);
    for (const OptionBinding& other : optionBindings())
        QCOMPARE((back.*other.get)(), (rec.*other.get)());

    if (popupItem) {
        QAction* twin = popupItem;
        // The twin is deliberately put out of step, so the next check passes only if the popup's
        // opening refreshes it.
        twin->setChecked(!value);
        Q_EMIT f.PopupMenu1->aboutToShow();
        QCOMPARE(twin->isChecked(), value);
        // The twin runs the main item's command, and the next opening shows the result.
        twin->trigger();
        Q_EMIT f.PopupMenu1->aboutToShow();
        QCOMPARE(twin->isChecked(), menuItem->isChecked());
        QCOMPARE(f.Options.*option.value, menuItem->isChecked());
    }
    // Whatever sets the check mark sets the value.
    menuItem->trigger();
    QCOMPARE(f.Options.*option.value, menuItem->isChecked());
    // Unlike trigger, setChecked does not emit triggered, so the value has to follow the check
    // mark's change itself. The result is read back from the item instead of being assumed to have
    // flipped.
    menuItem->setChecked(!menuItem->isChecked());
    QCOMPARE(f.Options.*option.value, menuItem->isChecked());
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
