// Tests of the readers the program loads from the books module: nothing of the PDF or zip
// libraries before a book needs them, real reading through the module, and without the module
// the failure a broken file of the format gets. Each case runs in a process of its own, since
// the module is looked for once per process.
#include "formats/BookEngine.h"
#include "formats/BookReader.h"
#include "support/BookFixtures.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace zl;
using namespace zl::test;

namespace {

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

QByteArray pdf()
{
    return pdfBook({{{QStringLiteral("Первая строка книги."), QPointF(72, 100)}}});
}

QByteArray epub()
{
    return epubBook({{QStringLiteral("one.xhtml"), xhtml(QStringLiteral("<p>Глава EPUB.</p>"))}});
}

QByteArray zippedFb2()
{
    return makeZip({{QStringLiteral("book.fb2"), fb2Book(QStringLiteral("<p>Книга FB2.</p>"))}});
}

} // namespace

class TestBookModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsOnFirstBookThatNeedsIt();
    void missingModuleFailsAsABrokenFile_data();
    void missingModuleFailsAsABrokenFile();
};

void TestBookModule::loadsOnFirstBookThatNeedsIt()
{
    setBookModuleFolders({QStringLiteral(ZL_BOOKS_MODULE_DIR)});
    // FictionBook and plain text need no module.
    const QByteArray fb2 = fb2Book(QStringLiteral("<p>Просто FB2.</p>"));
    QCOMPARE(BookReader::detect(fb2, QStringLiteral("a.fb2")), BookFormat::Fb2);
    QString error;
    QVERIFY(BookReader::read(fb2, BookFormat::Fb2, BookControl(), &error));
    QCOMPARE(BookReader::detect("просто текст", QStringLiteral("a.txt")), BookFormat::None);
    // The fixtures themselves use the zip library: only the PDF library tells.
    QVERIFY(!mapped("libpoppler"));

    const struct {
        QByteArray bytes;
        BookFormat format;
        QString text;
    } books[] = {
        {pdf(), BookFormat::Pdf, QStringLiteral("Первая строка книги.")},
        {epub(), BookFormat::Epub, QStringLiteral("Глава EPUB.")},
        {zippedFb2(), BookFormat::ZippedFb2, QStringLiteral("Книга FB2.")},
    };
    for (const auto& book : books) {
        QCOMPARE(BookReader::detect(book.bytes, QStringLiteral("book")), book.format);
        const std::optional<QStringList> paragraphs =
            BookReader::read(book.bytes, book.format, BookControl(), &error);
        QVERIFY2(paragraphs, qPrintable(error));
        QCOMPARE(paragraphs->join(u'|'), book.text);
    }
    QVERIFY(mapped("libpoppler"));
    // An archive without a book stays none.
    QCOMPARE(BookReader::detect(makeZip({{QStringLiteral("word/document.xml"), "<w/>"}}),
                                QStringLiteral("a.docx")),
             BookFormat::None);
}

void TestBookModule::missingModuleFailsAsABrokenFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<BookFormat>("format");
    QTest::addColumn<QString>("message");
    QTest::newRow("pdf") << pdf() << QStringLiteral("a.dat") << BookFormat::Pdf
                         << QStringLiteral("Не удалось открыть PDF-файл: PDF-файл повреждён.");
    QTest::newRow("epub") << epub() << QStringLiteral("a.epub") << BookFormat::Epub
                          << QStringLiteral(
                                 "Не удалось открыть книгу EPUB: архив повреждён или обрезан.");
    QTest::newRow("fb2.zip") << zippedFb2() << QStringLiteral("a.fb2.zip")
                             << BookFormat::ZippedFb2
                             << QStringLiteral(
                                    "Не удалось открыть книгу FB2: архив повреждён или обрезан.");
    // Unnamed, an archive cannot be told a book without the module.
    QTest::newRow("unnamed zip") << epub() << QStringLiteral("a.dat") << BookFormat::None
                                 << QStringLiteral("Не удалось открыть книгу FB2: это не книга.");
}

void TestBookModule::missingModuleFailsAsABrokenFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QFETCH(BookFormat, format);
    QFETCH(QString, message);
    const QTemporaryDir empty;
    setBookModuleFolders({empty.path()});
    QCOMPARE(BookReader::detect(bytes, path), format);
    QString error;
    QVERIFY(!BookReader::read(bytes, format, BookControl(), &error));
    QCOMPARE(error, message);
    QVERIFY(!mapped("libpoppler"));
}

QTEST_MAIN(TestBookModule)
#include "tst_bookmodule.moc"
