// Tests of loading books through TextFileLoader: formats told by content where the name lies,
// the converter left for other documents, failures that keep the editor's text.
#include "formats/BookReader.h"
#include "formats/DocumentConverter.h"
#include "formats/TextFileLoader.h"
#include "support/BookFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using zl::BookFormat;
using zl::TextFileLoader;
using namespace zl::test;

namespace {

class FakeConverter final : public zl::DocumentConverter {
public:
    using zl::DocumentConverter::toPlainText;
    // Returns the same text for any path and never fails, so errors in the tests come from the
    // loader or the readers. The using line above keeps any other overloads visible that this
    // override would otherwise hide.
    std::optional<QString> toPlainText(const QString& path, QString*,
                                       const std::atomic_bool*) override
    {
        paths << path;
        return QStringLiteral("через конвертер");
    }
    QStringList paths;
};

// Shared by the FB2 and EPUB books below, which hold the same title, chapter and paragraph. Each
// becomes a block, and toPlainText() parts blocks with a line feed.
const QString kFb2Text = QStringLiteral("Книга\nГлава 1\nТекст главы.");

QByteArray fb2()
{
    return fb2Book(QStringLiteral("<title><p>Книга</p></title><section><title><p>Глава 1</p>"
                                  "</title><p>Текст главы.</p></section>"));
}

QByteArray epub()
{
    return epubBook({{QStringLiteral("c1.xhtml"),
                      xhtml(QStringLiteral("<h1>Книга</h1><h2>Глава 1</h2><p>Текст главы.</p>"))}});
}

} // namespace

// Lets the format travel through the test table as a column type. The macro specialises a Qt
// template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(zl::BookFormat)

class BookLoadingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
    void failureKeepsTheDocument();
};

void BookLoadingTest::load_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BookFormat>("format");
    QTest::addColumn<QString>("result"); // the editor's text, or the start of the error
    QTest::addColumn<bool>("converted");

    const QString converted = QStringLiteral("через конвертер");
    QTest::newRow("FB2") << QStringLiteral("book.fb2") << fb2() << BookFormat::Fb2 << kFb2Text
                         << false;
    QTest::newRow("FB2 named .txt")
        << QStringLiteral("book.txt") << fb2() << BookFormat::Fb2 << kFb2Text << false;
    QTest::newRow("zipped FB2") << QStringLiteral("book.fb2.zip")
                                << makeZip({{QStringLiteral("book.fb2"), fb2()}})
                                << BookFormat::ZippedFb2 << kFb2Text << false;
    // Neither the archive's extension nor the entry's name tells of FB2, and another entry comes
    // first, so the book has to be found by content.
    QTest::newRow("FB2 in a zip under another name")
        << QStringLiteral("book.fbz")
        << makeZip({{QStringLiteral("readme"), "x"}, {QStringLiteral("content"), fb2()}})
        << BookFormat::ZippedFb2 << kFb2Text << false;
    QTest::newRow("EPUB") << QStringLiteral("book.epub") << epub() << BookFormat::Epub << kFb2Text
                          << false;
    QTest::newRow("EPUB named .zip")
        << QStringLiteral("book.zip") << epub() << BookFormat::Epub << kFb2Text << false;
    QTest::newRow("EPUB with no extension")
        << QStringLiteral("book") << epub() << BookFormat::Epub << kFb2Text << false;
    // By its name this file would go to the converter; its content keeps it with the PDF reader.
    // The two texts stand at different heights, 100 and 130, and come out as two lines.
    QTest::newRow("PDF named .doc")
        << QStringLiteral("book.doc")
        << pdfBook({{{QStringLiteral("Книга"), QPointF(250, 100)},
                     {QStringLiteral("Текст главы."), QPointF(80, 130)}}})
        << BookFormat::Pdf << QStringLiteral("Книга\nТекст главы.") << false;
    // A .docx is a zip as well, so being an archive is not enough to count as a book.
    QTest::newRow("zip without a book is a document")
        << QStringLiteral("report.docx")
        << makeZip({{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                    {QStringLiteral("word/document.xml"), "<w:document/>"}})
        << BookFormat::None << converted << true;
    // Here too the archive holds no book, but the .zip name makes it a book format, so loading
    // ends in an error and not in the converter.
    QTest::newRow("zip without a book named .zip")
        << QStringLiteral("photos.zip") << makeZip({{QStringLiteral("a.jpg"), "\xFF\xD8"}})
        << BookFormat::ZippedFb2
        << QStringLiteral("Не удалось открыть книгу FB2: в архиве нет книги FB2 или EPUB.")
        << false;
    // When the content tells nothing, the extension decides the format, and the reader then
    // reports what is wrong.
    QTest::newRow("text named .pdf")
        << QStringLiteral("fake.pdf") << QByteArray("просто текст") << BookFormat::Pdf
        << QStringLiteral("Не удалось открыть PDF-файл: это не "
                          "PDF-файл.")
        << false;
    QTest::newRow("text named .epub")
        << QStringLiteral("fake.epub") << QByteArray("текст") << BookFormat::Epub
        << QStringLiteral("Не удалось открыть книгу EPUB: архив "
                          "повреждён или обрезан.")
        << false;
    // The start is enough to recognise FB2, so the cut is found only in reading. first(300)
    // requires the whole book to be at least 300 bytes long.
    QTest::newRow("truncated FB2")
        << QStringLiteral("cut.fb2") << fb2().first(300) << BookFormat::Fb2
        << QStringLiteral("Не удалось открыть книгу FB2: файл обрезан.") << false;
    QTest::newRow("plain text") << QStringLiteral("notes.txt") << QByteArray("Просто текст.")
                                << BookFormat::None << QStringLiteral("Просто текст.") << false;
    // The word FictionBook in the text of a page must not turn it into a book.
    QTest::newRow("web page about FB2")
        << QStringLiteral("page.html")
        << QByteArray("<html><body><p>Формат FictionBook</p></body></html>") << BookFormat::None
        << QStringLiteral("Формат FictionBook") << false;
    QTest::newRow("other document") << QStringLiteral("a.odt") << QByteArray("\xD0\xCF\x11\xE0")
                                    << BookFormat::None << converted << true;
}

