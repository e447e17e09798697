// TestTextBuffer: the reading buffer against a plain string doing the same edits.
#include "engine/TextBuffer.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using zl::TextBuffer;

// Checks TextBuffer in three ways: trimming against fixed rows, random edits against a QString
// that gets the same edits, and front operations on a text of millions of characters. The random
// test compares the whole content after each step, so a wrong edit shows up at the step that made
// it. The last test has no time limit of its own; slow front operations show up as a very long
// run.
class TestTextBuffer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trimmed_data();
    void trimmed();
    void editsMatchPlainString();
    void takeAndPutBackStayCheapOnHugeText();
};

void TestTextBuffer::trimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << u" \t\r\n\x01 "_s << QString();
    // Codes up to 32 go from both ends, while the tab between the words stays because trimming
    // stops at the first character above 32.
    QTest::newRow("spaces and control characters")
        << u"\x01 \x1f слово \t дело\x02\x20"_s << u"слово \t дело"_s;
    QTest::newRow("code 33 stays") << u"!a!"_s << u"!a!"_s;
    QTest::newRow("no-break space stays") << u"\u00a0a\u00a0"_s << u"\u00a0a\u00a0"_s;
}

void TestTextBuffer::trimmed()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // The static function and the member trim() must agree, as the random test uses the static one
    // to predict what the member does.
    QCOMPARE(TextBuffer::trimmed(text).toString(), expected);
    TextBuffer buffer(text);
    buffer.trim();
    QCOMPARE(buffer.toString(), expected);
}

// Random edits applied to the buffer and to a QString must keep both equal, including the
// first-space search, whose remembered stretch must survive or be dropped as the edits require.
void TestTextBuffer::editsMatchPlainString()
{
    const QString alphabet = u"ab -\x01"_s;
    // The fixed seed gives the same edits on every run, so a failure can be repeated.
    QRandomGenerator random(20240917);
    auto randomText = [&](int maxLength) {
        QString text;
        const int length = random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i) {
            // Mostly letters, so that long stretches without a space arise.
            const int pick = random.bounded(20);
            text += pick < 15 ? alphabet.at(0) : alphabet.at(pick % alphabet.size());
        }
        return text;
    };

    for (int round = 0; round < 200; ++round) {
        QString plain = randomText(300);
        TextBuffer buffer(plain);
        for (int step = 0; step < 400; ++step) {
            const int size = int(plain.size());
            // Values 0 to 7 pick an edit; 8 changes nothing, so the checks below then repeat on an
            // untouched buffer and its remembered search.
            switch (random.bounded(9)) {
            case 0: {
                // The upper bound of bounded() is exclusive, so size + 1 lets the count run from 0
                // to the whole text.
                const int count = random.bounded(size + 1);
                QCOMPARE(buffer.takeFront(count), plain.left(count));
                plain.remove(0, count);
                break;
            }
            case 1: {
                const int count = random.bounded(size + 1);
                buffer.dropFront(count);
                plain.remove(0, count);
                break;
            }
            case 2: {
                const int count = random.bounded(size + 1);
                buffer.chopBack(count);
                plain.chop(count);
                break;
            }
            case 3: {
                const QString text = randomText(random.bounded(2) ? 8 : 400);
                buffer.append(text);
                plain.append(text);
                break;
            }
            case 4: {
                const QString text = randomText(random.bounded(2) ? 8 : 400);
                buffer.prepend(text);
                plain.prepend(text);
                break;
            }
            case 5:
                buffer.trim();
                plain = TextBuffer::trimmed(plain).toString();
                break;
            case 6:
                buffer.trimBack();
                // The x in front shields leading blanks from trimmed(), and the 1 takes it off the
                // length again. For " a " the string "x a " trims to 3 characters, so 2 are kept:
                // " a". A text of blanks alone leaves just the x, hence length 0.
                plain.truncate(TextBuffer::trimmed(u"x"_s + plain).size() - 1);
                break;
            case 7:
                buffer.append(u' ');
                plain.append(u' ');
                break;
            default:
                break;
            }
            QCOMPARE(buffer.indexOfSpace(), int(plain.indexOf(u' ')));
            QCOMPARE(buffer.size(), int(plain.size()));
            QCOMPARE(buffer.isEmpty(), plain.isEmpty());
            QCOMPARE(buffer.toString(), plain);
            // QString::front() and back() must not be called on an empty string.
            if (!plain.isEmpty()) {
                QCOMPARE(buffer.front(), plain.front());
                QCOMPARE(buffer.back(), plain.back());
            }
        }
    }
}

// Taking a word off the front of a 4-million-character text and putting it back must cost the
// word's length, not the text's.
void TestTextBuffer::takeAndPutBackStayCheapOnHugeText()
{
    QString text;
    for (int i = 0; text.size() < 4'000'000; ++i)
        text += QString::number(i) + u' ';
    TextBuffer buffer(text);

    qsizetype consumed = 0;
    while (!buffer.isEmpty()) {
        const int space = buffer.indexOfSpace();
        // Every word has at least one digit and a space after it, so neither 0 nor -1 can come
        // back while text remains.
        QVERIFY(space > 0);
        const QString word = buffer.takeFront(space + 1);
        buffer.prepend(word);
        // The second take checks what prepend() put back and moves the loop on to the next word.
        QCOMPARE(buffer.takeFront(space + 1), word);
        consumed += word.size();
    }
    QCOMPARE(consumed, text.size());
}

QTEST_APPLESS_MAIN(TestTextBuffer)
#include "tst_textbuffer.moc"
