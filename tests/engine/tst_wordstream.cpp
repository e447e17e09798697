// TestWordStream: fetching lines into the buffer and taking words off it.
#include "EngineFixture.h"

#include <QTest>

#include <utility>

using namespace Qt::Literals::StringLiterals;
using zl::EngineFixture;
using zl::TextBuffer;

namespace {

// Lowercase filler that keeps the buffer above the top-up mark.
QString filler()
{
    // Twelve characters twenty times over make 240, with a space at the end to close the last
    // word.
    return u"продолжение "_s.repeated(20);
}

// A line of four-letter words exactly `length` characters long.
QString lineOfLength(int length)
{
    // One repeat more than length / 5 guarantees enough characters to cut from: for 4999 it is
    // 1000 repeats, 5000 characters.
    QString line = u"абвг "_s.repeated(length / 5 + 1).left(length);
    // Fetched lines lose their blanks at the ends, so a final space would make the line shorter
    // than asked. For a length of 90 the cut falls on a space, and the last word becomes five
    // letters long.
    if (line.endsWith(u' '))
        line.back() = u'д';
    return line;
}

} // namespace

// Each test builds an EngineFixture from lines, sets options and state, and then reads. Options
// and MaxFit have to be set before the first read, since reading fills the buffer and cuts words
// by them. State is consumed by reading, so a second way of reading the same text needs a fixture
// of its own.
class TestWordStream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesBecomeWords_data();
    void linesBecomeWords();
    void longWordsComeInPieces_data();
    void longWordsComeInPieces();
    void smallMaxFitStillAdvances_data();
    void smallMaxFitStillAdvances();
    void capitalPause_data();
    void capitalPause();
    void noCapitalPauseRightAfterSentenceEnd();
    void usedUpStreamGivesEmptyWords();
    void nonStopRepeatsShortText();
    void longBufferEndsNonStopPass_data();
    void longBufferEndsNonStopPass();
    void progressFollowsFetchedLines();
    void textWithoutWordsEnds_data();
    void textWithoutWordsEnds();
    void hugeSingleLineStreams();
    void hugeWordStreamsInPieces_data();
    void hugeWordStreamsInPieces();
};

void TestWordStream::linesBecomeWords_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("joinHyphens");
    QTest::addColumn<QString>("buffered"); // after one refill; the words are what spaces part

    QTest::newRow("hyphen removed, lines joined")
        << QStringList{u"Первая стро-"_s, u"ка текста"_s, u"Третья"_s} << true
        << u"Первая строка текста Третья "_s;
    QTest::newRow("hyphen kept when removal is off")
        << QStringList{u"Первая стро-"_s, u"ка текста"_s, u"Третья"_s} << false
        << u"Первая стро- ка текста Третья "_s;
    // The empty line takes the place of the continuation and brings its own space, so the two
    // halves stay apart.
    QTest::newRow("blank line after hyphen is the one joined")
        << QStringList{u"стро-"_s, QString(), u"ка"_s} << true << u"стро ка "_s;
    // Removing the dash also removes the blank before it, so nothing is left between the two
    // words.
    QTest::newRow("free-standing dash joins the words around it")
        << QStringList{u"он сказал -"_s, u"дальше"_s} << true << u"он сказалдальше "_s;
    QTest::newRow("hyphen on the last line stays")
        << QStringList{u"раз"_s, u"два-"_s} << true << u"раз два- "_s;
    // A joined line that itself ends in a hyphen goes on to the next one, and a space is added
    // only after the last.
    QTest::newRow("chain of hyphen-ended lines joined at once")
        << QStringList{u"а-"_s, u"б-"_s, u"в г"_s} << true << u"абв г "_s;
    QTest::newRow("blank lines add nothing, line ends trimmed")
        << QStringList{u"  один  "_s, QString(), u" \t "_s, u"два   три"_s, u"\x01четыре\x02"_s}
        << false << u"один два   три четыре "_s;
    QTest::newRow("control characters and no-break space do not separate")
        << QStringList{u"раз\x01два\tтри\u00a0четыре"_s} << false
        << u"раз\x01два\tтри\u00a0четыре "_s;
}

