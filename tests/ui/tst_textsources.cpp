// Tests of the text sources on the real window: loading files and the clipboard, clearing and
// saving the editor, the tab rule, the text folder and the File menus' enabling.
#include "engine/ReadingEngine.h"
#include "support/Checks.h"
#include "support/LoadWait.h"
#include "support/SessionAccess.h"
#include "support/TestWindows.h"
#include "ui/panels/TextSources.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <csignal>
#include <sys/resource.h>

using namespace zl;
using zl::test::fontMismatch;
using zl::test::stateOf;
using zl::test::TestWindows;

namespace {

// What the save dialogs must be given: pairs of a label and its patterns, all separated by bars.
// The tests compare the string whole, so a changed order of the choices fails too.
const QString Filter = QStringLiteral(
    "Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|Все файлы |*.*;*");
// The open dialog adds a choice for books before the last one.
const QString OpenFilter = QStringLiteral(
    "Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|"
    "Книги fb2, epub, pdf|*.fb2;*.fb2.zip;*.fbz;*.epub;*.pdf;*.zip|Все файлы |*.*;*");
// The message for a failed conversion only. A text, rtf or html file that can't be read has to
// give another one.
const QString ConvertFailed = QStringLiteral(
    "Не удалось открыть файл. Возможно на компьютере не установлен LibreOffice. Попробуйте "
    "работать с файлами *.txt");
const QString SaveFailed =
    QStringLiteral("Не удалось сохранить редактор! Возможно диск защищен от записи.");

// Russian text with both forms of ё and a capital Ё, so a wrong code page cannot pass.
const QString Russian = QStringLiteral("Съешь же ещё этих мягких французских булок.\n"
                                       "Ёлка, ЁЖ и щука: «ЭХ!»");

// Windows-1251 bytes of ASCII and Russian letters.
QByteArray cp1251(const QString& text)
{
    QByteArray out;
    // Letters U+0410 to U+044F lie in one run in both codings, so а (U+0430) becomes 0xC0 + 0x20 =
    // 0xE0. Ё and ё stand outside that run and need branches of their own, while the quotation
    // marks keep their number. A character without a branch stops the program, so new sample text
    // may need a new one.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out += char(u);
        else if (u >= 0x0410 && u <= 0x044F)
            out += char(0xC0 + (u - 0x0410));
        else if (u == 0x0401)
            out += char(0xA8);
        else if (u == 0x0451)
            out += char(0xB8);
        else if (u == 0x00AB)
            out += char(0xAB);
        else if (u == 0x00BB)
            out += char(0xBB);
        else
            qFatal("no Windows-1251 byte for U+%04X", unsigned(u));
    }
    return out;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    // Makes the missing folders as well, so tests can name a path in a folder that doesn't exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY expands to a plain return and can't stand in a function with a result, so a failure
    // ends the program here. Returning the path lets a call stand directly inside an enqueue.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives a marker and not an empty array, since empty bytes are the right
    // content in the test that saves an empty editor.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList lineTexts(TForm1& f)
{
    QStringList out;
    // The line arrays are used from index 1 to 9, here and for the other window. The result holds
    // the main window's nine texts first, then the nine of the full-screen window.
    for (int i = 1; i <= 9; ++i)
        out << f.MainLines[i]->text();
    for (int i = 1; i <= 9; ++i)
        out << f.fullScreenWindow()->FullLines[i]->text();
    return out;
}

// Nine lines for each of the two windows, all empty: what lineTexts() gives once a run has been
// cleared away.
const QStringList NoLines(18, QString());

// A run in progress with chunks on both windows' lines and the position moved into the text.
void startRunAtMiddle(TForm1& f, const QString& text)
{
    f.RichEdit1->setPlainText(text);
    f.ActBtStart->trigger();
    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // goes on.
    QVERIFY(f.running());
    for (int i = 1; i <= 9; ++i) {
        f.MainLines[i]->setText(QStringLiteral("кусок"));
        f.fullScreenWindow()->FullLines[i]->setText(QStringLiteral("кусок"));
    }
    // Set after the start, so nothing the start itself does can undo them. Each differs from its
    // value at the beginning, and so a later reset can be told from no reset.
    stateOf(f.session()).CurLine = 1;
    stateOf(f.session()).ReadBuffer.setText(QStringLiteral("слово "));
    f.UpDown1->setPosition(50);
}

void verifyAtStartStopped(TForm1& f)
{
    // The counterpart of startRunAtMiddle: everything that helper moved must be back at its
    // beginning, the texts on both windows included. The editor position and the caret are checked
    // too, because the next run depends on where they stand.
    QVERIFY(!f.running());
    QVERIFY(!f.t1->isActive());
    QCOMPARE(lineTexts(f), NoLines);
    QCOMPARE(stateOf(f.session()).CurLine, 0);
    QCOMPARE(f.UpDown1->position(), 0);
    QVERIFY(stateOf(f.session()).ReadBuffer.isEmpty());
    QCOMPARE(f.editorPosition().EditPos, 0);
    QCOMPARE(f.RichEdit1->textCursor().position(), 0);
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    // Only watches: the widget belongs to someone else, and Qt drops the filter by itself when
    // this object is destroyed.
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A widget shown for a moment and hidden again looks untouched afterwards, so the event
        // has to be counted when it happens.
        if (event->type() == QEvent::Show)
            ++shows;
        // Returning false lets the event go on to the widget; true would swallow it.
        return false;
    }
};

