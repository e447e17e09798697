// Tests of TextFileLoader: choice of reader by extension, decoding, failures that keep the
// document, and the LastEdit reader.
#include "formats/DocumentConverter.h"
#include "formats/TextDecoder.h"
#include "formats/TextFileLoader.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <atomic>

using zl::TextFileLoader;

namespace {

// Writes files into a temporary folder, loads them into a QTextDocument and compares its blocks or
// plain text with the expected ones. The fake converter gives a preset answer and records the
// paths it is asked for, which shows whether the loader used its own reader or handed the file
// over. Other tests check that a failed or cancelled load leaves the document as it was. Large
// texts are built around the one-megabyte slice size, and the result must equal the same bytes
// decoded in one go.
class FakeConverter final : public zl::DocumentConverter {
public:
    using zl::DocumentConverter::toPlainText;
    // Ignores the cancel flag. The using line above keeps other overloads of this name visible,
    // which the override would otherwise hide.
    std::optional<QString> toPlainText(const QString& path, QString* error,
                                       const std::atomic_bool*) override
    {
        // Noted before the answer is looked at, so a call that fails is recorded too.
        paths << path;
        if (!answer && error)
            *error = QStringLiteral("converter failed");
        return answer;
    }

    // The line break at the end is deliberate input: load() expects the single block "converted",
    // so the break must be dropped. Resetting the value makes the converter fail.
    std::optional<QString> answer = QStringLiteral("converted\r\n");
    QStringList paths;
};

QByteArray cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// A document has at least one block even when it is empty, so an empty text gives a list with one
// empty string, not an empty list.
QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// The hex escapes are "Привет" in Windows-1251 (cf is "П", f0 is "р"). \qc centres the paragraph,
// and load() looks for that to tell real RTF reading from bare text.
const QByteArray kRichEdit =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 MS Sans "
    "Serif;}}\\viewkind4\\uc1\\pard\\qc\\f0\\fs24 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}";

} // namespace

class TextFileLoaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void extension_data();
    void extension();
    void load_data();
    void load();
    void failureKeepsDocument_data();
    void failureKeepsDocument();
    void editorText_data();
    void editorText();
    void loadRichOrPlain_data();
    void loadRichOrPlain();
    void largeTextInSlicesLoadsAsWhole_data();
    void largeTextInSlicesLoadsAsWhole();
    void largeTextReportsProgressAndCancels();
};

// The extension comes back with its dot and with ASCII letters in upper case, and it is empty when
// the file name has no dot.
void TextFileLoaderTest::extension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::newRow("mixed case") << QStringLiteral("notes.TxT") << QStringLiteral(".TXT");
    QTest::newRow("upper name") << QStringLiteral("/home/u/NOTES.txt") << QStringLiteral(".TXT");
    QTest::newRow("last dot") << QStringLiteral("a.txt.doc") << QStringLiteral(".DOC");
    // Only the part after the last slash counts, so the dot of the folder must not be found.
    QTest::newRow("dot in folder only") << QStringLiteral("/x.txt/notes") << QString();
    QTest::newRow("no dot") << QStringLiteral("notes") << QString();
    // A lone dot is not the same as no extension, which gives an empty string.
    QTest::newRow("trailing dot") << QStringLiteral("notes.") << QStringLiteral(".");
    QTest::newRow("hidden file") << QStringLiteral("/h/.txt") << QStringLiteral(".TXT");
    QTest::newRow("ascii only") << QStringLiteral("файл.тхт") << QStringLiteral(".тхт");
    // Full Unicode upper-casing would turn U+0131 into a plain "I"; here it must stay while "txt"
    // becomes "TXT".
    QTest::newRow("dotless i is not i")
        << QStringLiteral("a.\u0131txt") << QStringLiteral(".\u0131TXT");
}

void TextFileLoaderTest::extension()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QCOMPARE(TextFileLoader::extension(path), extension);
}

