// Tests of the comprehension check without a window: the words a run showed, the check made
// from them and the whole text (never a word of the text offered as unseen, over many texts and
// seeds, with the system's word lists), its score, and the automatic pace.
#include "FakeLineSource.h"
#include "controller/ComprehensionCheck.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace zl;

namespace {

// Every way a word of `lines` may be written there, comparable: the tokens between spaces and
// the letter runs inside them.
QSet<QString> textWords(const QStringList& lines)
{
    // Collects more forms than a reader would call words, so that a distractor can't slip through:
    // «корова-то» adds корова, то and корова-то. Comparable forms are stored, so lookups must use
    // them too.
    QSet<QString> words;
    for (const QString& line : lines) {
        QString token;
        for (const QChar c : line + u' ') {
            if (c.isLetter()) {
                token += c;
            } else if (!token.isEmpty()) {
                // The space added to the line ends its last letter run, which would otherwise not
                // be inserted.
                words.insert(comparableWord(token));
                token.clear();
            }
        }
        for (const QString& whole : line.split(u' ', Qt::SkipEmptyParts))
            words.insert(comparableWord(whole));
    }
    return words;
}

// A text of `count` words drawn from `list` (the lists the check takes its distractors from, so
// that they are likely to be in the text), written with capitals, ё and marks as texts are.
QStringList textFrom(const WordList& list, int count, QRandomGenerator& rng)
{
    // The list needs words of each length from 4 to 9, because bounded(4, 10) excludes 10 and
    // picking from an empty length would read out of range. Callers check that the list isn't
    // empty first.
    QStringList lines;
    QString line;
    for (int i = 0; i < count; ++i) {
        const QStringList& words = list.ofLength(rng.bounded(4, 10));
        QString word = words.at(rng.bounded(int(words.size())));
        // Five of the six outcomes change the spelling, so a plain string comparison with the list
        // would miss words that are in the text. The sixth leaves the word as it is.
        switch (rng.bounded(6)) {
        case 0: word[0] = word.at(0).toUpper(); break;
        case 1: word = word.toUpper(); break;
        case 2: word.replace(u'е', u'ё'); break;
        case 3: word = QStringLiteral("«%1»,").arg(word); break;
        case 4: word += QStringLiteral("-то"); break;
        default: break;
        }
        line += word + u' ';
        if (line.size() > 60) {
            lines << line;
            line.clear();
        }
    }
    lines << line;
    return lines;
}

ShownWords shownFrom(const QStringList& lines, int lineCount)
{
    // Lines past lineCount stay in the text but count as unshown, which is where a wrong
    // distractor would come from.
    ShownWords shown;
    for (int i = 0; i < lineCount && i < lines.size(); ++i)
        shown.addChunk(lines.at(i));
    return shown;
}

} // namespace

class TestComprehension : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void comparableWords_data();
    void comparableWords();
    void shownWordsJoinPiecesAndSkipFunctionWords();
    void wordListsReadTheDictionaryFormats();
    void checkNeverOffersAWordOfTheText_data();
    void checkNeverOffersAWordOfTheText();
    void noCheckWithoutEnoughWordsOrAList();
    void score_data();
    void score();
    void autoPace_data();
    void autoPace();
};

void TestComprehension::comparableWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("comparable");
    // The rows fix the comparable form: lower case, ё as е, outer marks removed, the curly
    // apostrophe made straight. A digit anywhere gives an empty string, so such a token can't
    // match a word.
    QTest::newRow("case and ё") << QStringLiteral("Ёлка") << QStringLiteral("елка");
    QTest::newRow("marks around") << QStringLiteral("«слово»,") << QStringLiteral("слово");
    QTest::newRow("inner hyphen kept") << QStringLiteral("кто-то.") << QStringLiteral("кто-то");
    QTest::newRow("english apostrophe") << QStringLiteral("Don’t") << QStringLiteral("don't");
    QTest::newRow("number") << QStringLiteral("1984") << QString();
    QTest::newRow("inner digit") << QStringLiteral("abc1def") << QString();
}

void TestComprehension::comparableWords()
{
    QFETCH(QString, word);
    QFETCH(QString, comparable);
    QCOMPARE(comparableWord(word), comparable);
}