// Lowers the file size limit of this process while alive; writes past it fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. It is ignored before the limit drops, so that no
        // write can meet the low limit with the default action still in place.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit goes down. The hard limit stays, so that the destructor may raise
        // the soft one again without privileges.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The reverse of the constructor's order: the limit goes up while the signal is still
        // ignored, and only then does the old handler return.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another object
    // still relies on the lowered ones.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

// The tests drive the window through its own actions. Dialog answers are queued before an action
// is triggered, because the scripted dialogs are asked during the trigger; std::nullopt stands for
// a cancelled dialog. A load may finish after the trigger has returned, so the text is checked
// only after waitForLoad.
class TestTextSources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textFilesArriveReadable_data();
    void textFilesArriveReadable();
    void extensionChoosesTheReader_data();
    void extensionChoosesTheReader();
    void failedLoadKeepsTheText_data();
    void failedLoadKeepsTheText();
    void cancelledLoadKeepsPositionAndFolder();
    void largeFileLoadsOnlyWhenConfirmed_data();
    void largeFileLoadsOnlyWhenConfirmed();
    void largeFileQuestionOnlyAboveTheLimit_data();
    void largeFileQuestionOnlyAboveTheLimit();
    void longLoadLeavesTheWindowResponsiveAndCancels();
    void fileOpenedDuringALoadFollowsIt();
    void startWithEmptyEditorRunsOnceTheFileHasLoaded();
    void closingDuringALoadKeepsTheOldText();
    void tabsBecomeOneSpaceEachKeepingFormat();
    void dialogsOpenInTheTextFolder_data();
    void dialogsOpenInTheTextFolder();
    void confirmedDialogsRememberTheFolder();
    void clipboardReplacesTheText_data();
    void clipboardReplacesTheText();
    void clearEmptiesTheEditor();
    void saveWritesLinesWithCrLf_data();
    void saveWritesLinesWithCrLf();
    void saveOfShownEditorWritesWrappedLines();
    void saveFailureShowsTheMessage_data();
    void saveFailureShowsTheMessage();
    void failedSaveKeepsTheExistingFile();
    void saveDuringRunSuspendsAndResumes_data();
    void saveDuringRunSuspendsAndResumes();
    void fileMenusFollowClipboardAndEditor_data();
    void fileMenusFollowClipboardAndEditor();
};

void TestTextSources::textFilesArriveReadable_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // All four rows must give the same text, so neither a byte order mark nor a carriage return
    // may reach the editor.
    QTest::newRow("UTF-8") << Russian.toUtf8();
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + Russian.toUtf8();
    QTest::newRow("Windows-1251") << cp1251(Russian);
    // These bytes end in a line break that the expected text doesn't have: the last CR LF closes
    // the second line and must not open an empty third one.
    QTest::newRow("Windows-1251, CR LF")
        << cp1251(QString(Russian).replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TestTextSources::textFilesArriveReadable()
{
    QFETCH(QByteArray, bytes);

    TestWindows w;
    TForm1& f = w.form1();
    // A run is left in progress with its position at 50, so the load has to stop it and bring
    // everything back to the start.
    startRunAtMiddle(f, QStringLiteral("старый текст\nещё строка\nи ещё"));
    const QString folder = w.workDir() + QStringLiteral("/книги");
    w.dialogs.openAnswers.enqueue(writeFile(folder + QStringLiteral("/текст.txt"), bytes));
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));

    QCOMPARE(f.RichEdit1->toPlainText(), Russian);
    QCOMPARE(w.dialogs.messages, QStringList());
    QCOMPARE(w.converter.converted, QStringList());
    // The folder of the chosen file becomes the text folder, and its Cyrillic name must come
    // through unchanged.
    QCOMPARE(f.textCommands().TextDir, folder);
    verifyAtStartStopped(f);
    QVERIFY(!QApplication::overrideCursor());
}

void TestTextSources::extensionChoosesTheReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("converted");

    // Only the ending after the last dot of the file name counts, in any letter case. So
    // notes.txt.bak and notes.text go to the converter, and so does a plain name in a folder
    // called v1.txt.
    QTest::newRow("notes.TxT") << QStringLiteral("notes.TxT") << false;
    QTest::newRow("NOTES.txt") << QStringLiteral("NOTES.txt") << false;
    QTest::newRow("notes.doc") << QStringLiteral("notes.doc") << true;
    QTest::newRow("notes.text") << QStringLiteral("notes.text") << true;
    QTest::newRow("notes.txt.bak") << QStringLiteral("notes.txt.bak") << true;
    QTest::newRow("no extension") << QStringLiteral("notes") << true;
    QTest::newRow("dot only in the folder") << QStringLiteral("v1.txt/notes") << true;
}

void TestTextSources::extensionChoosesTheReader()
{
    QFETCH(QString, name);
    QFETCH(bool, converted);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(QStringLiteral("прежний"));
    const QString path =
        writeFile(w.workDir() + QStringLiteral("/") + name, QStringLiteral("прямо").toUtf8());
    // The file holds one word and the converter answers with another text, so the editor's content
    // tells which reader was used. The tab and the closing CR LF show that converted text passes
    // through the same clean-up as text read directly.
    w.converter.answer = QStringLiteral("через\tконвертер\r\nвторая\r\n");
    w.dialogs.openAnswers.enqueue(path);
    f.N16->trigger();
    QVERIFY(zl::test::waitForLoad(f));

    QCOMPARE(w.converter.converted, converted ? QStringList{path} : QStringList());
    QCOMPARE(f.RichEdit1->toPlainText(),
             converted ? QStringLiteral("через конвертер\nвторая") : QStringLiteral("прямо"));
    QCOMPARE(w.dialogs.messages, QStringList());
}

