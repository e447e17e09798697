// Tests of books in the main window: the open dialog's filter, books loaded as paragraphs,
// files dropped on the window and the program's file argument.
#include "engine/ReadingEngine.h"
#include "support/BookFixtures.h"
#include "support/LoadWait.h"
#include "support/SessionAccess.h"
#include "support/TestWindows.h"
#include "ui/widgets/FileDrop.h"
#include "ui/windows/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

using namespace zl;
using zl::test::stateOf;
using zl::test::TestWindows;

namespace {

// Filter strings alternate caption and patterns, separated by "|". The closing "|" belongs to this
// constant, so a startsWith check also proves that another choice follows the text one.
const QString TextChoices =
    QStringLiteral("Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|");

// Returns the path so that a call can stand directly inside an enqueue or a URL. It ends the
// program on failure because QVERIFY expands to a bare return, which a function with a result
// cannot use. The folder must already exist, and a file of the same name is overwritten.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too, so no test goes on to load a half-written book by
    // accident.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The tab in the first paragraph is deliberate: Fb2Text expects a space in its place, so every
// test that loads this book also checks that replacement.
QByteArray fb2()
{
    return zl::test::fb2Book(QStringLiteral(
        "<title><p>Книга</p></title><section><p>Первый\tабзац.</p><p>Второй абзац.</p>"
        "</section>"));
}

// What the editor must hold after loading fb2(): one line per paragraph, the title first, with no
// trace of the tags.
const QString Fb2Text = QStringLiteral("Книга\nПервый абзац.\nВторой абзац.");

// Drags `urls` over `target` and drops them there; true when the drop was taken.
bool dropOn(QWidget* target, const QList<QUrl>& urls)
{
    // The events keep only a pointer to this object, so it has to outlive both of them.
    QMimeData mime;
    mime.setUrls(urls);
    // The drag carries plain text beside the URLs. A text editor would gladly insert that text, so
    // a drop on the editor passes only when the file itself is loaded and not its address.
    mime.setText(urls.isEmpty() ? QString() : urls.front().toString());
    const QPointF at(5, 5);
    // As in a real drag, the drop is sent only after the enter event was accepted. A false result
    // can therefore come from either step.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // Lets work that the drop handler has queued begin before the caller looks at the result.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of the slot with the same name plus "_data". Tests that need windows build their own
// TestWindows, so no editor text or run passes from one to the next.
class TestBookSources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openDialogOffersBooks();
    void bookLoadsAsParagraphsAndReadsFromItsStart();
    void pdfHyphensFollowTheOption_data();
    void pdfHyphensFollowTheOption();
    void brokenBookKeepsTheText();
    void longLoadShowsProgressAndCancels();
    void droppedFileLoads_data();
    void droppedFileLoads();
    void otherDragsAreLeftAlone();
    void argumentFile_data();
    void argumentFile();
    void unreadableArgumentGetsTheReadMessage_data();
    void unreadableArgumentGetsTheReadMessage();
};

void TestBookSources::openDialogOffersBooks()
{
    TestWindows w;
    // An empty answer stands for a cancelled dialog. The filter it was opened with is recorded all
    // the same, and nothing else matters here.
    w.dialogs.openAnswers.enqueue(std::nullopt);
    w.form1().N16->trigger();
    QCOMPARE(w.dialogs.filters, QStringList{TextCommands::openFilter()});
    // The text choice first and "Все файлы " last, as they were; the books' choice between.
    QVERIFY(TextCommands::openFilter().startsWith(TextChoices));
    QVERIFY(TextCommands::openFilter().endsWith(QStringLiteral("|Все файлы |*.*;*")));
    // Three choices of caption and patterns make six parts and so five separators; the Qt form of
    // the same filter must then split into three entries.
    QCOMPARE(TextCommands::openFilter().count(u'|'), 5);
    QCOMPARE(toQtFilter(TextCommands::openFilter()).split(QStringLiteral(";;")).size(), 3);
}

void TestBookSources::bookLoadsAsParagraphsAndReadsFromItsStart()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Old text, a started run and a position past the first line are set up so that the checks
    // after the load show a real change and not the starting state.
    f.RichEdit1->setPlainText(QStringLiteral("старый текст\nещё"));
    f.ActBtStart->trigger();
    stateOf(f.session()).CurLine = 1;
    const QString folder = w.workDir() + QStringLiteral("/books");
    QVERIFY(QDir().mkpath(folder));
    // The book is the single entry of a zip archive, so this load also covers unpacking.
    w.dialogs.openAnswers.enqueue(writeFile(folder + QStringLiteral("/книга.fb2.zip"),
                                            zl::test::makeZip({{QStringLiteral("к.fb2"), fb2()}})));
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(21);
    f.RichEdit1->document()->setDefaultFont(font);
    const QTextOption option = f.RichEdit1->document()->defaultTextOption();
    f.MnLoadFromFile->trigger();
    // The load may still be going on when the action returns, so nothing about the text is checked
    // before this wait ends.
    QVERIFY(zl::test::waitForLoad(f));