void TestComprehension::shownWordsJoinPiecesAndSkipFunctionWords()
{
    // «Поле-» and «вая» must join to полевая, with no поле left over, while И, в and The are
    // dropped.
    ShownWords shown;
    // A word cut at the line's end comes as a piece with a hyphen and its rest.
    shown.addChunk(QStringLiteral("И в Поле-"));
    shown.addChunk(QStringLiteral("вая ёлка, и"));
    shown.addChunk(QStringLiteral("The dog"));
    const QStringList keys = [&] {
        // Sorted so that the result doesn't depend on the container's order. Latin letters sort
        // before Cyrillic ones, so dog comes first.
        QStringList k = shown.words().keys();
        k.sort();
        return k;
    }();
    QCOMPARE(keys, (QStringList{QStringLiteral("dog"), QStringLiteral("елка"),
                                QStringLiteral("полевая")}));
    // The key is the comparable form and the value is the spelling as shown, with ё kept and the
    // comma removed.
    QCOMPARE(shown.words().value(QStringLiteral("елка")), QStringLiteral("ёлка"));
    QVERIFY(isFunctionWord(QStringLiteral("через")));
    QVERIFY(isFunctionWord(QStringLiteral("the")));
    QVERIFY(!isFunctionWord(QStringLiteral("поле")));
}

void TestComprehension::wordListsReadTheDictionaryFormats()
{
    // hunspell: a count, then word/FLAGS; proper names, abbreviations and short words left out.
    const WordList ru = WordList::parse(
        QStringLiteral("5\nкорова/A\nМосква/B\nМГУ\nдом\nчерез\nёжик/C\n").toUtf8(),
        WordScript::Cyrillic);
    // корова, через and ёжик remain. через is a function word and still gets in, so a list alone
    // doesn't guarantee a usable distractor. The leading 5 isn't a limit either, as six entries
    // follow it.
    QCOMPARE(ru.count(), 3);
    QCOMPARE(ru.ofLength(6), QStringList{QStringLiteral("корова")});
    QCOMPARE(ru.ofLength(4), QStringList{QStringLiteral("ёжик")});
    const WordList en =
        WordList::parse("apple\nBoston\ndog's\nthe\nzebra\n", WordScript::Latin);
    // apple and zebra remain: the capital, the apostrophe and the three-letter word rule out the
    // others.
    QCOMPARE(en.count(), 2);
    // A path that can't be read gives an empty list, not a failure.
    QVERIFY(WordList::read({QStringLiteral("/nonexistent/words")}, WordScript::Latin).isEmpty());
}

void TestComprehension::checkNeverOffersAWordOfTheText_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("russian") << true;
    QTest::newRow("english") << false;
}

void TestComprehension::checkNeverOffersAWordOfTheText()
{
    QFETCH(bool, russian);
    const std::shared_ptr<const WordLists> lists = WordLists::system();
    const WordScript script = russian ? WordScript::Cyrillic : WordScript::Latin;
    // Must come before textFrom(), which can't draw from an empty list. A missing list fails the
    // test instead of skipping it, so the check can't go untested unnoticed.
    if (lists->of(script).isEmpty())
        QFAIL("the system's word lists are missing: run scripts/install-deps.sh");
    // A fixed seed gives the same texts on each run with the same word lists, so a failure can be
    // repeated.
    QRandomGenerator textRng(20261218);
    for (int text = 0; text < 30; ++text) {
        FakeLineSource lines(textFrom(lists->of(script), 3000, textRng));
        const QSet<QString> inText = textWords(lines.lines);
        // Twenty lines hold at most about 300 of the 3000 words, so most of the text is unshown
        // but still forbidden as a distractor.
        const ShownWords shown = shownFrom(lines.lines, 20);
        for (quint32 seed = 1; seed <= 10; ++seed) {
            // text stays below 7919, so no two pairs of seed and text share a generator seed.
            QRandomGenerator rng(seed * 7919 + quint32(text));
            const std::optional<ComprehensionCheck> check =
                buildCheck(shown, lines, *lists, rng);
            // Returns on an empty result, before check is dereferenced below.
            QVERIFY(check);
            QCOMPARE(check->items.size(), 2 * ComprehensionCheck::kAsked);
            QSet<QString> asked;
            int seen = 0;
            for (const CheckItem& item : check->items) {
                const QString comparable = comparableWord(item.word);
                // Distinct in comparable form, so two spellings that differ only in case or ё
                // count as a repeat.
                QVERIFY2(!asked.contains(comparable), qPrintable(item.word));
                asked.insert(comparable);
                QVERIFY2(!isFunctionWord(comparable), qPrintable(item.word));
                if (item.shown) {
                    ++seen;
                    QVERIFY2(shown.words().contains(comparable), qPrintable(item.word));
                } else {
                    QVERIFY2(!inText.contains(comparable), qPrintable(item.word));
                    // A distractor in another alphabet would give itself away, so it must use the
                    // script of the text.
                    QCOMPARE(dominantScript({item.word}), script);
                }
            }
            // Together with the size checked above, this makes the items half shown and half
            // unseen.
            QCOMPARE(seen, ComprehensionCheck::kAsked);
        }
    }
}