void TestTextSources::failedLoadKeepsTheText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<bool>("viaConverter");

    // A directory can't be read as a file by any user, root included, which a permission bit would
    // not ensure. The last row has its ending in capitals and must still be taken for html,
    // without the converter.
    QTest::newRow("converter fails") << QStringLiteral("notes.doc") << false << true;
    QTest::newRow("txt is a directory") << QStringLiteral("x.txt") << true << false;
    QTest::newRow("txt missing") << QStringLiteral("missing.txt") << false << false;
    QTest::newRow("rtf is a directory") << QStringLiteral("x.rtf") << true << false;
    QTest::newRow("html missing") << QStringLiteral("page.HTML") << false << false;
}

void TestTextSources::failedLoadKeepsTheText()
{
    QFETCH(QString, name);
    QFETCH(bool, directory);
    QFETCH(bool, viaConverter);

    TestWindows w;
    TForm1& f = w.form1();
    startRunAtMiddle(f, QStringLiteral("первая\tстрока\nвторая\nтретья"));
    const QString folder = w.workDir() + QStringLiteral("/docs");
    const QString path = folder + QLatin1Char('/') + name;
    // Three preparations: a directory in the file's place, a real file for the converter, or just
    // the folder with the file missing from it.
    if (directory)
        QVERIFY(QDir().mkpath(path));
    else if (viaConverter)
        writeFile(path, "\xD0\xCF\x11\xE0");
    else
        QVERIFY(QDir().mkpath(folder));
    w.dialogs.openAnswers.enqueue(path);
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));

    // Exactly one message: the failure must be neither silent nor reported twice.
    QCOMPARE(w.dialogs.messages.size(), 1);
    if (viaConverter) {
        QCOMPARE(w.dialogs.messages[0], ConvertFailed);
    } else {
        // The reader's own reason, not the converter's advice.
        QVERIFY(w.dialogs.messages[0] != ConvertFailed);
        QVERIFY2(w.dialogs.messages[0].startsWith(QStringLiteral("Не удалось прочитать файл")),
                 qPrintable(w.dialogs.messages[0]));
    }
    QCOMPARE(w.converter.converted, viaConverter ? QStringList{path} : QStringList());
    // The text stays, still passed through the tab rule; the run is over and the position is
    // back at the start.
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("первая строка\nвторая\nтретья"));
    verifyAtStartStopped(f);
    // The folder is taken from the chosen path even though nothing could be loaded from it.
    QCOMPARE(f.textCommands().TextDir, folder);
    QVERIFY(!QApplication::overrideCursor());
}

void TestTextSources::cancelledLoadKeepsPositionAndFolder()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Set to a known folder first, so the check at the end can tell that a cancelled dialog left
    // it alone.
    f.textCommands().TextDir = w.workDir();
    startRunAtMiddle(f, QStringLiteral("a\tb\t\tc\nвторая строка"));
    w.dialogs.openAnswers.enqueue(std::nullopt);
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));

    // A cancelled dialog still ends the run and clears the lines, but CurLine stays 1 and the
    // position 50. The tab rule is applied as well: the three tabs of the first line become three
    // spaces.
    QVERIFY(!f.running());
    QVERIFY(!f.t1->isActive());
    QCOMPARE(lineTexts(f), NoLines);
    QCOMPARE(stateOf(f.session()).CurLine, 1);
    QCOMPARE(f.UpDown1->position(), 50);
    QCOMPARE(f.textCommands().TextDir, w.workDir());
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("a b  c\nвторая строка"));
    QVERIFY(!QApplication::overrideCursor());
}

void TestTextSources::largeFileLoadsOnlyWhenConfirmed_data()
{
    QTest::addColumn<bool>("answer");

    QTest::newRow("Нет") << false;
    QTest::newRow("Да") << true;
}

