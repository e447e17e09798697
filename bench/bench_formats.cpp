// Benchmarks of text loading and RTF parsing.
#include "bench/BenchSupport.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/TextDecoder.h"
#include "formats/TextFileLoader.h"

#include <QGuiApplication>
#include <QStringEncoder>
#include <QStringList>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// QTextDocument needs a QGuiApplication; benchmark_main owns main(), so make one on first use.
void ensureApplication()
{
    // Several benchmarks call this in one process, and Qt allows only one application object at a
    // time.
    if (QGuiApplication::instance())
        return;
    // Has to come before the constructor below, which picks the platform plugin. The offscreen one
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must live as long as the
    // application does; hence the statics.
    static int argc = 1;
    static char name[] = "zl_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Deterministic Russian prose: sentences of common words, a paragraph every 60 words or so.
QString russianProse(qsizetype utf8Bytes)
{
    static const QStringList words =
        QStringLiteral("быстрое чтение это навык который можно развить упражнениями глаз "
                       "привыкает схватывать слово целиком текст показывается короткими "
                       "порциями скорость растёт понимание не страдает книга страница строка "
                       "внимание память Зорколист помогает читать больше и лучше каждый день")
            .split(u' ');
    QString text;
    // An estimate: a Cyrillic letter is two UTF-8 bytes but one QChar.
    text.reserve(utf8Bytes / 2 + 64);
    std::uint32_t seed = 12345;
    qsizetype bytes = 0;
    int inSentence = 0;
    int inParagraph = 0;
    while (bytes < utf8Bytes) {
        // Unsigned wraparound keeps the sequence the same on each run; the pick uses the upper 16
        // bits, which vary better than the low ones.
        seed = seed * 1103515245u + 12345u;
        QString word = words.at(static_cast<qsizetype>((seed >> 16) % words.size()));
        if (inSentence == 0)
            word[0] = word[0].toUpper();
        text += word;
        // Two bytes for each letter, as the word list is all Cyrillic. The separator is added
        // below and full stops are left out, so the UTF-8 text comes out slightly longer than the
        // count.
        bytes += word.size() * 2;
        if (++inSentence == 9) {
            text += u'.';
            inSentence = 0;
        }
        // Sentences and paragraphs are counted apart: 60 words are six sentences of 9 and 6 words
        // over, so the first paragraph breaks off inside a sentence that the next one finishes. A
        // newline takes the place of the space here.
        if (++inParagraph == 60) {
            text += u'\n';
            inParagraph = 0;
        } else {
            text += u' ';
        }
        ++bytes;
    }
    return text;
}

// RTF as a rich editor writes it: Cyrillic as \'hh, some bold and coloured runs, \par per line.
QByteArray russianRtf(qsizetype size)
{
    // Windows-1251 has one byte for each Cyrillic letter, so the loop below can turn each byte
    // into one escape.
    QStringEncoder encoder("windows-1251");
    const QByteArray prose = encoder.encode(russianProse(size / 3));
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204"
        " MS Sans Serif;}{\\f1\\froman\\fcharset204 Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs24 ";
    rtf.reserve(size + 1024);
    static constexpr char hex[] = "0123456789abcdef";
    int words = 0;
    for (const char ch : prose) {
        // Plain char may be signed; without the cast a Cyrillic byte could be negative, fail the
        // 0x80 test and give a bad index into hex.
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\n') {
            rtf += "\\par\r\n";
        } else if (b == ' ') {
            // Counts spaces, not line ends. A bold red group opens at 40, 80 and so on and closes
            // three spaces later; the test for more than 40 keeps a closing brace from appearing
            // at space 3, before a group is open. Font 1 at 14 points starts at multiples of 25.
            // The group tests come first, so at 200 the group opens and the font change is
            // skipped. In each string the first space is text and the one after a control word
            // only ends it.
            ++words;
            if (words % 40 == 0)
                rtf += " {\\b\\cf1 ";
            else if (words % 40 == 3 && words > 40)
                rtf += "} ";
            else if (words % 25 == 0)
                rtf += " \\f1\\fs28 ";
            else if (words % 25 == 5)
                rtf += " \\f0\\fs24 ";
            else
                rtf += ' ';
        } else if (b >= 0x80) {
            // Byte 0xE0 becomes \'e0: the high half, 14, picks "e" and the low half picks "0".
            rtf += "\\'";
            rtf += hex[b >> 4];
            rtf += hex[b & 0xF];
        } else {
            // The prose has no backslashes or braces, so ASCII needs no escaping.
            rtf += static_cast<char>(b);
        }
        if (rtf.size() >= size)
            break;
    }
    rtf += "}\\par\r\n}\r\n";
    return rtf;
}