void BookLoadingTest::load()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(BookFormat, format);
    QFETCH(QString, result);
    QFETCH(bool, converted);

    QCOMPARE(zl::BookReader::detect(bytes, name), format);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing flushes the bytes to disk before the loader opens the same path.
    file.close();

    FakeConverter converter;
    QTextDocument document;
    document.setPlainText(QStringLiteral("прежний"));
    QString error;
    // Starts as true so that rows read without the converter prove that load() itself sets it to
    // false.
    bool viaConverter = true;
    const bool loaded = TextFileLoader::load(path, converter, document, &error, {}, &viaConverter);
    QCOMPARE(viaConverter, converted);
    // The converter must be called exactly once with this path, or not at all.
    QCOMPARE(converter.paths, converted ? QStringList{path} : QStringList());
    // The opening words tell an expected error from an expected text, so no successful row may
    // have a text that begins with them.
    if (result.startsWith(QStringLiteral("Не удалось"))) {
        QVERIFY(!loaded);
        QCOMPARE(error, result);
        // The old text must survive a failed load, including one that fails partway through a
        // book.
        QCOMPARE(document.toPlainText(), QStringLiteral("прежний"));
    } else {
        QVERIFY2(loaded, qPrintable(error));
        QCOMPARE(document.toPlainText(), result);
    }
}

void BookLoadingTest::failureKeepsTheDocument()
{
    QTemporaryDir dir;
    FakeConverter converter;
    QTextDocument document;
    document.setPlainText(QStringLiteral("прежний"));
    QString error;
    bool viaConverter = true;
    // A file that cannot be opened fails before any reader or the converter.
    QVERIFY(!TextFileLoader::load(dir.filePath(QStringLiteral("missing.doc")), converter, document,
                                  &error, {}, &viaConverter));
    // The flag is set even when loading fails this early, although the .doc name would lead to the
    // converter if the file existed.
    QVERIFY(!viaConverter);
    QVERIFY(converter.paths.isEmpty());
    QCOMPARE(error, QStringLiteral("Не удалось прочитать файл: файл не найден"));
    QCOMPARE(document.toPlainText(), QStringLiteral("прежний"));
}

// Unlike the appless variant, this creates an application object first, which Qt's font handling
// behind QTextDocument expects.
QTEST_MAIN(BookLoadingTest)
#include "tst_bookloading.moc"