// The name picks the reader, the bytes may overrule it, and the last column tells whether the
// converter must have been asked.
void TextFileLoaderTest::load_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<bool>("converted");

    const QString hello = QStringLiteral("Привет, мир! Как дела?");
    const QStringList helloBlocks{hello};
    QTest::newRow("txt in 1251") << QStringLiteral("notes.TxT") << cp1251(hello) << helloBlocks
                                 << false;
    // The inner CR LF splits the text into two blocks; the one at the end must not add a third.
    QTest::newRow("TXT in utf-8") << QStringLiteral("NOTES.txt")
                                  << (hello + QStringLiteral("\r\nещё\r\n")).toUtf8()
                                  << QStringList{hello, QStringLiteral("ещё")} << false;
    // The content wins over the extension here, and in the plain.rtf row below it does so the
    // other way round.
    QTest::newRow("rtf inside txt") << QStringLiteral("rich.txt") << kRichEdit
                                    << QStringList{QStringLiteral("Привет")} << false;
    QTest::newRow("rtf") << QStringLiteral("doc.RTF") << kRichEdit
                         << QStringList{QStringLiteral("Привет")} << false;
    QTest::newRow("rtf that is plain text")
        << QStringLiteral("plain.rtf") << cp1251(hello) << helloBlocks << false;
    QTest::newRow("html with declared 1251")
        << QStringLiteral("page.htm")
        << cp1251(QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" "
                                 "content=\"text/html; charset=windows-1251\"></head><body><p>") +
                  hello + QStringLiteral("</p></body></html>"))
        << helloBlocks << false;
    // Two letters are too few to guess KOI8-R from, so this passes only if the declared charset is
    // used.
    QTest::newRow("html with meta charset koi8-r")
        << QStringLiteral("page.html")
        << QByteArray(
               QStringEncoder("KOI8-R").encode(QStringLiteral("<meta charset='koi8-r'><p>Да</p>")))
        << QStringList{QStringLiteral("Да")} << false;
    QTest::newRow("html in utf-8 without charset")
        << QStringLiteral("page.HTML")
        << (QStringLiteral("<p>") + hello + QStringLiteral("</p>")).toUtf8() << helloBlocks
        << false;
    // Nothing declares the encoding, so it has to be guessed from the bytes. The bold text outside
    // any paragraph forms a block of its own before the <p>.
    QTest::newRow("html in 1251 without charset")
        << QStringLiteral("page.html")
        << cp1251(QStringLiteral("<b>") + hello + QStringLiteral("</b><p>ещё абзац</p>"))
        << QStringList{hello, QStringLiteral("ещё абзац")} << false;

    // None of these extensions has a reader of its own, and in notes.txt.doc only the last one
    // counts. The byte "x" must not show up, since the text comes from the converter.
    for (const char* name :
         {"notes.text", "notes.doc", "notes.docx", "notes.odt", "noext", "notes.", "notes.txt.doc"})
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray("x")
                            << QStringList{QStringLiteral("converted")} << true;
}

void TextFileLoaderTest::load()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, blocks);
    QFETCH(bool, converted);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the loader opens the same path.
    file.close();

    FakeConverter converter;
    QTextDocument doc;
    QString error;
    QVERIFY2(zl::loadTextFile(path, converter, doc, &error), qPrintable(error));
    QCOMPARE(blockTexts(doc), blocks);
    // Comparing the whole list also catches a converter that is asked twice or given another path.
    QCOMPARE(converter.paths, converted ? QStringList{path} : QStringList{});
    if (bytes.startsWith("{\\rtf"))
        QCOMPARE(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);
}

// Each reason is the start of the expected message, so the loader may add details after it.
void TextFileLoaderTest::failureKeepsDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing txt") << QStringLiteral("missing.txt")
                                 << QStringLiteral("Не удалось прочитать файл: файл не найден");
    // A folder with a text file's extension gets its own message instead of a general read error.
    QTest::newRow("folder named txt")
        << QStringLiteral("folder.txt")
        << QStringLiteral("Не удалось прочитать файл: это папка, а не файл");
    QTest::newRow("missing html") << QStringLiteral("missing.html")
                                  << QStringLiteral("Не удалось прочитать файл: файл не найден");
    // The link made in the test opens without trouble and fails only when it is read, so this row
    // covers an error after a successful open.
    QTest::newRow("read error") << QStringLiteral("mem.rtf")
                                << QStringLiteral("Не удалось прочитать файл: ошибка ввода-вывода");
    QTest::newRow("converter fails")
        << QStringLiteral("broken.doc") << QStringLiteral("converter failed");
    // A file that cannot be opened fails before the converter is asked.
    QTest::newRow("missing doc") << QStringLiteral("missing.doc")
                                 << QStringLiteral("Не удалось прочитать файл: файл не найден");
}

// All the odd files are set up for every row, and the row's name picks the one to load.
void TextFileLoaderTest::failureKeepsDocument()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    // On Linux this file opens, but a read from its start fails because address zero is not mapped
    // in the process.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dir.filePath(QStringLiteral("mem.rtf"))));
    QFile broken(dir.filePath(QStringLiteral("broken.doc")));
    // The file has to exist and open, or the loader would fail before it reached the converter.
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("\xD0\xCF\x11\xE0") == 4);
    broken.close();
    FakeConverter converter;
    converter.answer.reset();
    QTextDocument doc;
    // Centred and bold, so that comparing the HTML afterwards shows lost formatting as well as
    // lost text.
    doc.setHtml(QStringLiteral("<p align=center><b>earlier</b> text</p>"));
    const QString before = doc.toHtml();

    QString error;
    QVERIFY(!zl::loadTextFile(dir.filePath(name), converter, doc, &error));
    QVERIFY2(error.startsWith(reason), qPrintable(error));
    QVERIFY(error.size() > reason.size() || !reason.endsWith(u' '));
    QCOMPARE(doc.toHtml(), before);
}