// RTF with `fonts` font-table entries, each used by one short run of text (about 50 bytes each).
QByteArray manyFontsRtf(int fonts)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 Font " +
               QByteArray::number(i) + ";}";
    rtf += "}\r\n\\pard ";
    for (int i = 0; i < fonts; ++i) {
        // Each run sits in its own group, so its font ends with the closing brace and does not
        // reach the next run.
        rtf += "{\\f" + QByteArray::number(i) + " \\'f1\\'eb\\'ee\\'e2\\'ee " +
               QByteArray::number(i) + " }";
        // Twenty runs a paragraph; i starts at 0, so the break comes after 19, 39 and so on, which
        // makes 1,000 paragraphs for 20,000 fonts.
        if (i % 20 == 19)
            rtf += "\\par\r\n";
    }
    rtf += "\\par}\r\n";
    return rtf;
}

// RTF with `colors` colour-table entries, each the text colour of one short run.
QByteArray manyColorsRtf(int colors)
{
    // The lone semicolon is entry 0, the automatic colour, so the colours that follow are numbered
    // from 1.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;";
    // Spreads i over the three channels, so the entries all differ and cannot be merged as
    // duplicates: i = 300 gives red 44, green 1, blue 0, and is used below as \cf301.
    for (int i = 0; i < colors; ++i)
        rtf += "\\red" + QByteArray::number(i & 0xFF) + "\\green" +
               QByteArray::number((i >> 8) & 0xFF) + "\\blue" +
               QByteArray::number((i >> 16) & 0xFF) + ';';
    rtf += "}\r\n\\pard ";
    for (int i = 1; i <= colors; ++i) {
        rtf += "{\\cf" + QByteArray::number(i) + " word }";
        if (i % 20 == 0)
            rtf += "\\par\r\n";
    }
    rtf += "\\par}\r\n";
    return rtf;
}

// Large enough for a table search per run to stand out: scanning 20,000 fonts for each of 20,000
// runs is up to 400 million steps.
constexpr int kManyFonts = 20'000;
constexpr int kManyColors = 50'000;

// The size of the prose as UTF-8; the Windows-1251 form of the same text takes a little over half
// of it.
constexpr qsizetype kTextBytes = 3 * 1024 * 1024;
constexpr qsizetype kRtfBytes = 5 * 1024 * 1024;