void TestWordStream::linesBecomeWords()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, joinHyphens);
    QFETCH(QString, buffered);

    EngineFixture reader(lines);
    reader.options.joinHyphens = joinHyphens;
    reader.engine.RefillBuffer();
    QCOMPARE(reader.state().ReadBuffer.toString(), buffered);
    // These texts are short enough for one refill to fetch all their lines.
    QVERIFY(reader.state().StreamDone);
    // SkipEmptyParts matches the reader, which gives no empty words for the run of spaces inside a
    // line or for the space at the end.
    QCOMPARE(reader.words(), buffered.split(u' ', Qt::SkipEmptyParts));
    QCOMPARE(reader.engine.NextWord(), QString());
}

void TestWordStream::longWordsComeInPieces_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("pieces");

    // The expected pieces are for MaxFit 8. A word of up to 8 characters stays whole. A longer one
    // is cut after its first hyphen if that is far enough in and at 7 at the latest; otherwise 6
    // characters are taken and a hyphen is added, making 7. So the 17 letters of the second case
    // give 6, 6 and 5. With a surrogate pair on the cut only 5 characters are taken, since 6 would
    // split it.
    struct Case {
        const char* name;
        QString word;
        QStringList pieces;
    };
    const Case cases[] = {
        {"first hyphen at 4", u"кто-нибудь"_s, {u"кто-"_s, u"нибудь"_s}},
        {"no hyphen", u"преподавательский"_s, {u"препод-"_s, u"авател-"_s, u"ьский"_s}},
        {"short hyphenated word", u"из-за"_s, {u"из-за"_s}},
        {"first hyphen at 2 is passed over", u"а-бвгдежз"_s, {u"а-бвгд-"_s, u"ежз"_s}},
        {"exactly MaxFit", u"абвгдежз"_s, {u"абвгдежз"_s}},
        {"hyphen at MaxFit - 1", u"абвгде-жз"_s, {u"абвгде-"_s, u"жз"_s}},
        {"hyphen at MaxFit", u"абвгдеж-з"_s, {u"абвгде-"_s, u"ж-з"_s}},
        {"surrogate pair kept whole", u"абвгд\U0001F600ежз"_s, {u"абвгд-"_s, u"\U0001F600ежз"_s}},
    };
    // What follows the word decides whether it can be cut where it stands.
    const std::pair<const char*, QString> afters[] = {
        {"one space", u" дом"_s},
        {"several spaces", u"   дом"_s},
        {"control character", u"\x01 дом"_s},
        {"end of text", QString()},
    };
    // Eight words with four endings make 32 rows, each named after both parts.
    for (const Case& c : cases) {
        for (const auto& [afterName, after] : afters) {
            QStringList pieces = c.pieces;
            if (!after.isEmpty())
                pieces.append(u"дом"_s);
            QTest::addRow("%s, %s", c.name, afterName) << c.word << after << pieces;
        }
    }
}

void TestWordStream::longWordsComeInPieces()
{
    QFETCH(QString, word);
    QFETCH(QString, after);
    QFETCH(QStringList, pieces);
    const int words = after.isEmpty() ? 1 : 2;

    EngineFixture byWord({word + after});
    byWord.state().MaxFit = 8;
    QCOMPARE(byWord.words(), pieces);
    // Each cut lowers the count; the chunker counts every piece, so the word counts once.
    QCOMPARE(byWord.state().WordCount, words - pieces.size());

    EngineFixture byChunk({word + after});
    byChunk.state().MaxFit = 8;
    // A chunk length of 1 makes each piece a chunk by itself, so the chunks can be compared with
    // the same list.
    byChunk.options.length = 1;
    QCOMPARE(byChunk.chunks(), pieces);
    QCOMPARE(byChunk.state().WordCount, words);
    // Added hyphens count as characters and the spaces between words do not: 7 + 7 + 5 + 3 is 22
    // for the 17-letter word and the one after it.
    QCOMPARE(byChunk.state().CharCount, int(pieces.join(QString()).size()));
}

