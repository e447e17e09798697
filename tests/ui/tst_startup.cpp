// Tests of a start that shows the window before the saved editor text is read: the text comes
// after the first paint, and anything that needs it earlier reads it first.
#include "formats/RtfWriter.h"
#include "settings/SettingsFile.h"
#include "support/FakeClock.h"
#include "support/FakeConverter.h"
#include "support/FakeMusicPlayer.h"
#include "support/ScriptedDialogs.h"
#include "support/TextFixtures.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/ProgramWindows.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>
#include <memory>

using namespace zl;
using zl::test::fileBytes;
using zl::test::numberedLines;

namespace {

constexpr int kLines = 100;
constexpr int kSavedLine = 60;

// What an earlier run left: its text and a record with the reading position and the session.
void leaveSavedState(const QString& dir, const std::function<void(TSettingsRec&)>& session = {})
{
    QTextDocument doc;
    doc.setPlainText(numberedLines(kLines));
    QFile file(dir + QStringLiteral("/LastEdit"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(RtfWriter::write(doc));
    file.close();
    TSettingsRec rec = defaultSettingsRecord();
    rec.setSavedLine(kSavedLine);
    if (session)
        session(rec);
    QVERIFY(writeSettingsFile(dir + QStringLiteral("/ZLData"), rec));
}

// Both windows as the program entry makes them, the key dispatcher included, in `dir`.
class Start {
public:
    Start(const QString& dir, bool textAfterFirstPaint)
    {
        installFontSubstitutes();
        windows_ = std::make_unique<ProgramWindows>(
            FormServices{&dialogs, &clock, &converter, &player}, FormFolders{dir, dir},
            FormStart{textAfterFirstPaint});
    }

    TForm1& form1() { return windows_->form1(); }
    TForm2& form2() { return windows_->form2(); }

    test::ScriptedDialogs dialogs;
    test::FakeClock clock;
    test::FakeConverter converter;
    test::FakeMusicPlayer player;

private:
    std::unique_ptr<ProgramWindows> windows_;
};

// Notes whether the editor was still empty when the main window was painted first.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(const QTextEdit* editor) : editor_(editor)
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaintWatch() override { qApp->removeEventFilter(this); }

    bool painted = false;
    bool editorEmptyThen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted && event->type() == QEvent::Paint &&
            watched->objectName() == QLatin1String("Form1")) {
            painted = true;
            editorEmptyThen = editor_->document()->isEmpty();
        }
        return false;
    }

private:
    const QTextEdit* editor_;
};

// The state files an exit leaves.
struct Saved {
    QByteArray text;
    QByteArray record;
};

Saved savedIn(const QString& dir)
{
    return {fileBytes(dir + QStringLiteral("/LastEdit")),
            fileBytes(dir + QStringLiteral("/ZLData"))};
}

using Input = std::function<void(Start&)>;

} // namespace

Q_DECLARE_METATYPE(Input)

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textComesAfterTheFirstPaint();
    void withoutTheOptionTheTextIsThereOnCreation();
    void earlyInputReadsTheTextFirst_data();
    void earlyInputReadsTheTextFirst();
    void restoredReadingStartsAtTheSavedPosition_data();
    void restoredReadingStartsAtTheSavedPosition();
    void restoredEditorOpensOnTheSavedText();
};

void TestStartup::textComesAfterTheFirstPaint()
{
    QTemporaryDir dir;
    leaveSavedState(dir.path());
    Start s(dir.path(), true);
    TForm1& f = s.form1();
    QTextEdit* editor = f.RichEdit1;
    FirstPaintWatch watch(editor); // no paint before the loop runs
    QVERIFY(f.textLoadPending());
    QVERIFY(editor->document()->isEmpty());
    QCOMPARE(f.UpDown1->position(), 0);

    QTRY_VERIFY(!f.textLoadPending());
    QVERIFY(watch.painted);
    QVERIFY(watch.editorEmptyThen);
    QCOMPARE(editor->document()->blockCount(), kLines);
    // The position is applied to the text that was read, not to the empty editor.
    QCOMPARE(f.UpDown1->position(), kSavedLine * 100 / kLines);
    QVERIFY(!f.editorPosition().EditorTracked);
}

void TestStartup::withoutTheOptionTheTextIsThereOnCreation()
{
    QTemporaryDir dir;
    leaveSavedState(dir.path());
    Start s(dir.path(), false);
    QVERIFY(!s.form1().textLoadPending());
    QCOMPARE(s.form1().RichEdit1->document()->blockCount(), kLines);
    QCOMPARE(s.form1().UpDown1->position(), kSavedLine * 100 / kLines);
}