// Each iteration loads into a new document, so creating and destroying the document are part of
// the time.
void loadPlain(benchmark::State& state, const QByteArray& bytes)
{
    ensureApplication();
    for (auto _ : state) {
        QTextDocument doc;
        zl::loadRichOrPlain(bytes, doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    // The rate is per input byte, so compare UTF-8 and Windows-1251 by time: the same letters take
    // half the bytes in the latter.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

void BM_LoadText3MbUtf8(benchmark::State& state)
{
    static const QByteArray bytes = russianProse(kTextBytes).toUtf8();
    loadPlain(state, bytes);
}
BENCHMARK(BM_LoadText3MbUtf8)->Unit(benchmark::kMillisecond);

void BM_LoadText3MbWindows1251(benchmark::State& state)
{
    static const QByteArray bytes = [] {
        QStringEncoder encoder("windows-1251");
        // encode() returns a proxy that refers to the encoder and converts only when assigned. The
        // explicit QByteArray does the work while the local encoder still exists.
        return QByteArray(encoder.encode(russianProse(kTextBytes)));
    }();
    loadPlain(state, bytes);
}
BENCHMARK(BM_LoadText3MbWindows1251)->Unit(benchmark::kMillisecond);

// Decodes the same bytes as the Windows-1251 load but fills no document, so it needs no
// application object.
void BM_DecodeOnly3MbWindows1251(benchmark::State& state)
{
    static const QByteArray bytes = [] {
        QStringEncoder encoder("windows-1251");
        return QByteArray(encoder.encode(russianProse(kTextBytes)));
    }();
    for (auto _ : state)
        benchmark::DoNotOptimize(zl::TextDecoder::decode(bytes).text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DecodeOnly3MbWindows1251)->Unit(benchmark::kMillisecond);

void BM_ReadRtf5Mb(benchmark::State& state)
{
    ensureApplication();
    static const QByteArray rtf = russianRtf(kRtfBytes);
    // Kept from the last iteration and reported, so that a reader that drops text does not merely
    // look faster.
    int characters = 0;
    for (auto _ : state) {
        QTextDocument doc;
        zl::RtfReader::read(rtf, doc);
        characters = doc.characterCount();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rtf.size());
    state.counters["characters"] = characters;
}
BENCHMARK(BM_ReadRtf5Mb)->Unit(benchmark::kMillisecond);

void BM_WriteRtf5Mb(benchmark::State& state)
{
    ensureApplication();
    static const QByteArray rtf = russianRtf(kRtfBytes);
    // Parsed outside the timed loop, so only the writing is measured.
    QTextDocument doc;
    zl::RtfReader::read(rtf, doc);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray out = zl::RtfWriter::write(doc);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // The rate is per byte written, not per byte of the RTF that was read; the size of the last
    // output stands for each iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * written);
}
BENCHMARK(BM_WriteRtf5Mb)->Unit(benchmark::kMillisecond);

// "LastEdit" against plain text: the same 3 MB of Russian prose saved by RtfWriter, saved as the
// writer did before (every Cyrillic letter as \'hh, a \pard and a group per paragraph), and
// loaded as UTF-8 plain text, each until the document holds it.
const QString& lastEditProse()
{
    // Built on first use and then shared, so the benchmarks that compare forms of "LastEdit" all
    // hold the same text.
    static const QString text = russianProse(kTextBytes);
    return text;
}

// bytes_per_char divides the file size by the QChars of the prose, markup included. In UTF-8 a
// letter costs 2 and a space 1; in the escaped form a letter alone costs 4.
void reportSize(benchmark::State& state, qsizetype bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["bytes_per_char"] =
        static_cast<double>(bytes) / static_cast<double>(lastEditProse().size());
}

void BM_LastEdit3MbRtf(benchmark::State& state)
{
    ensureApplication();
    // The writer runs once, before timing; the loop below measures only the loading of what it
    // produced.
    static const QByteArray rtf = [] {
        QTextDocument doc;
        doc.setPlainText(lastEditProse());
        return zl::RtfWriter::write(doc);
    }();
    for (auto _ : state) {
        QTextDocument doc;
        zl::loadRichOrPlain(rtf, doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    reportSize(state, rtf.size());
}
BENCHMARK(BM_LastEdit3MbRtf)->Unit(benchmark::kMillisecond);

void BM_LastEdit3MbHexEscapedRtf(benchmark::State& state)
{
    ensureApplication();
    static const QByteArray rtf = zl::bench::hexEscapedRtf(lastEditProse());
    for (auto _ : state) {
        QTextDocument doc;
        zl::loadRichOrPlain(rtf, doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    reportSize(state, rtf.size());
}
BENCHMARK(BM_LastEdit3MbHexEscapedRtf)->Unit(benchmark::kMillisecond);

// The baseline for the two RTF loads: same prose, same loader, no markup.
void BM_LastEdit3MbAsPlainText(benchmark::State& state)
{
    ensureApplication();
    static const QByteArray bytes = lastEditProse().toUtf8();
    for (auto _ : state) {
        QTextDocument doc;
        zl::loadRichOrPlain(bytes, doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    reportSize(state, bytes.size());
}
BENCHMARK(BM_LastEdit3MbAsPlainText)->Unit(benchmark::kMillisecond);

// Writes a document filled from plain text, whereas BM_WriteRtf5Mb writes one with font, size and
// colour changes.
void BM_WriteLastEdit3Mb(benchmark::State& state)
{
    ensureApplication();
    QTextDocument doc;
    doc.setPlainText(lastEditProse());
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray out = zl::RtfWriter::write(doc);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    reportSize(state, written);
}
BENCHMARK(BM_WriteLastEdit3Mb)->Unit(benchmark::kMillisecond);

// Timed reading of a given RTF, with a fresh document each time so that formats from one pass do
// not carry over to the next.
void readRtf(benchmark::State& state, const QByteArray& rtf)
{
    ensureApplication();
    for (auto _ : state) {
        QTextDocument doc;
        zl::RtfReader::read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rtf.size());
}

// Reads the RTF once, untimed, then times the writing alone. No byte rate is set, so the result is
// the time per write.
void writeRtf(benchmark::State& state, const QByteArray& rtf)
{
    ensureApplication();
    QTextDocument doc;
    zl::RtfReader::read(rtf, doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(zl::RtfWriter::write(doc).size());
}

void BM_ReadRtfManyFonts(benchmark::State& state)
{
    static const QByteArray rtf = manyFontsRtf(kManyFonts);
    readRtf(state, rtf);
}
BENCHMARK(BM_ReadRtfManyFonts)->Unit(benchmark::kMillisecond);

void BM_WriteRtfManyFonts(benchmark::State& state)
{
    // A static of its own, so this benchmark also works when a filter leaves out the reading one.
    static const QByteArray rtf = manyFontsRtf(kManyFonts);
    writeRtf(state, rtf);
}
BENCHMARK(BM_WriteRtfManyFonts)->Unit(benchmark::kMillisecond);

void BM_ReadRtfManyColors(benchmark::State& state)
{
    static const QByteArray rtf = manyColorsRtf(kManyColors);
    readRtf(state, rtf);
}
BENCHMARK(BM_ReadRtfManyColors)->Unit(benchmark::kMillisecond);

void BM_WriteRtfManyColors(benchmark::State& state)
{
    static const QByteArray rtf = manyColorsRtf(kManyColors);
    writeRtf(state, rtf);
}
BENCHMARK(BM_WriteRtfManyColors)->Unit(benchmark::kMillisecond);

} // namespace