    QCOMPARE(w.dialogs.messages, QStringList());
    QCOMPARE(f.RichEdit1->toPlainText(), Fb2Text);
    // The text comes in a new document, which keeps the editor's look.
    QCOMPARE(f.RichEdit1->document()->defaultFont(), font);
    QCOMPARE(f.RichEdit1->document()->defaultTextOption().alignment(), option.alignment());
    QCOMPARE(f.RichEdit1->document()->defaultTextOption().wrapMode(), option.wrapMode());
    QVERIFY(f.RichEdit1->document()->isUndoRedoEnabled());
    QVERIFY(!f.running());
    QCOMPARE(stateOf(f.session()).CurLine, 0);
    // Choosing a file in the dialog moves the text folder to that file's folder; droppedFileLoads
    // checks the opposite for a drop.
    QCOMPARE(f.textCommands().TextDir, folder);
    QVERIFY(!QApplication::overrideCursor());
    // Starting again and making one timer step by hand must show the title's first word. With the
    // old position kept, the reading would begin further into the new text.
    f.ActBtStart->trigger();
    f.T1Timer();
    QVERIFY2(f.MainLines[1]->text().startsWith(QStringLiteral("Книга")),
             qPrintable(f.MainLines[1]->text()));
}

void TestBookSources::pdfHyphensFollowTheOption_data()
{
    QTest::addColumn<bool>("delMin");
    QTest::addColumn<QString>("text");
    // With the option on, "пере-" and "носится." join into "переносится."; with it off the hyphen
    // stays and the line break becomes a space, giving "пере- носится.".
    QTest::newRow("Убирать переносы on")
        << true << QStringLiteral("Длинная строка, где слово переносится.");
    QTest::newRow("off") << false << QStringLiteral("Длинная строка, где слово пере- носится.");
}

void TestBookSources::pdfHyphensFollowTheOption()
{
    QFETCH(bool, delMin);
    QFETCH(QString, text);
    TestWindows w;
    TForm1& f = w.form1();
    f.MnDelMin->setChecked(delMin);
    // The first line starts further right (80 against 60) and the second lies 15 lower. The
    // expected text has no line break, so the two must be taken as one paragraph.
    const QByteArray pdf =
        zl::test::pdfBook({{{QStringLiteral("Длинная строка, где слово пере-"), QPointF(80, 100)},
                            {QStringLiteral("носится."), QPointF(60, 115)}}});
    w.dialogs.openAnswers.enqueue(writeFile(w.workDir() + QStringLiteral("/a.pdf"), pdf));
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));
    QCOMPARE(w.dialogs.messages, QStringList());
    QCOMPARE(f.RichEdit1->toPlainText(), text);
}