// A text over 50 MB (here a sparse file of 60 MB) is loaded only after the user says yes; a no
// keeps the editor, the position and the folder as a cancelled dialog does.
void TestTextSources::largeFileLoadsOnlyWhenConfirmed()
{
    QFETCH(bool, answer);

    TestWindows w;
    TForm1& f = w.form1();
    f.textCommands().TextDir = w.workDir();
    startRunAtMiddle(f, QStringLiteral("прежний текст\nвторая строка"));
    const QString path =
        writeFile(w.workDir() + QStringLiteral("/книги/большой.txt"), "Большой текст\n");
    // Growing the file by resize writes no data, so it takes hardly any room on disk. Its size is
    // 60 * 1024 * 1024 bytes, which the question has to show as 60 МБ.
    QVERIFY(QFile::resize(path, 60 * 1024 * 1024));
    w.dialogs.openAnswers.enqueue(path);
    w.dialogs.askAnswers.enqueue(answer);
    // Without a delay the progress window is already up when the trigger returns, and the test can
    // look for it without waiting.
    f.textCommands().BookProgressDelayMs = 0;
    f.MnLoadFromFile->trigger();

    QCOMPARE(w.dialogs.questions.size(), 1);
    QVERIFY(w.dialogs.questions[0].contains(QStringLiteral("большой.txt")));
    QVERIFY(w.dialogs.questions[0].contains(QStringLiteral("60 МБ")));
    QVERIFY(!f.running());
    QCOMPARE(lineTexts(f), NoLines);
    if (answer) {
        // The load is under way (60 MB of one line would take the editor minutes to lay out, so
        // it is cancelled here); the position is already at the start.
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        QVERIFY(progress);
        QCOMPARE(progress->labelText(), QStringLiteral("Загрузка «большой.txt»…"));
        // The button found in the progress window is its cancel button. The click ends the load,
        // and waitForLoad then sees it through to its end.
        progress->findChild<QPushButton*>()->click();
        QVERIFY(zl::test::waitForLoad(f));
        QCOMPARE(w.dialogs.messages, QStringList());
        QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("прежний текст\nвторая строка"));
        // Unlike after a no, the position is at the start: once the user has agreed, the load
        // resets it before reading, and a later cancel doesn't bring it back.
        verifyAtStartStopped(f);
        QCOMPARE(f.textCommands().TextDir, w.workDir() + QStringLiteral("/книги"));
    } else {
        QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("прежний текст\nвторая строка"));
        QCOMPARE(stateOf(f.session()).CurLine, 1);
        QCOMPARE(f.UpDown1->position(), 50);
        QCOMPARE(f.textCommands().TextDir, w.workDir());
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestTextSources::largeFileQuestionOnlyAboveTheLimit_data()
{
    QTest::addColumn<qint64>("size"); // -1: no such file
    QTest::addColumn<QString>("megabytes");
    QTest::newRow("no such file") << qint64(-1) << QString();
    // The limit itself still counts as small, so no question is expected; one byte more brings it.
    QTest::newRow("at the limit") << TextSources::LargeTextSize << QString();
    // The size is rounded down to whole megabytes: 52428801 bytes are given as 50 МБ.
    QTest::newRow("a byte over") << TextSources::LargeTextSize + 1 << QStringLiteral("50 МБ");
    // The first factor is qint64 because the product, 2147483648, is one more than a 32-bit int
    // can hold.
    QTest::newRow("2 GB") << qint64(2048) * 1024 * 1024 << QStringLiteral("2048 МБ");
}

// The limit is 50 MB exactly; the question names the file and its size in whole megabytes.
void TestTextSources::largeFileQuestionOnlyAboveTheLimit()
{
    QFETCH(qint64, size);
    QFETCH(QString, megabytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("книга.txt"));
    // A size of -1 leaves the file out. A missing file must bring no question; reporting it is
    // left to the load.
    if (size >= 0) {
        writeFile(path, "");
        QVERIFY(QFile::resize(path, size)); // sparse
    }
    const std::optional<QString> question = TextSources::largeFileQuestion(path);
    // An empty megabytes column means that no question is expected.
    QCOMPARE(question.has_value(), !megabytes.isEmpty());
    if (question) {
        QVERIFY(question->startsWith(QStringLiteral("Файл «книга.txt» занимает ") + megabytes));
        QVERIFY(question->endsWith(QStringLiteral("Загрузить его?")));
    }
}

// A conversion that hangs: the handler returns at once, the window stays as it was and takes no
// other load or start; the progress window comes after the delay, and its cancel ends the load
// without a message.
void TestTextSources::longLoadLeavesTheWindowResponsiveAndCancels()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(QStringLiteral("прежний\tтекст"));
    // Long enough for the check right after the trigger to find no progress window yet, and short
    // enough that QTRY_VERIFY soon sees it.
    f.textCommands().BookProgressDelayMs = 50;
    w.converter.hang = true;
    f.MnLoadFromBuffer->setEnabled(false); // as the menu leaves it with an empty clipboard
    const QString path = writeFile(w.workDir() + QStringLiteral("/notes.doc"), "doc");
    w.dialogs.openAnswers.enqueue(path);
    f.MnLoadFromFile->trigger();

    QVERIFY(f.isLoading());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QApplication::overrideCursor());
    // The tab is still there: during the load the editor isn't touched, and the tab rule comes
    // only when the load ends.
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("прежний\tтекст"));
    // No second load and no start meanwhile, from the menus or from the user's click.
    for (QAction* action : {f.MnLoadFromFile, f.N16, f.ActLoadFromFile, f.ActBtStart})
        action->trigger();
    QTest::mouseClick(f.BtStart, Qt::LeftButton);
    // Still the one dialog of the first trigger, so none of the three load actions opened another.
    QCOMPARE(w.dialogs.openDirs.size(), 1);
    QVERIFY(!f.running());

    QTRY_VERIFY(qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()));
    auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    QCOMPARE(progress->labelText(), QStringLiteral("Загрузка «notes.doc»…"));
    QCOMPARE(progress->windowModality(), Qt::ApplicationModal);
    // The test works the window's real button, as a user would, so the way from the click to the
    // end of the conversion is covered too.
    QPushButton* button = progress->findChild<QPushButton*>();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Отмена"));
    button->click();
    QVERIFY(zl::test::waitForLoad(f));

    QCOMPARE(w.converter.converted, QStringList{path});
    QCOMPARE(w.dialogs.messages, QStringList());
    // The old text is kept after the cancel, but the tab rule has now been applied to it.
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("прежний текст"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(f.MnLoadFromFile->isEnabled() && f.ActBtStart->isEnabled());
    // It was disabled before the load and must stay so: unlocking brings back each action's
    // earlier state and doesn't simply enable them all.
    QVERIFY(!f.MnLoadFromBuffer->isEnabled());
    // An enabled action alone would not prove that the lock is gone, so a run is really started.
    f.ActBtStart->trigger();
    QVERIFY(f.running());
}