void TestWordStream::smallMaxFitStillAdvances_data()
{
    QTest::addColumn<int>("maxFit");
    QTest::addColumn<QStringList>("chunks");

    // A piece of MaxFit - 1 is one letter and a hyphen; the three letters left then fit whole.
    QTest::newRow("3") << 3 << QStringList{u"а-"_s, u"бвг"_s, u"д"_s};
    // MaxFit - 1 would leave room for the hyphen alone, so a piece takes one letter all the same
    // and fills MaxFit. Without that letter the word would never get shorter.
    QTest::newRow("2") << 2 << QStringList{u"а-"_s, u"б-"_s, u"вг"_s, u"д"_s};
    // Below 2 a hyphen would not fit: the pieces are single characters.
    const QStringList letters{u"а"_s, u"б"_s, u"в"_s, u"г"_s, u"д"_s};
    QTest::newRow("1") << 1 << letters;
    QTest::newRow("0") << 0 << letters;
    QTest::newRow("-3") << -3 << letters;
}

void TestWordStream::smallMaxFitStillAdvances()
{
    QFETCH(int, maxFit);
    QFETCH(QStringList, chunks);

    EngineFixture reader({u"абвг д"_s});
    reader.state().MaxFit = maxFit;
    QCOMPARE(reader.chunks(100), chunks);
    QVERIFY(reader.state().EndOfText);
}

void TestWordStream::capitalPause_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<bool>("signs");
    QTest::addColumn<int>("ticks");

    QTest::newRow("Москва") << u"Москва"_s << true << true << 2;
    QTest::newRow("London") << u"London"_s << true << true << 2;
    // А and Я are the two ends of the Cyrillic capital range, and Z is the end of the Latin one.
    QTest::newRow("А") << u"А"_s << true << true << 2;
    QTest::newRow("Я") << u"Я"_s << true << true << 2;
    QTest::newRow("Z") << u"Z"_s << true << true << 2;
    QTest::newRow("москва") << u"москва"_s << true << true << 0;
    QTest::newRow("ёлка") << u"ёлка"_s << true << true << 0;
    // Ё lies outside the range from А to Я in Unicode, so it gives no pause although it is a
    // capital.
    QTest::newRow("Ёлка") << u"Ёлка"_s << true << true << 0;
    QTest::newRow("123") << u"123"_s << true << true << 0;
    // @ and [ are the direct neighbours of A and Z, so a range one too wide at either end fails
    // here.
    QTest::newRow("@ before A") << u"@"_s << true << true << 0;
    QTest::newRow("[ after Z") << u"["_s << true << true << 0;
    // Only the first character is looked at, and here that is the quotation mark.
    QTest::newRow("«Москва»") << u"«Москва»"_s << true << true << 0;
    QTest::newRow("smart pause off") << u"Москва"_s << false << true << 0;
    QTest::newRow("signs off") << u"Москва"_s << true << false << 0;
}

void TestWordStream::capitalPause()
{
    QFETCH(QString, word);
    QFETCH(bool, smart);
    QFETCH(bool, signs);
    QFETCH(int, ticks);

    EngineFixture reader;
    reader.options.smartOn = smart;
    reader.options.signs = signs;
    // The fixture has no lines to fetch, so the filler keeps the buffer long enough and leaves the
    // word itself as the one source of ticks.
    reader.setBuffer(word + u' ' + filler());
    QCOMPARE(reader.engine.NextWord(), word);
    QCOMPARE(reader.state().PauseTicks, ticks);
}

void TestWordStream::noCapitalPauseRightAfterSentenceEnd()
{
    EngineFixture reader;
    reader.setBuffer(u"Москва Париж "_s + filler());
    reader.state().SentenceEnded = true;
    QCOMPARE(reader.engine.NextWord(), u"Москва"_s);
    QCOMPARE(reader.state().PauseTicks, 0);
    // The flag holds back the pause for one word only: taking that word clears it, and the next
    // capital pauses again.
    QVERIFY(!reader.state().SentenceEnded);
    QCOMPARE(reader.engine.NextWord(), u"Париж"_s);
    QCOMPARE(reader.state().PauseTicks, 2);
}