void TestBookSources::brokenBookKeepsTheText()
{
    TestWindows w;
    TForm1& f = w.form1();
    // The old text is set with a tab and expected back with a space, so keeping the text here
    // means keeping its words.
    f.RichEdit1->setPlainText(QStringLiteral("прежний\tтекст"));
    // An EPUB is a zip archive, whose directory of entries stands at the end. Cutting the file in
    // half loses that directory, and the load must fail with the message for a damaged archive.
    const QByteArray book = zl::test::epubBook(
        {{QStringLiteral("c.xhtml"), zl::test::xhtml(QStringLiteral("<p>x</p>"))}});
    w.dialogs.openAnswers.enqueue(
        writeFile(w.workDir() + QStringLiteral("/cut.epub"), book.first(book.size() / 2)));
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));
    QCOMPARE(w.dialogs.messages,
             QStringList{QStringLiteral("Не удалось открыть книгу EPUB: архив повреждён или "
                                        "обрезан.")});
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("прежний текст"));
    // A book that fails to open must not be handed to the document converter as a second attempt.
    QVERIFY(w.converter.converted.isEmpty());
    // The busy cursor has to be taken off on the failing path as well as on the successful one.
    QVERIFY(!QApplication::overrideCursor());
}

void TestBookSources::longLoadShowsProgressAndCancels()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(QStringLiteral("прежний\tтекст"));
    // With no delay the progress window appears however fast the machine is.
    f.textCommands().BookProgressDelayMs = 0;
    QString body;
    // The body is made very long so that the load is still running when the watcher below finds
    // the progress window and presses its button.
    for (const QString& paragraph : zl::test::russianParagraphs(2'000'000))
        body += QStringLiteral("<p>") + paragraph + QStringLiteral("</p>");
    w.dialogs.openAnswers.enqueue(
        writeFile(w.workDir() + QStringLiteral("/long.fb2"), zl::test::fb2Book(body)));
    // The progress window is modal over both windows; its cancel button stops the load.
    QString shownOver;
    QTimer watch;
    // A zero interval fires on each pass of the event loop, so the window is noticed soon after it
    // opens, even while the load is waiting.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &f, [&] {
        // The cast gives null both when no modal window is open and when it is of another type;
        // the watcher then simply tries again on the next tick.
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!progress)
            return;
        // Stopped before the checks so that the button is pressed only once. A check that fails
        // below leaves just this lambda, without the click, and the load then runs to its end and
        // replaces the text.
        watch.stop();
        // Copied now because the window is gone when the load has ended.
        shownOver = progress->labelText();
        QCOMPARE(progress->windowModality(), Qt::ApplicationModal);
        QPushButton* button = progress->findChild<QPushButton*>();
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Отмена"));
        button->click();
    });
    watch.start();
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));
    // Needed when the progress window never came up; shownOver is then still empty and the next
    // comparison fails.
    watch.stop();

    QCOMPARE(shownOver, QStringLiteral("Загрузка «long.fb2»…"));
    QCOMPARE(w.dialogs.messages, QStringList()); // the user knows they cancelled
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("прежний текст"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::overrideCursor());
}

void TestBookSources::droppedFileLoads_data()
{
    QTest::addColumn<bool>("onEditor");
    QTest::newRow("on the window") << false;
    QTest::newRow("on the shown editor") << true;
}

void TestBookSources::droppedFileLoads()
{
    QFETCH(bool, onEditor);
    TestWindows w;
    TForm1& f = w.form1();
    // The text folder is set apart from the dropped file's folder, so a drop that moved it would
    // be noticed.
    f.textCommands().TextDir = w.workDir();
    f.RichEdit1->setPlainText(QStringLiteral("старый текст\nещё"));
    f.ActBtStart->trigger();
    QVERIFY(f.running());
    if (onEditor) {
        f.MnShowEdit->trigger();
        QVERIFY(f.RichEdit1->isVisible());
    }
    const QString folder = w.workDir() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(folder));
    const QString path = writeFile(folder + QStringLiteral("/book.fb2"), fb2());

    // A QTextEdit is a scroll area and receives its drags on the viewport, not on its outer frame.
    QWidget* target = onEditor ? f.RichEdit1->viewport() : static_cast<QWidget*>(&f);
    QVERIFY(dropOn(target, {QUrl::fromLocalFile(path)}));
    // The drop is accepted before the load has finished, so the text is polled for.
    QTRY_COMPARE(f.RichEdit1->toPlainText(), Fb2Text);
    // As "Загрузить из файла": the run stops and the position is at the start; no dialog
    // was opened, so the text folder stays.
    QVERIFY(!f.running());
    QCOMPARE(stateOf(f.session()).CurLine, 0);
    QCOMPARE(f.textCommands().TextDir, w.workDir());
    QVERIFY(w.dialogs.openDirs.isEmpty());
    QCOMPARE(w.dialogs.messages, QStringList());
}