// A file dropped or handed over while another loads is loaded after it.
void TestTextSources::fileOpenedDuringALoadFollowsIt()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.textCommands().BookProgressDelayMs = 0;
    w.converter.hang = true;
    f.OpenFile(writeFile(w.workDir() + QStringLiteral("/first.doc"), "doc"));
    QVERIFY(f.isLoading());
    f.OpenFile(writeFile(w.workDir() + QStringLiteral("/second.txt"), "второй"));
    // The second file is a plain text that could be read at once, yet it must wait while the first
    // is still loading.
    QCOMPARE(f.RichEdit1->toPlainText(), QString());
    auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    QVERIFY(progress);
    // Cancelling the first load doesn't drop the file waiting behind it. Both ends fall within the
    // one wait below, after which the second text is in the editor.
    progress->findChild<QPushButton*>()->click();
    QVERIFY(zl::test::waitForLoad(f));
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("второй"));
    QCOMPARE(w.dialogs.messages, QStringList());
}

// Start with an empty editor asks for a file; a file that loads off the GUI thread starts the
// run when it is in.
void TestTextSources::startWithEmptyEditorRunsOnceTheFileHasLoaded()
{
    TestWindows w;
    TForm1& f = w.form1();
    w.converter.answer = QStringLiteral("слова для чтения через конвертер");
    w.dialogs.openAnswers.enqueue(writeFile(w.workDir() + QStringLiteral("/a.doc"), "doc"));
    // The call returns while the file is still being converted. The run may begin only when its
    // text is there, so running() is checked both before and after the wait.
    f.BtStartClick();
    QVERIFY(f.isLoading());
    QVERIFY(!f.running());
    QVERIFY(zl::test::waitForLoad(f));
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("слова для чтения через конвертер"));
    QVERIFY(f.running());
}

// Closing the window during a load saves the text the editor holds and ends the load.
void TestTextSources::closingDuringALoadKeepsTheOldText()
{
    // Declared outside the inner block, so the folder outlives the first pair of windows and the
    // second pair finds what they saved.
    QTemporaryDir dir;
    {
        TestWindows w(dir.path());
        TForm1& f = w.form1();
        f.RichEdit1->setPlainText(QStringLiteral("прежний текст"));
        w.converter.hang = true;
        f.OpenFile(writeFile(w.workDir() + QStringLiteral("/notes.doc"), "doc"));
        QVERIFY(f.isLoading());
        f.close();
    } // the hung conversion is cancelled: this would not return otherwise
    // Override cursors form a stack, so one restore might uncover another; the loop empties it.
    while (QApplication::overrideCursor()) // the shut-down's, which the program ends with
        QApplication::restoreOverrideCursor();
    // New windows on the same folder read the saved state, which shows what closing wrote and not
    // merely what the editor held.
    TestWindows w(dir.path());
    QCOMPARE(w.form1().RichEdit1->toPlainText(), QStringLiteral("прежний текст"));
}

void TestTextSources::tabsBecomeOneSpaceEachKeepingFormat()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Rich text in a ".txt": the tabs go, the bold stays.
    const QString path = writeFile(w.workDir() + QStringLiteral("/rich.txt"),
                                   "{\\rtf1\\ansi {\\b a\\tab b\\tab\\tab c}\\par plain}");
    w.dialogs.openAnswers.enqueue(path);
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));

    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("a b  c\nplain"));
    const QTextBlock first = f.RichEdit1->document()->begin();
    // In "a b  c" the spaces that replaced tabs stand at 1, 3 and 4. A cursor's charFormat()
    // describes the character before it, hence pos + 1. Each space must have kept the bold of the
    // tab it replaced.
    for (int pos : {1, 3, 4}) {
        QTextCursor cursor(f.RichEdit1->document());
        cursor.setPosition(pos + 1);
        QVERIFY2(cursor.charFormat().fontWeight() >= QFont::Bold, qPrintable(QString::number(pos)));
    }
    // Six characters: three letters and one space for each of the three tabs, with none merged and
    // none widened.
    QCOMPARE(first.text().size(), 6);
}

void TestTextSources::dialogsOpenInTheTextFolder_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("textDir"); // "ok": an existing folder, "gone": a deleted one
    QTest::addColumn<bool>("inTextDir");

    // Two commands by three states of the folder give six rows. Only a folder that still exists
    // may be opened; the others fall back to the start folder.
    for (bool save : {false, true}) {
        const char* command = save ? "save" : "load";
        QTest::addRow("%s, folder exists", command) << save << QStringLiteral("ok") << true;
        QTest::addRow("%s, folder deleted", command) << save << QStringLiteral("gone") << false;
        QTest::addRow("%s, no folder yet", command) << save << QString() << false;
    }
}