void TestWordStream::usedUpStreamGivesEmptyWords()
{
    EngineFixture reader({u"раз"_s});
    QCOMPARE(reader.engine.NextWord(), u"раз"_s);
    QVERIFY(reader.state().StreamDone);
    for (int i = 0; i < 3; ++i) {
        // Set to 0 each time, so that the 1 below must come from this call and not from the one
        // before.
        reader.state().PauseTicks = 0;
        QCOMPARE(reader.engine.NextWord(), QString());
        QCOMPARE(reader.state().PauseTicks, 1);
        // Repeated calls must not pile up blanks; the buffer holds a single one after each.
        QCOMPARE(reader.state().ReadBuffer.toString(), u" "_s);
    }
    // An empty word raises the ticks to at least 1 but leaves a longer pause as it is.
    reader.state().PauseTicks = 5;
    QCOMPARE(reader.engine.NextWord(), QString());
    QCOMPARE(reader.state().PauseTicks, 5);
}

void TestWordStream::nonStopRepeatsShortText()
{
    const QStringList lines{u"Тридцать знаков"_s, u"  в двух строках "_s};
    EngineFixture reader(lines);
    reader.options.nonStop = true;
    QList<int> progress;
    reader.engine.setProgressHandler([&](int percent) { progress.append(percent); });

    reader.engine.RefillBuffer();
    QString expected;
    QList<int> expectedProgress;
    int fetched = 0;
    // Repeats the refill by hand: lines are added, each with one space, until there are at least
    // 400 characters. One pass adds 16 + 15 = 31, so 12 passes give 372 and the 13th ends at 403,
    // after 26 lines.
    while (expected.size() < 400) {
        expected += TextBuffer::trimmed(lines.at(fetched % 2));
        expected += u' ';
        ++fetched;
        expectedProgress.append(fetched % 2 * 50);
    }
    QCOMPARE(reader.state().ReadBuffer.toString(), expected);
    QCOMPARE(progress, expectedProgress);
    QCOMPARE(reader.state().CurLine, fetched % 2);
    QVERIFY(!reader.state().StreamDone);

    const QStringList words = reader.words(100);
    QCOMPARE(words.size(), 100);
    QCOMPARE(words.at(0), u"Тридцать"_s);
    // One pass has five words, so index 5 starts the second pass and index 99 ends the twentieth.
    QCOMPARE(words.at(5), u"Тридцать"_s);
    QCOMPARE(words.at(99), u"строках"_s);
}

void TestWordStream::longBufferEndsNonStopPass_data()
{
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<int>("passes"); // times the line is read before the stream ends; 0: never

    // At the wrap-around the buffer holds the line and what was left of the words before it
    // (at first, one blank).
    QTest::newRow("6000 characters") << 6000 << 1;
    // By the count above, 5000 characters and the blank make 5001, which ends the stream at the
    // first wrap-around. One character less makes 5000 and goes round again, until the words left
    // over from the first pass tip the second over the limit.
    QTest::newRow("5000 characters") << 5000 << 1;
    QTest::newRow("4999 characters, ends with the leftover words") << 4999 << 2;
    QTest::newRow("1000 characters") << 1000 << 0;
}

void TestWordStream::longBufferEndsNonStopPass()
{
    QFETCH(int, lineLength);
    QFETCH(int, passes);

    const QString line = lineOfLength(lineLength);
    // The line never ends in a space, so the words are one more than the spaces.
    const int lineWords = int(line.count(u' ')) + 1;
    EngineFixture reader({line});
    reader.options.nonStop = true;
    // Three passes are one more than any ending row needs, and the limit stops the row whose
    // stream never ends.
    const QStringList words = reader.words(3 * lineWords);
    QVERIFY(words.join(u' ').startsWith(line));
    QCOMPARE(words.size(), passes > 0 ? passes * lineWords : 3 * lineWords);
    QCOMPARE(reader.state().StreamDone, passes > 0);
}

void TestWordStream::progressFollowsFetchedLines()
{
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines.append(lineOfLength(90));
    EngineFixture reader(lines);
    QList<int> progress;
    reader.engine.setProgressHandler([&](int percent) { progress.append(percent); });

    reader.engine.RefillBuffer();
    // Each line adds 91 characters with its space: four make 364, still under 400, and the fifth
    // brings 455 and ends the refill.
    QCOMPARE(progress, (QList<int>{10, 20, 30, 40, 50}));
    QCOMPARE(reader.state().CurLine, 5);

    reader.words();
    // Fetching the tenth line sets the line number back to 0, so the last report is 0 and 100 is
    // never seen.
    QCOMPARE(progress, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0}));
    QCOMPARE(reader.state().CurLine, 0);
}