void TestStartup::earlyInputReadsTheTextFirst_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("window closed") << Input([](Start& s) { s.form1().close(); });
    QTest::newRow("shut-down signal") << Input([](Start& s) { s.form1().ActClose->trigger(); });
    QTest::newRow("F2 opens the editor") << Input([](Start& s) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &s.form1(), Qt::Key_F2);
    });
    QTest::newRow("click on Start")
        << Input([](Start& s) { QTest::mouseClick(s.form1().BtStart, Qt::LeftButton); });
    QTest::newRow("double click on the percentage")
        << Input([](Start& s) { QTest::mouseDClick(s.form1().Panel7, Qt::LeftButton); });
    QTest::newRow("wheel") << Input([](Start& s) {
        QWidget* panel = s.form1().MainPanel;
        const QPointF at(panel->width() / 2.0, panel->height() / 2.0);
        QWheelEvent wheel(at, panel->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel, &wheel);
    });
}

// The input comes before the window could paint. What the exit saves then is what it saves
// after the same input on a start that read the text while creating the window.
void TestStartup::earlyInputReadsTheTextFirst()
{
    QFETCH(Input, input);
    QTemporaryDir readAtOnce, readAfterPaint;
    for (const QTemporaryDir* dir : {&readAtOnce, &readAfterPaint})
        leaveSavedState(dir->path());
    {
        Start s(readAtOnce.path(), false);
        input(s);
        s.form1().ActClose->trigger();
    }
    {
        Start s(readAfterPaint.path(), true);
        QVERIFY(s.form1().textLoadPending());
        input(s);
        QVERIFY(!s.form1().textLoadPending());
        QCOMPARE(s.form1().RichEdit1->document()->blockCount(), kLines);
        s.form1().ActClose->trigger();
    }
    const Saved expected = savedIn(readAtOnce.path());
    const Saved actual = savedIn(readAfterPaint.path());
    QVERIFY(expected.text.contains("99"));
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.record.size(), qsizetype(TSettingsRec::kSize));
    QCOMPARE(actual.record, expected.record);
}

void TestStartup::restoredReadingStartsAtTheSavedPosition_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("window") << false;
    QTest::newRow("full screen") << true;
}

void TestStartup::restoredReadingStartsAtTheSavedPosition()
{
    QFETCH(bool, fullScreen);
    QTemporaryDir dir;
    leaveSavedState(dir.path(), [fullScreen](TSettingsRec& rec) {
        rec.setRemAll(true);
        rec.setReading(true);
        rec.setFullScreen(fullScreen);
    });
    Start s(dir.path(), true);
    TForm1& f = s.form1();
    QVERIFY(!f.textLoadPending());
    QVERIFY(f.running());
    QVERIFY(s.dialogs.openDirs.isEmpty()); // no empty editor asked for a file
    QCOMPARE(f.UpDown1->position(), kSavedLine * 100 / kLines);
    f.T1Timer();
    QLabel* first = fullScreen ? s.form2().FullLines[1] : f.MainLines[1];
    QVERIFY2(first->text().startsWith(QStringLiteral("строка%1").arg(kSavedLine)),
             qPrintable(first->text()));
}

void TestStartup::restoredEditorOpensOnTheSavedText()
{
    // The editor reopens at the caret a start that read the text at once gives it, whether the
    // text held back until the first paint is read before the reopening timer fires or not.
    const auto leave = [](const QTemporaryDir& dir) {
        leaveSavedState(dir.path(), [](TSettingsRec& rec) {
            rec.setRemAll(true);
            rec.setEditorOn(true);
        });
    };
    int expectedCaret = -1;
    {
        QTemporaryDir readAtOnce;
        leave(readAtOnce);
        Start s(readAtOnce.path(), false);
        QVERIFY(s.form1().TEditOn->isActive());
        s.form1().TEditOnTimer();
        QVERIFY(!s.form1().RichEdit1->isHidden());
        expectedCaret = s.form1().RichEdit1->textCursor().position();
    }
    QVERIFY(expectedCaret > 0);
    for (const bool readFirst : {true, false}) {
        QTemporaryDir readAfterPaint;
        leave(readAfterPaint);
        Start s(readAfterPaint.path(), true);
        QTextEdit* editor = s.form1().RichEdit1;
        // The timer runs from the window's creation, not from the end of the read.
        QVERIFY(s.form1().TEditOn->isActive());
        if (readFirst)
            QTRY_VERIFY(!s.form1().textLoadPending());
        else
            QVERIFY(s.form1().textLoadPending());
        s.form1().TEditOnTimer();
        QVERIFY(!s.form1().textLoadPending());
        QVERIFY(!s.form1().TEditOn->isActive());
        QVERIFY(!editor->isHidden());
        QCOMPARE(editor->document()->blockCount(), kLines);
        QCOMPARE(editor->textCursor().position(), expectedCaret);
    }
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