void TestTextSources::dialogsOpenInTheTextFolder()
{
    QFETCH(bool, save);
    QFETCH(QString, textDir);
    QFETCH(bool, inTextDir);

    TestWindows w;
    TForm1& f = w.form1();
    // With an empty column TextDir stays as a new window has it. For a deleted folder the path is
    // made first and then removed, so TextDir names a place that is no longer there.
    if (!textDir.isEmpty()) {
        f.textCommands().TextDir = w.workDir() + QStringLiteral("/тексты");
        QVERIFY(QDir().mkpath(f.textCommands().TextDir));
        if (textDir == QStringLiteral("gone"))
            QVERIFY(QDir(f.textCommands().TextDir).removeRecursively());
    }
    const QString before = f.textCommands().TextDir;
    if (save) {
        w.dialogs.saveAnswers.enqueue(std::nullopt);
        f.MnSaveEdit->trigger();
    } else {
        w.dialogs.openAnswers.enqueue(std::nullopt);
        f.MnLoadFromFile->trigger();
        QVERIFY(zl::test::waitForLoad(f));
    }

    const QStringList& dirs = save ? w.dialogs.saveDirs : w.dialogs.openDirs;
    // Comparing the whole list also proves that just one dialog was opened.
    QCOMPARE(dirs, QStringList{inTextDir ? f.textCommands().TextDir : f.StartDir});
    // Falling back must not change the start folder itself.
    QCOMPARE(f.StartDir, w.workDir());
    QCOMPARE(w.dialogs.filters, QStringList{save ? Filter : OpenFilter});
    QCOMPARE(f.textCommands().TextDir, before); // a cancelled dialog leaves it alone
}

void TestTextSources::confirmedDialogsRememberTheFolder()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QString a = w.workDir() + QStringLiteral("/a");
    const QString b = w.workDir() + QStringLiteral("/b");
    w.dialogs.openAnswers.enqueue(writeFile(a + QStringLiteral("/t.txt"), "text"));
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));
    QCOMPARE(f.textCommands().TextDir, a);

    // Saving doesn't create folders, so this one has to exist before the dialog names a file in
    // it.
    QVERIFY(QDir().mkpath(b));
    w.dialogs.saveAnswers.enqueue(b + QStringLiteral("/out.txt"));
    f.MnSaveEdit->trigger();
    QCOMPARE(f.textCommands().TextDir, b);

    w.dialogs.openAnswers.enqueue(std::nullopt);
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));
    // The first dialog opened in the start folder. The second opens in the folder of the save, not
    // of the earlier load, so both commands share one remembered folder. The extra parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(w.dialogs.openDirs, (QStringList{f.StartDir, b}));
}

void TestTextSources::clipboardReplacesTheText_data()
{
    QTest::addColumn<bool>("editorShown");
    QTest::newRow("editor hidden") << false;
    QTest::newRow("editor shown") << true;
}

void TestTextSources::clipboardReplacesTheText()
{
    QFETCH(bool, editorShown);

    TestWindows w;
    TForm1& f = w.form1();
    startRunAtMiddle(f, QStringLiteral("старое\nсодержимое\nредактора"));
    if (editorShown) {
        f.RichEdit1->show();
        f.RichEdit1->setGeometry(2, 33, 400, 200);
    }
    // Family, size and slant are all set, so text left in the format of its paste or of the old
    // content shows as a mismatch.
    QFont editorFont(QStringLiteral("DejaVu Serif"));
    editorFont.setPixelSize(23);
    editorFont.setItalic(true);
    f.EditorFont = {editorFont, QColor(0x80, 0x10, 0x10)};
    // Installed after the setup, so only a show caused by the paste is counted.
    ShowCounter cover(f.Memo1);
    QGuiApplication::clipboard()->setText(QStringLiteral("Первая\tстрока\r\nВторая\t\tстрока\r\n"));
    f.N19->trigger();

    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("Первая строка\nВторая  строка"));
    verifyAtStartStopped(f);
    // The whole text takes the editor font; the cover hides the restyling only from a shown
    // editor.
    const QString mismatch =
        fontMismatch(*f.RichEdit1->document(), editorFont, f.EditorFont.color);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // One show for a visible editor and none for a hidden one; the next check makes sure the cover
    // is gone again.
    QCOMPARE(cover.shows, editorShown ? 1 : 0);
    QVERIFY(f.Memo1->isHidden());
    QVERIFY(!QApplication::overrideCursor());
}

void TestTextSources::clearEmptiesTheEditor()
{
    TestWindows w;
    TForm1& f = w.form1();
    startRunAtMiddle(f, QStringLiteral("строка\nещё одна"));
    f.N59->trigger();
    QCOMPARE(f.RichEdit1->toPlainText(), QString());
    // The File menus enable saving and clearing by whether the editor is blank, so the window's
    // own view of it is checked besides the text.
    QVERIFY(f.editorIsBlank());
    verifyAtStartStopped(f);
}