void TestWordStream::textWithoutWordsEnds_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("nonStop");
    QTest::addColumn<QString>("buffered");
    QTest::addColumn<QStringList>("words");

    const QStringList blank{QString(), u"   "_s, u"\t"_s};
    QTest::newRow("no lines") << QStringList() << false << QString() << QStringList();
    // Non-stop reading would go round such texts forever if a pass that finds no words did not end
    // the stream.
    QTest::newRow("no lines, non-stop") << QStringList() << true << QString() << QStringList();
    QTest::newRow("blank lines") << blank << false << QString() << QStringList();
    QTest::newRow("blank lines, non-stop") << blank << true << QString() << QStringList();
    // Words already in the buffer must still come out before the text ends.
    QTest::newRow("blank lines, non-stop, words left in the buffer")
        << blank << true << u"старые слова "_s << QStringList{u"старые"_s, u"слова"_s};
}

void TestWordStream::textWithoutWordsEnds()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, nonStop);
    QFETCH(QString, buffered);
    QFETCH(QStringList, words);

    EngineFixture reader(lines);
    reader.options.nonStop = nonStop;
    reader.state().ReadBuffer.setText(buffered);
    QList<int> progress;
    reader.engine.setProgressHandler([&](int percent) { progress.append(percent); });

    QCOMPARE(reader.words(10), words);
    // EndOfText is checked after a chunk is asked for, because the words above were read without
    // the chunker.
    QCOMPARE(reader.engine.NextChunk(), QString());
    QVERIFY(reader.state().EndOfText);
    QVERIFY(reader.state().StreamDone);
    QCOMPARE(reader.state().CurLine, 0);
    if (lines.isEmpty())
        QVERIFY(progress.isEmpty());
}

// A paragraph of megabytes in one line streams through without quadratic work.
void TestWordStream::hugeSingleLineStreams()
{
    QString line;
    for (int i = 0; line.size() < 3'000'000; ++i)
        line += u"слово%1 "_s.arg(i % 1000);
    // Without the last space the line equals its words joined by single spaces, which the
    // comparison below relies on.
    line.chop(1);

    EngineFixture reader({line});
    reader.options.signs = false;
    reader.options.length = 50;
    // Chunks carry no spaces at their ends, so one space between them restores the line exactly.
    QCOMPARE(reader.chunks().join(u' '), line);
    QCOMPARE(reader.state().WordCount, int(line.count(u' ')) + 1);
}

void TestWordStream::hugeWordStreamsInPieces_data()
{
    QTest::addColumn<QString>("after");

    QTest::newRow("followed by a word") << u" конец"_s;
    QTest::newRow("last in the text") << QString();
}

// A word of two million characters comes out in pieces of MaxFit - 1 without quadratic work.
void TestWordStream::hugeWordStreamsInPieces()
{
    QFETCH(QString, after);

    const QString word = u"абвгдежзий"_s.repeated(200'000);
    EngineFixture reader({word + after});
    const QStringList pieces = reader.words();
    QString joined;
    // Leaves out the uncut rest of the long word and, if present, the word after it; the pieces
    // checked here all carry an added hyphen.
    for (const QString& piece : pieces.first(pieces.size() - (after.isEmpty() ? 1 : 2))) {
        // That is 48 letters and a hyphen, with MaxFit at 50 as the fixture sets it. 41,666 such
        // pieces use up 1,999,968 letters, and the last 32 come out whole.
        QCOMPARE(piece.size(), 49);
        QVERIFY(piece.endsWith(u'-'));
        joined += piece.chopped(1);
    }
    if (after.isEmpty()) {
        joined += pieces.last();
    } else {
        joined += pieces.at(pieces.size() - 2);
        QCOMPARE(pieces.last(), u"конец"_s);
    }
    QCOMPARE(joined, word);
}

QTEST_APPLESS_MAIN(TestWordStream)
#include "tst_wordstream.moc"