void TextFileLoaderTest::editorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\nb");
    QTest::newRow("cr") << QStringLiteral("a\rb") << QStringLiteral("a\nb");
    // Just one break is taken as the end of the last line, so a text that ends in an empty line
    // keeps it.
    QTest::newRow("only one final break dropped")
        << QStringLiteral("a\n\n") << QStringLiteral("a\n");
    // The length is passed because the string would otherwise end at its NUL.
    QTest::newRow("nul visible") << QString::fromUtf16(u"a\0b", 3) << QStringLiteral("a\uFFFDb");
    QTest::newRow("empty") << QString() << QString();
}

void TextFileLoaderTest::editorText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextFileLoader::editorText(text), expected);
}

void TextFileLoaderTest::loadRichOrPlain_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("rtf") << kRichEdit << QStringList{QStringLiteral("Привет")};
    QTest::newRow("plain 1251") << cp1251(QStringLiteral("Строка один\r\nСтрока два\r\n"))
                                << QStringList{QStringLiteral("Строка один"),
                                               QStringLiteral("Строка два")};
    QTest::newRow("plain with nul")
        << QByteArray("a\0b", 3) << QStringList{QStringLiteral("a\uFFFDb")};
    // Loading nothing is a success: it must clear the old text and leave one empty block.
    QTest::newRow("empty") << QByteArray() << QStringList{QString()};
    // Read from a file, the pages read past are let go several times over.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\\f0 ";
    QStringList paragraphs;
    for (int i = 0; i < 60000; ++i) {
        // Makes about 1.4 million bytes in all. The space after \'e8 is text, while the one after
        // \b only ends the control word, so paragraph 7 reads "При 7x".
        rtf += "\\'cf\\'f0\\'e8 " + QByteArray::number(i) + (i % 7 == 0 ? "{\\b x}" : "") +
               "\\par\n";
        paragraphs << QStringLiteral("При ") + QString::number(i) +
                          (i % 7 == 0 ? QStringLiteral("x") : QString());
    }
    rtf += "}";
    QTest::newRow("rtf of megabytes") << rtf << paragraphs;
}

// From bytes and from a file alike.
void TextFileLoaderTest::loadRichOrPlain()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, blocks);
    QTextDocument doc;
    // Old text shows that loading replaces the content and does not add to it.
    doc.setPlainText(QStringLiteral("old"));
    QVERIFY(zl::loadRichOrPlain(bytes, doc));
    QCOMPARE(blockTexts(doc), blocks);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LastEdit"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QTextDocument fromFile;
    fromFile.setPlainText(QStringLiteral("old"));
    QVERIFY(TextFileLoader::loadRichOrPlainFile(path, fromFile));
    QCOMPARE(blockTexts(fromFile), blocks);

    // A file that cannot be opened leaves the text as it was.
    QVERIFY(!TextFileLoader::loadRichOrPlainFile(dir.filePath(QStringLiteral("none")), fromFile));
    QCOMPARE(blockTexts(fromFile), blocks);
}

namespace {

// A plain text is read a megabyte at a time; these texts put what could be cut at that boundary.
constexpr qsizetype kSlice = 1024 * 1024;

// Gives lines of 79 letters and a line feed. At the sizes used near the slice end the last byte is
// an "a", so no break of the filler touches the sequence under test.
QByteArray filler(qsizetype size)
{
    QByteArray out(size, 'a');
    for (qsizetype i = 79; i < size; i += 80)
        out[i] = '\n';
    return out;
}

} // namespace