void TestTextSources::saveWritesLinesWithCrLf_data()
{
    QTest::addColumn<bool>("editorShown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // Lines short enough not to wrap on screen: the shown editor writes what the hidden one does.
    for (bool shown : {false, true}) {
        const char* editor = shown ? "shown" : "hidden";
        QTest::addRow("three lines, %s", editor)
            << shown << QStringLiteral("строка один\nдва\nтри ё")
            << QStringLiteral("строка один\r\nдва\r\nтри ё\r\n").toUtf8();
        QTest::addRow("one line, %s", editor)
            << shown << QStringLiteral("Ёж") << QStringLiteral("Ёж\r\n").toUtf8();
        QTest::addRow("blank line inside, %s", editor)
            << shown << QStringLiteral("a\n\nb") << QByteArray("a\r\n\r\nb\r\n");
        QTest::addRow("tabs and spaces as they are, %s", editor)
            << shown << QStringLiteral(" a\tb ") << QByteArray(" a\tb \r\n");
        // U+2028 breaks a line within a paragraph. It must be written as CR LF like the end of a
        // paragraph, so these two paragraphs give three lines.
        QTest::addRow("forced line break, %s", editor)
            << shown << QStringLiteral("до\u2028после\nдальше")
            << QStringLiteral("до\r\nпосле\r\nдальше\r\n").toUtf8();
        // An empty editor gives an empty file and not a lone CR LF, though each other row ends
        // with one.
        QTest::addRow("empty editor, %s", editor) << shown << QString() << QByteArray();
    }
}

void TestTextSources::saveWritesLinesWithCrLf()
{
    QFETCH(bool, editorShown);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(text);
    if (editorShown) {
        f.RichEdit1->show();
        f.RichEdit1->setGeometry(2, 33, 600, 200);
    }
    // The raw text keeps paragraph ends and forced line breaks apart, while toPlainText() turns
    // both into the same newline and would hide a change from one to the other.
    const QString raw = f.RichEdit1->document()->toRawText();
    const QString path = w.workDir() + QStringLiteral("/вывод/сохранено.txt");
    // This also makes the folder. The old content is 49 bytes and the longest row 42, so a file
    // overwritten without being cut would keep a visible tail.
    writeFile(path, "an older and longer content that must go entirely");
    w.dialogs.saveAnswers.enqueue(path);
    f.N58->trigger();

    QCOMPARE(w.dialogs.messages, QStringList());
    QCOMPARE(readFile(path), bytes);
    QCOMPARE(f.textCommands().TextDir, QFileInfo(path).absolutePath());
    QCOMPARE(f.RichEdit1->document()->toRawText(), raw); // saving leaves the editor alone
}

void TestTextSources::saveOfShownEditorWritesWrappedLines()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Many paragraphs, each wrapping on screen, most of them below the visible part.
    QStringList paragraphs;
    // Twelve repeats make a paragraph of at least 95 characters, too long for one line of an
    // editor 300 pixels wide. trimmed() takes off the last space, which the joining below relies
    // on.
    for (int i = 0; i < 200; ++i)
        paragraphs << QStringLiteral("абзац %1 ").arg(i).repeated(12).trimmed();
    f.RichEdit1->setPlainText(paragraphs.join(u'\n'));
    f.RichEdit1->show();
    f.RichEdit1->setGeometry(2, 33, 300, 150);
    const QString path = w.workDir() + QStringLiteral("/wrapped.txt");
    w.dialogs.saveAnswers.enqueue(path);
    f.MnSaveEdit->trigger();

    QByteArray bytes = readFile(path);
    QVERIFY(bytes.endsWith("\r\n"));
    // The closing CR LF goes first, or split() would give an empty string after the last line.
    bytes.chop(2);
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // Each paragraph is split into screen lines; joined again they give the paragraph back.
    QVERIFY2(lines.size() >= 2 * paragraphs.size(), qPrintable(QString::number(lines.size())));
    QString joined;
    for (const QString& line : lines) {
        // A line wrapped on screen keeps the space it was broken at, while a paragraph ends
        // without one. So the last character tells whether the next line continues the paragraph
        // or a newline belongs here.
        joined += line;
        if (!line.endsWith(u' '))
            joined += u'\n';
    }
    // The loop puts a newline after the final paragraph too, and join() doesn't.
    joined.chop(1);
    QCOMPARE(joined, paragraphs.join(u'\n'));
}

void TestTextSources::saveFailureShowsTheMessage_data()
{
    QTest::addColumn<QString>("target"); // relative to the working folder
    QTest::addColumn<bool>("isDirectory");

    QTest::newRow("missing folder") << QStringLiteral("нет/файл.txt") << false;
    QTest::newRow("directory as the target") << QStringLiteral("папка.txt") << true;
}

void TestTextSources::saveFailureShowsTheMessage()
{
    QFETCH(QString, target);
    QFETCH(bool, isDirectory);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(QStringLiteral("текст"));
    const QString path = w.workDir() + QLatin1Char('/') + target;
    if (isDirectory)
        QVERIFY(QDir().mkpath(path));
    w.dialogs.saveAnswers.enqueue(path);
    f.MnSaveEdit->trigger();

    QCOMPARE(w.dialogs.messages, QStringList{SaveFailed});
    QCOMPARE(f.textCommands().TextDir, QFileInfo(path).absolutePath()); // already taken when the write failed
    // In the directory row the failed save must not have put a file in the directory's place.
    QCOMPARE(QFileInfo(path).isDir(), isDirectory);
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("текст"));
}

