// Inputs that once broke the fuzz targets (fuzz/), checked with the same invariants.
#include "formats/EpubReader.h"
#include "formats/Fb2Reader.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/TextDecoder.h"
#include "formats/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Takes the text block by block without formatting, so two documents compare by their paragraphs
// alone.
QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// Inputs kept from fuzzing runs, and the seeds of the fuzz corpus (`corpus`: rtf or decode).
void addInputs(const QString& pattern, const QString& corpus)
{
    QTest::addColumn<QByteArray>("input");
    const QDir found(QStringLiteral(ZL_TEST_DATA_DIR "/fuzz"));
    const QDir seeds(QStringLiteral(ZL_TEST_DATA_DIR "/../../../fuzz/corpus/") + corpus);
    // A folder that does not exist lists no files and so adds no rows.
    for (const QDir& dir : {found, seeds}) {
        for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                QTest::newRow(qPrintable(name)) << file.readAll();
        }
    }
}

} // namespace

// Runs the readers over stored files and checks rules that hold for whatever bytes come in, so no
// expected output is kept per file. The _data slots turn files into rows named after them, and the
// test slot of the same name checks one row at a time. A new input needs only a file in the right
// folder.
class FuzzRegressionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The pattern takes the .rtf and .book files of the first folder as well, since a decoder must
    // cope with arbitrary bytes.
    void decode_data() { addInputs(QStringLiteral("*"), QStringLiteral("decode")); }
    void decode();
    void rtf_data() { addInputs(QStringLiteral("*.rtf"), QStringLiteral("rtf")); }
    void rtf();
    void books_data();
    void books();
};

void FuzzRegressionTest::decode()
{
    QFETCH(QByteArray, input);
    const zl::DecodedText decoded = zl::TextDecoder::decode(input);
    switch (decoded.encoding) {
    case zl::TextEncoding::Windows1251:
    case zl::TextEncoding::Koi8R:
    case zl::TextEncoding::Cp866:
        // These encodings use one byte per character: 10 bytes in must give 10 characters out,
        // even for undefined codes.
        QCOMPARE(decoded.text.size(), input.size());
        break;
    case zl::TextEncoding::Utf8:
        // Valid UTF-8 must survive the way back unchanged. The decoded text has no byte order
        // mark, so its 3 bytes are left out of the comparison: EF BB BF 41 is compared as 41.
        if (!decoded.hadErrors)
            QCOMPARE(decoded.text.toUtf8(), input.mid(decoded.hadBom ? 3 : 0));
        break;
    default:
        break;
    }
}

void FuzzRegressionTest::rtf()
{
    QFETCH(QByteArray, input);
    QTextDocument first;
    // Refusing an input is a valid result; the checks below concern what the reader accepted.
    if (!zl::RtfReader::read(input, first))
        return;
    QTextDocument second;
    // The writer's output must be readable whenever the first reading succeeded, and must keep the
    // same split into paragraphs.
    QVERIFY(zl::RtfReader::read(zl::RtfWriter::write(first), second));
    QCOMPARE(blockTexts(second), blockTexts(first));
}

void FuzzRegressionTest::books_data()
{
    QTest::addColumn<QByteArray>("input");
    const QDir found(QStringLiteral(ZL_TEST_DATA_DIR "/fuzz"));
    const QDir seeds(QStringLiteral(ZL_TEST_DATA_DIR "/../../../fuzz/corpus/books"));
    // The pairs hold references, so both QDir objects must outlive this array. The first folder is
    // shared with other kinds of input and is filtered by suffix.
    const std::pair<const QDir&, QString> sources[] = {{found, QStringLiteral("*.book")},
                                                       {seeds, QStringLiteral("*")}};
    for (const auto& [dir, pattern] : sources) {
        for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                QTest::newRow(qPrintable(name)) << file.readAll();
        }
    }
}

void FuzzRegressionTest::books()
{
    QFETCH(QByteArray, input);
    // A reading fails with a reason or gives non-empty, single-line, trimmed paragraphs.
    const auto verifyParagraphs = [](const QStringList& paragraphs) {
        for (const QString& paragraph : paragraphs) {
            QVERIFY(!paragraph.isEmpty());
            QVERIFY(!paragraph.startsWith(u' ') && !paragraph.endsWith(u' '));
            QVERIFY(!paragraph.contains(u'\n') && !paragraph.contains(u'\t'));
        }
    };
    const auto verify = [&](const std::optional<QStringList>& paragraphs, const QString& error) {
        QVERIFY(paragraphs || !error.isEmpty());
        QVERIFY(!paragraphs || !paragraphs->isEmpty());
        // A failed reading has no list, so an empty one stands in and the loop has nothing to
        // check.
        verifyParagraphs(paragraphs.value_or(QStringList()));
    };
    zl::BookControl control;
    QString error;
    // The error goes in by reference, so the check sees what read() wrote there, in whatever order
    // the arguments are evaluated.
    verify(zl::Fb2Reader::read(input, control, &error), error);
    // Takes the raw bytes as a single document of a book, without an archive around it. An empty
    // result is allowed here.
    verifyParagraphs(zl::EpubReader::readDocument(input));
    if (zl::ZipArchive::looksLikeZip(input)) {
        // Without this a reason left by the FB2 reading would pass for one from the EPUB reading.
        error.clear();
        verify(zl::EpubReader::read(input, control, &error), error);
    }
}

QTEST_MAIN(FuzzRegressionTest)
#include "tst_fuzzregressions.moc"