void TextFileLoaderTest::largeTextInSlicesLoadsAsWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray russian = QStringLiteral("Жизнь — ёлка и щука.\r\n").toUtf8();
    // The filler stops one byte short, so the two bytes of "Ж" fall on either side of the
    // boundary.
    QTest::newRow("UTF-8 letter across the slice end")
        << filler(kSlice - 1) + russian.repeated(1000);
    // Two bytes of the emoji end the first slice and two begin the next.
    QTest::newRow("UTF-8 four-byte character across")
        << filler(kSlice - 2) + QStringLiteral("\U0001F600 конец").toUtf8() + filler(5000);
    // CR is the last byte of one slice and LF the first of the next; together they must make one
    // break, not two. The lone CRs after them are breaks as well.
    QTest::newRow("CR LF across") << filler(kSlice - 1) + "\r\nb\rc\r";
    // The file is exactly one slice long and its last byte is the break to drop.
    QTest::newRow("final break at the slice end") << filler(kSlice - 1) + "\n";
    // Here the break is alone in the second slice and must still be dropped, though the text
    // before it was read earlier.
    QTest::newRow("final break after it") << filler(kSlice) + "\n";
    // Both NULs end the first slice and "y" begins the second.
    QTest::newRow("NUL bytes") << filler(kSlice - 3) + QByteArray("x\0\0y", 4);
    QTest::newRow("Windows-1251")
        << cp1251(QStringLiteral("Съешь же ещё этих булок.\r\n")).repeated(kSlice / 20);
    QStringEncoder koi8("KOI8-R");
    const QByteArray koi8Line = koi8.encode(QStringLiteral("Съешь же ещё этих мягких булок.\n"));
    QTest::newRow("KOI8-R") << koi8Line.repeated(kSlice / 25);
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const QByteArray utf16Text =
        utf16.encode(QStringLiteral("Ёж \U0001F600 и ещё.\n").repeated(kSlice / 30));
    QTest::newRow("UTF-16LE with BOM") << QByteArray("\xFF\xFE") + utf16Text;
    // Whether it is UTF-8 depends on bytes far past the first slice.
    QTest::newRow("bad bytes past the first slice")
        << russian.repeated(kSlice / 30) + cp1251(QStringLiteral("а вот и Windows-1251"));
    // The first slice is pure ASCII and gives no hint of the code page, so a choice made from it
    // alone would spoil the ending.
    QTest::newRow("code page past the first slice")
        << filler(kSlice + 100) + cp1251(QStringLiteral("только здесь Windows-1251 и ещё"));
}

// Read and decoded in slices, a large text comes out as the whole file decoded at once.
void TextFileLoaderTest::largeTextInSlicesLoadsAsWhole()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    FakeConverter converter;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("earlier"));
    QString error;
    QVERIFY2(zl::loadTextFile(path, converter, doc, &error), qPrintable(error));
    QTextDocument whole;
    // The expected text goes through a document too, so both sides get the same treatment from
    // toPlainText().
    whole.setPlainText(TextFileLoader::editorText(zl::TextDecoder::decode(bytes).text));
    const QString got = doc.toPlainText();
    const QString expected = whole.toPlainText();
    // Finds the first difference, so that a failure prints a position instead of megabytes of
    // text.
    qsizetype differ = 0;
    while (differ < qMin(got.size(), expected.size()) && got[differ] == expected[differ])
        ++differ;
    QVERIFY2(got == expected, qPrintable(QStringLiteral("sizes %1 and %2, first difference at %3")
                                             .arg(got.size())
                                             .arg(expected.size())
                                             .arg(differ)));
    // toPlainText() shows a line separator inside a block and a block end alike as a line feed, so
    // the block count is checked separately.
    QCOMPARE(doc.blockCount(), whole.blockCount());
}

void TextFileLoaderTest::largeTextReportsProgressAndCancels()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two and a half slices, so the work goes on after the first one.
    file.write(filler(5 * kSlice / 2));
    file.close();
    FakeConverter converter;

    QList<int> reported;
    zl::BookControl control;
    control.progress = [&](int percent) {
        reported << percent;
    };
    QTextDocument doc;
    QString error;
    QVERIFY2(TextFileLoader::load(path, converter, doc, &error, control), qPrintable(error));
    QVERIFY(!reported.isEmpty());
    // Equal neighbours are allowed: the percentage may repeat but must not go back.
    QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));
    QCOMPARE(reported.last(), 100);

    // A cancel stops it and leaves the document as it was.
    std::atomic_bool cancel = false;
    // The control holds only a pointer, so the flag has to outlive the load.
    control.cancel = &cancel;
    // The first progress report sets the flag, so the cancel arrives while the load is running,
    // not before it.
    control.progress = [&](int) {
        cancel = true;
    };
    doc.setPlainText(QStringLiteral("earlier"));
    QVERIFY(!TextFileLoader::load(path, converter, doc, &error, control));
    QCOMPARE(error, QStringLiteral("загрузка отменена"));
    QCOMPARE(doc.toPlainText(), QStringLiteral("earlier"));
}

// QTextDocument needs the fonts of a GUI application, so the guiless main would not do here.
QTEST_MAIN(TextFileLoaderTest)
#include "tst_textfileloader.moc"