void TestBookSources::otherDragsAreLeftAlone()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(QStringLiteral("текст"));
    // Both files hold text that differs from the editor's, so loading either one would show in the
    // last comparison.
    const QString a = writeFile(w.workDir() + QStringLiteral("/a.txt"), "a");
    const QString b = writeFile(w.workDir() + QStringLiteral("/b.txt"), "b");
    // Three drags are refused: two files at once, an address that is not a local file, and an
    // empty list.
    QVERIFY(!dropOn(&f, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
    QVERIFY(!dropOn(&f, {QUrl(QStringLiteral("https://example.org/book.fb2"))}));
    QVERIFY(!dropOn(&f, {}));
    QCoreApplication::processEvents();
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("текст"));
    QCOMPARE(w.dialogs.messages, QStringList());
}

// The first argument is the program's own name. An empty expected file means that nothing is to be
// opened.
void TestBookSources::argumentFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    const QString program = QStringLiteral("zorkolist");
    QTest::newRow("none") << QStringList{program} << QString();
    QTest::newRow("path") << QStringList{program, QStringLiteral("/книги/a.fb2")}
                          << QStringLiteral("/книги/a.fb2");
    QTest::newRow("relative path")
        << QStringList{program, QStringLiteral("a.epub")} << QStringLiteral("a.epub");
    // The URL's escapes are UTF-8 bytes: %D0%BA is "к", %20 a space and %D0%BD "н", which gives
    // "/tmp/к н.pdf".
    QTest::newRow("file URL") << QStringList{program,
                                             QStringLiteral("file:///tmp/%D0%BA%20%D0%BD.pdf")}
                              << QStringLiteral("/tmp/к н.pdf");
    // With two files named, neither is picked.
    QTest::newRow("two") << QStringList{program, QStringLiteral("a"), QStringLiteral("b")}
                         << QString();
}

void TestBookSources::argumentFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QCOMPARE(FileDrop::argumentFile(arguments), file);
}

void TestBookSources::unreadableArgumentGetsTheReadMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing document")
        << QStringLiteral("missing.doc")
        << QStringLiteral("Не удалось прочитать файл: файл не найден");
    QTest::newRow("folder") << QStringLiteral(".")
                            << QStringLiteral("Не удалось прочитать файл: это папка, а не файл");
    // A name that looks like an option is still treated as a file name, so it gets the ordinary
    // message for a missing file.
    QTest::newRow("option-like") << QStringLiteral("--help")
                                 << QStringLiteral("Не удалось прочитать файл: файл не найден");
}

void TestBookSources::unreadableArgumentGetsTheReadMessage()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(QStringLiteral("прежний"));
    // The row "." stands for the work folder itself; other names are looked for inside it.
    f.OpenFile(name == u"." ? w.workDir() : w.workDir() + u'/' + name);
    QVERIFY(zl::test::waitForLoad(f));
    // Comparing the whole list also proves that the failure is reported once and not repeated.
    QCOMPARE(w.dialogs.messages, QStringList{message});
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("прежний"));
    QVERIFY(w.converter.converted.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

// Creates the QApplication that the widgets need, then runs the test slots.
QTEST_MAIN(TestBookSources)
#include "tst_booksources.moc"