void TestTextSources::failedSaveKeepsTheExistingFile()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QString folder = w.workDir() + QStringLiteral("/keep");
    const QByteArray old = QStringLiteral("старое содержимое\r\n").toUtf8();
    const QString path = writeFile(folder + QStringLiteral("/файл.txt"), old);
    // Each line takes 55 bytes in UTF-8 with its CR LF, so the text comes to about 110000 bytes,
    // far over the limit of 4096 set below.
    f.RichEdit1->setPlainText(QStringLiteral("длинная строка нового текста\n").repeated(2000));
    w.dialogs.saveAnswers.enqueue(path);
    {
        // The new text cannot be written whole.
        FileSizeLimit limit(4096);
        // The limit holds for all files this process writes, a test log included, so the block
        // ends right after the save.
        f.MnSaveEdit->trigger();
    }

    QCOMPARE(w.dialogs.messages, QStringList{SaveFailed});
    QCOMPARE(readFile(path), old);
    // Hidden files are listed too, so a half-written temporary file left beside the old one would
    // show.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("файл.txt")});
}

void TestTextSources::saveDuringRunSuspendsAndResumes_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void TestTextSources::saveDuringRunSuspendsAndResumes()
{
    QFETCH(bool, confirm);

    TestWindows w;
    TForm1& f = w.form1();
    startRunAtMiddle(f, QStringLiteral("раз два\nтри четыре\nпять"));
    // Starts as false, so the test also fails if the dialog never opened and the callback never
    // ran.
    bool timersWereOff = false;
    w.dialogs.whileOpen = [&] {
        timersWereOff = !f.t1->isActive() && !f.T2->isActive();
        // Time passes while the dialog is open. A count start kept from before it would be 7000
        // behind the clock and fail the comparison below.
        w.clock.advance(7000);
    };
    w.dialogs.saveAnswers.enqueue(confirm ? std::optional(w.workDir() + QStringLiteral("/run.txt"))
                                          : std::nullopt);
    f.MnSaveEdit->trigger();

    QVERIFY(timersWereOff);
    QVERIFY(f.running());
    // Both timers must be running again, whether the dialog was confirmed or cancelled.
    QVERIFY(f.t1->isActive() && f.T2->isActive());
    QCOMPARE(f.session().countStart(), w.clock.now); // fresh speed counters
    // Saving neither clears the display nor moves the reading position.
    QCOMPARE(f.MainLines[1]->text(), QStringLiteral("кусок"));
    QCOMPARE(stateOf(f.session()).CurLine, 1);
    QCOMPARE(f.UpDown1->position(), 50);
    QCOMPARE(stateOf(f.session()).ReadBuffer.toString(), QStringLiteral("слово "));
    // The file is there only in the confirmed case, so the two rows really took different ways.
    QCOMPARE(QFile::exists(w.workDir() + QStringLiteral("/run.txt")), confirm);
}

void TestTextSources::fileMenusFollowClipboardAndEditor_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("fromBuffer");
    QTest::addColumn<bool>("saveAndClear");

    const QString blank = QStringLiteral(" \r\n\t \n  ");
    QTest::newRow("both hold text")
        << QStringLiteral("текст") << QStringLiteral("текст") << true << true;
    QTest::newRow("blank clipboard") << blank << QStringLiteral("x") << false << true;
    QTest::newRow("empty clipboard") << QString() << QStringLiteral("x") << false << true;
    QTest::newRow("blank editor") << QStringLiteral("x") << blank << true << false;
    QTest::newRow("empty editor") << QStringLiteral("x") << QString() << true << false;
    QTest::newRow("text after blank lines")
        << QStringLiteral("\n\n  а") << QStringLiteral("\n\n  а") << true << true;
    // QString::trimmed() counts U+00A0 as white space and would call this text blank; the rule
    // tested here doesn't.
    QTest::newRow("no-break space is not blank")
        << QStringLiteral("\u00A0") << QStringLiteral("\u00A0") << true << true;
}

void TestTextSources::fileMenusFollowClipboardAndEditor()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, editor);
    QFETCH(bool, fromBuffer);
    QFETCH(bool, saveAndClear);

    TestWindows w;
    TForm1& f = w.form1();
    QGuiApplication::clipboard()->setText(clipboard);
    f.RichEdit1->setPlainText(editor);
    // The main menu and the popup menu have separate actions for the same commands, so both sets
    // go through the same checks.
    struct Menu {
        QMenu* menu;
        QAction *file, *buffer, *save, *clear, *exit;
    };
    for (const Menu& m : {Menu{f.N1->menu(), f.MnLoadFromFile, f.MnLoadFromBuffer, f.MnSaveEdit,
                               f.MnClearEdit, f.MnExit},
                          Menu{f.PumFile->menu(), f.N16, f.N19, f.N58, f.N59, f.N61}}) {
        // Each action is first put in the opposite of its expected state, so the check passes only
        // if opening the menu really sets it.
        m.buffer->setEnabled(!fromBuffer);
        m.save->setEnabled(!saveAndClear);
        m.clear->setEnabled(!saveAndClear);
        // The signal is sent directly, because the enabling hangs on it and no menu has to appear
        // on screen.
        Q_EMIT m.menu->aboutToShow();
        QCOMPARE(m.buffer->isEnabled(), fromBuffer);
        QCOMPARE(m.save->isEnabled(), saveAndClear);
        QCOMPARE(m.clear->isEnabled(), saveAndClear);
        // Loading a file and leaving the program depend on neither the clipboard nor the editor,
        // so they stay enabled in all rows.
        QVERIFY(m.file->isEnabled());
        QVERIFY(m.exit->isEnabled());
    }
}

QTEST_MAIN(TestTextSources)
#include "tst_textsources.moc"