void TestComprehension::noCheckWithoutEnoughWordsOrAList()
{
    // In all three cases buildCheck() must return an empty optional instead of a shorter or
    // one-sided check.
    const std::shared_ptr<const WordLists> lists = WordLists::system();
    QRandomGenerator rng(1);
    // Four different content words only.
    FakeLineSource few({QStringLiteral("корова молоко корова трава поле и в на")});
    // The repeated корова counts once and и, в and на not at all, which leaves корова, молоко,
    // трава and поле.
    QVERIFY(!buildCheck(shownFrom(few.lines, 1), few, *lists, rng));
    // Enough words, but no list for their language.
    FakeLineSource text({QStringLiteral("корова молоко трава поле река лодка весло")});
    // The seven words would do for a check, but an empty WordLists has nothing to draw unseen
    // words from.
    QVERIFY(!buildCheck(shownFrom(text.lines, 1), text, WordLists{}, rng));
    // Words shown that the text no longer has (it was replaced under the run).
    FakeLineSource other({QStringLiteral("совсем другой текст")});
    // The run's words are checked against the text as it is now, and none of the seven occurs in
    // it.
    QVERIFY(!buildCheck(shownFrom(text.lines, 1), other, *lists, rng));
}

void TestComprehension::score_data()
{
    QTest::addColumn<QList<bool>>("marked");
    QTest::addColumn<int>("score");
    // Items alternate: shown, not shown, shown, …
    const bool T = true;
    const bool F = false;
    // The rows fit hits minus false alarms, as a percentage of the five shown items and not below
    // 0. Four hits and one false alarm give (4 - 1) / 5, or 60; one hit and three false alarms
    // would be negative and give 0. Marking everything therefore earns no more than marking
    // nothing.
    QTest::newRow("all right") << QList<bool>{T, F, T, F, T, F, T, F, T, F} << 100;
    QTest::newRow("nothing marked") << QList<bool>{F, F, F, F, F, F, F, F, F, F} << 0;
    QTest::newRow("everything marked") << QList<bool>{T, T, T, T, T, T, T, T, T, T} << 0;
    QTest::newRow("four hits, one false alarm")
        << QList<bool>{T, T, T, F, T, F, T, F, F, F} << 60;
    QTest::newRow("one hit, three false alarms")
        << QList<bool>{T, T, F, T, F, T, F, F, F, F} << 0;
}

void TestComprehension::score()
{
    QFETCH(QList<bool>, marked);
    QFETCH(int, score);
    // Built by hand, without lists or a text. Even positions are the shown items, which is the
    // order the rows of marks assume, as marks are matched to items by position.
    ComprehensionCheck check;
    for (int i = 0; i < 10; ++i)
        check.items << CheckItem{QString::number(i), i % 2 == 0};
    QCOMPARE(check.score(marked), score);
}

void TestComprehension::autoPace_data()
{
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QList<int>>("delays");
    // Two good checks lower the delay from 400 to 300 and use up the run, so the third, 95, is the
    // first of a new one and changes nothing.
    QTest::newRow("two good checks in a row shorten once")
        << QList<int>{85, 90, 95} << 400 << QList<int>{400, 300, 300};
    // 80 already counts as good. 70 changes no delay but ends the run, so the step to 800 waits
    // for the 80 and 100 that follow.
    QTest::newRow("a middling check breaks the run")
        << QList<int>{80, 70, 80, 100} << 1100 << QList<int>{1100, 1100, 1100, 800};
    // 59 is still poor, and one poor check is enough: 1000 becomes 1100, then 1400.
    QTest::newRow("a poor check lengthens at once")
        << QList<int>{40, 59} << 1000 << QList<int>{1100, 1400};
    // The last 90 would complete a pair if the 20 between had not cleared the run.
    QTest::newRow("poor breaks the good run") << QList<int>{90, 20, 90} << 200
                                              << QList<int>{200, 250, 250};
    // At 50 a good pair, and at 9000 a poor check, leave the delay where it is.
    QTest::newRow("within the spinner's limits")
        << QList<int>{100, 100} << 50 << QList<int>{50, 50};
    QTest::newRow("upper limit") << QList<int>{0} << 9000 << QList<int>{9000};
}

void TestComprehension::autoPace()
{
    QFETCH(QList<int>, scores);
    QFETCH(int, delay);
    QFETCH(QList<int>, delays);
    // One object serves the whole row because it remembers the run of good checks between calls.
    // The delay isn't kept there as far as these calls go: the caller passes in the last result
    // each time.
    AutoPace pace;
    QList<int> got;
    for (const int score : scores) {
        delay = pace.afterCheck(score, delay);
        got << delay;
    }
    QCOMPARE(got, delays);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestComprehension)
#include "tst_comprehension.moc"
