// TestChunkComposition: joining words into chunks, counting them, and the pauses they earn.
#include "EngineFixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zl::EngineFixture;
using Pause = zl::FakeReadingOptions::Pause;

namespace {

// Lowercase filler that keeps the buffer above the top-up mark and joins nothing before it.
QString filler()
{
    // 12 characters × 20 make 240. A buffer under 100 characters would trigger a top-up, which can
    // add a pause tick of its own and upset the expected counts.
    return u"продолжение "_s.repeated(20);
}

} // namespace

// Most tests put the text straight into the buffer and call NextChunk() step by step, comparing
// the chunk and the change in PauseTicks; endOfTextRepeats() goes through the line source instead.
class TestChunkComposition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workedExamples_data();
    void workedExamples();
    void chunkBoundaries_data();
    void chunkBoundaries();
    void signs_data();
    void signs();
    void endOfTextRepeats();
};

void TestChunkComposition::workedExamples_data()
{
    QTest::addColumn<Pause>("pause");
    QTest::addColumn<bool>("signs");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QList<int>>("ticks"); // added by each call
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("chars");

    const QStringList chunks{u"Мама мыла"_s, u"раму."_s,   u"Папа"_s,
                             u"читал"_s,     u"газету,"_s, u"а я спал."_s};
    // "Мама" earns 2 for its capital, "раму." 1 for the sign and 1 for the sentence end. "Папа"
    // earns nothing, because the sentence end before it has already paid. The 36 characters leave
    // out the spaces that join words.
    QTest::newRow("smart") << Pause::Smart << true << 10 << chunks << QList<int>{2, 2, 0, 0, 1, 2}
                           << 9 << 36;
    // Short and long pauses count signs alone, 1 or 2 ticks each; the capital of "Мама" adds
    // nothing.
    QTest::newRow("short") << Pause::Short << true << 10 << chunks << QList<int>{0, 1, 0, 0, 1, 1}
                           << 9 << 36;
    QTest::newRow("long") << Pause::Long << true << 10 << chunks << QList<int>{0, 2, 0, 0, 2, 2}
                          << 9 << 36;
    QTest::newRow("without pause")
        << Pause::None << true << 10 << chunks << QList<int>{0, 0, 0, 0, 0, 0} << 9 << 36;
    // Without signs the capital pause goes too, and a chunk runs on past a comma or full stop, so
    // one more word, "и", is taken: 10 words and 37 characters.
    QTest::newRow("signs off") << Pause::Smart << false << 10
                               << QStringList{u"Мама мыла"_s, u"раму."_s,     u"Папа"_s,
                                              u"читал"_s,     u"газету, а"_s, u"я спал. и"_s}
                               << QList<int>{0, 0, 0, 0, 0, 0} << 10 << 37;
    // The first chunk collects both its pauses in one call: 2 for the capital and 2 for the end of
    // the sentence.
    QTest::newRow("smart, chunk length 20")
        << Pause::Smart << true << 20
        << QStringList{u"Мама мыла раму."_s, u"Папа читал газету,"_s, u"а я спал."_s}
        << QList<int>{4, 1, 2} << 9 << 36;
}

void TestChunkComposition::workedExamples()
{
    QFETCH(Pause, pause);
    QFETCH(bool, signs);
    QFETCH(int, length);
    QFETCH(QStringList, chunks);
    QFETCH(QList<int>, ticks);
    QFETCH(int, words);
    QFETCH(int, chars);

    EngineFixture reader;
    reader.options.setPause(pause);
    reader.options.signs = signs;
    reader.options.length = length;
    reader.setBuffer(u"Мама мыла раму. Папа читал газету, а я спал. и вот "_s + filler());

    for (qsizetype i = 0; i < chunks.size(); ++i) {
        // PauseTicks adds up over the calls and nothing here uses it up, so each call is judged by
        // the difference.
        const int before = reader.state().PauseTicks;
        QCOMPARE(reader.engine.NextChunk(), chunks.at(i));
        QCOMPARE(reader.state().PauseTicks - before, ticks.at(i));
    }
    // A word that did not fit and went back to the buffer must not be counted until it is really
    // taken.
    QCOMPARE(reader.state().WordCount, words);
    QCOMPARE(reader.state().CharCount, chars);
}

void TestChunkComposition::chunkBoundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxFit");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QList<int>>("ticks"); // smart pause, added by each call

    // "Маша" is read to try the join, earns 2, makes 12 characters and goes back; the next call
    // reads it again and earns 2 more.
    QTest::newRow("capital word put back earns its pause twice")
        << u"сказала Маша пришла"_s << 50 << 10 << QStringList{u"сказала"_s, u"Маша"_s}
        << QList<int>{2, 2};
    // 2 for the capital and 1 for the comma. The sign closes the chunk before a second word is
    // tried.
    QTest::newRow("first word with a sign stands alone")
        << u"Да, конечно"_s << 50 << 10 << QStringList{u"Да,"_s, u"конечно"_s} << QList<int>{3, 0};
    // "Папа читал" has exactly 10 characters, and a join must stay below the limit.
    QTest::newRow("joined length equal to the chunk length does not fit")
        << u"Папа читал"_s << 50 << 10 << QStringList{u"Папа"_s, u"читал"_s} << QList<int>{2, 0};
    // The first word of a chunk is taken without a look at the chunk length; only joins are
    // measured against it.
    QTest::newRow("word longer than the chunk length stands alone")
        << u"а электростанциях б"_s << 50 << 10 << QStringList{u"а"_s, u"электростанциях"_s}
        << QList<int>{0, 0};
    QTest::newRow("chunk length 1")
        << u"а б в г"_s << 50 << 1 << QStringList{u"а"_s, u"б"_s, u"в"_s, u"г"_s}
        << QList<int>{0, 0, 0, 0};
    QTest::newRow("joined length must stay below MaxFit")
        << u"мама мыла раму"_s << 10 << 50 << QStringList{u"мама мыла"_s, u"раму"_s}
        << QList<int>{0, 0};
    // Each cut takes MaxFit - 2 = 6 letters and adds a hyphen, leaving 11 and then 5 letters, and
    // 5 fit whole.
    QTest::newRow("pieces of a long word")
        << u"а преподавательский"_s << 8 << 50
        << QStringList{u"а"_s, u"препод-"_s, u"авател-"_s, u"ьский"_s} << QList<int>{0, 0, 0, 0};
}

void TestChunkComposition::chunkBoundaries()
{
    QFETCH(QString, text);
    QFETCH(int, maxFit);
    QFETCH(int, length);
    QFETCH(QStringList, chunks);
    QFETCH(QList<int>, ticks);

    EngineFixture reader;
    reader.options.length = length;
    reader.state().MaxFit = maxFit;
    reader.setBuffer(text + u' ' + filler());

    for (qsizetype i = 0; i < chunks.size(); ++i) {
        const int before = reader.state().PauseTicks;
        QCOMPARE(reader.engine.NextChunk(), chunks.at(i));
        QCOMPARE(reader.state().PauseTicks - before, ticks.at(i));
    }
}

void TestChunkComposition::signs_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("isSign");
    QTest::addColumn<bool>("endsSentence");

    for (const QChar sign : QStringView(u"!\"'),.:;?")) {
        // These three earn a second tick under the smart pause and set SentenceEnded; the other
        // signs earn one.
        const bool sentence = sign == u'.' || sign == u'!' || sign == u'?';
        QTest::addRow("%s", qPrintable(QString(sign))) << u"слово"_s + sign << true << sentence;
    }
    QTest::newRow("dash") << u"слово\u2014"_s << false << false;
    QTest::newRow("ellipsis") << u"слово\u2026"_s << false << false;
    QTest::newRow("closing guillemet") << u"слово\u00bb"_s << false << false;
    QTest::newRow("hyphen") << u"слово-"_s << false << false;
    QTest::newRow("opening bracket") << u"слово("_s << false << false;
}

void TestChunkComposition::signs()
{
    QFETCH(QString, word);
    QFETCH(bool, isSign);
    QFETCH(bool, endsSentence);

    EngineFixture reader;
    reader.setBuffer(word + u" и "_s + filler());
    // A sign leaves the word alone. Otherwise "и" joins to make 8 characters, and the first filler
    // word is too long to follow.
    QCOMPARE(reader.engine.NextChunk(), isSign ? word : word + u" и"_s);
    QCOMPARE(reader.state().PauseTicks, isSign ? (endsSentence ? 2 : 1) : 0);
    // No word is read after a closing sign, so the flag is still set when the call returns.
    QCOMPARE(reader.state().SentenceEnded, endsSentence);
}

void TestChunkComposition::endOfTextRepeats()
{
    EngineFixture reader({u"вот и всё"_s});
    reader.options.length = 20;
    QCOMPARE(reader.engine.NextChunk(), u"вот и всё"_s);
    QCOMPARE(reader.state().WordCount, 3);
    QCOMPARE(reader.state().CharCount, 7);
    // The last chunk does not raise the flag; it takes a further call that finds no word.
    QVERIFY(!reader.state().EndOfText);

    for (int i = 0; i < 3; ++i) {
        // Cleared by hand to show that each later call raises the flag anew.
        reader.state().EndOfText = false;
        QCOMPARE(reader.engine.NextChunk(), QString());
        QVERIFY(reader.state().EndOfText);
    }
    QCOMPARE(reader.state().WordCount, 3);
}

QTEST_APPLESS_MAIN(TestChunkComposition)
#include "tst_chunkcomposition.moc"
