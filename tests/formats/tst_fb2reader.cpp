// Tests of Fb2Reader: books to paragraphs, declared encodings, and hostile or broken markup.
#include "formats/Fb2Reader.h"
#include "support/BookFixtures.h"

#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QStringEncoder>
#include <QTest>
#include <QTranslator>

using zl::BookControl;
using zl::Fb2Reader;
using zl::test::entityBombProlog;
using zl::test::fb2Book;

namespace {

// Checks how Fb2Reader turns FictionBook markup into paragraphs, decodes declared encodings,
// reports failures and recognises a book by its first bytes. Cases that expect text go through
// this helper, which returns either the paragraphs or a one-item list with the reason, so that a
// failed reading shows its cause in the comparison. Cases that expect a failure call read directly
// and look for a fragment of the message. Limits, cancelling and progress are reached through
// BookControl, whose default values serve the other tests.
QStringList readOrFail(const QByteArray& bytes, QString* error = nullptr)
{
    QString reason;
    const std::optional<QStringList> paragraphs = Fb2Reader::read(bytes, BookControl(), &reason);
    if (error)
        *error = reason;
    return paragraphs.value_or(QStringList{QStringLiteral("FAILED: ") + reason});
}

} // namespace

// The tests share no state through members; each slot builds its own books, and slots ending in
// _data only supply rows.
class Fb2ReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paragraphs_data();
    void paragraphs();
    void declaredEncoding_data();
    void declaredEncoding();
    void failures_data();
    void failures();
    void hostileInputEndsQuickly_data();
    void hostileInputEndsQuickly();
    void entityReasonUnderRussianTranslation();
    void externalEntitiesAreNotRead();
    void cancelAndTimeLimit();
    void progressIsReported();
    void looksLikeFb2_data();
    void looksLikeFb2();
};

// "body" and "extra" are the two arguments of fb2Book: the markup under test, and further body
// elements to stand beside the main one.
void Fb2ReaderTest::paragraphs_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("expected");

    // Each title line, verse, epigraph and author line is a paragraph of its own, in document
    // order. The link of type "note" goes with its "[1]", leaving "громко, и ушёл", while
    // empty-line and image leave no trace. The notes body is kept whole, including its heading
    // "1".
    QTest::newRow("titles, epigraph, poem, notes")
        << QStringLiteral(
               "<title><p>Автор</p><p>Название книги</p></title>"
               "<epigraph><p>Эпиграф к книге.</p><text-author>Мудрец</text-author></epigraph>"
               "<section><title><p>Глава первая</p></title>"
               "<p>Он <emphasis>сказал</emphasis> <strong>громко</strong>,<a l:href=\"#n1\" "
               "type=\"note\">[1]</a> и ушёл.</p>"
               "<empty-line/><subtitle>* * *</subtitle>"
               "<poem><title><p>Стихи</p></title><stanza><v>Строка одна,</v><v>строка "
               "вторая.</v></stanza><text-author>Поэт</text-author></poem>"
               "<cite><p>Цитата.</p></cite>"
               "<p>Картинка<image l:href=\"#cover.jpg\"/> пропущена.</p></section>")
        << QStringLiteral("<body name=\"notes\"><title><p>Примечания</p></title>"
                          "<section id=\"n1\"><title><p>1</p></title><p>Сноска.</p></section>"
                          "</body>")
        << QStringList{QStringLiteral("Автор"),
                       QStringLiteral("Название книги"),
                       QStringLiteral("Эпиграф к книге."),
                       QStringLiteral("Мудрец"),
                       QStringLiteral("Глава первая"),
                       QStringLiteral("Он сказал громко, и ушёл."),
                       QStringLiteral("* * *"),
                       QStringLiteral("Стихи"),
                       QStringLiteral("Строка одна,"),
                       QStringLiteral("строка вторая."),
                       QStringLiteral("Поэт"),
                       QStringLiteral("Цитата."),
                       QStringLiteral("Картинка пропущена."),
                       QStringLiteral("Примечания"),
                       QStringLiteral("1"),
                       QStringLiteral("Сноска.")};
    // "2" and "{3}" look like note marks and vanish, the latter together with its sup. "глава 3"
    // also points inside the book but is worded text, so it stays, as does the label of the
    // outside link.
    QTest::newRow("links: note marks go, other text stays")
        << QStringLiteral("<p>Слово<a l:href=\"#n2\">2</a> и <a l:href=\"#c3\">глава 3</a>, "
                          "<a l:href=\"https://example.org\">сайт</a><sup><a l:href=\"#n3\">"
                          "{3}</a></sup>.</p>")
        << QString() << QStringList{QStringLiteral("Слово и глава 3, сайт.")};
    // A run of spaces, tabs and line breaks becomes one space and is trimmed at the ends. The soft
    // hyphen goes without leaving a space, giving "перенос". The paragraph of spaces yields no
    // item at all, hence two expected strings for three p elements.
    QTest::newRow("spaces fold, soft hyphens go, nested sections")
        << QStringLiteral("<section><section><p>  много\n\t пробелов   и пере\u00ADнос </p>"
                          "</section></section><p>   </p><p>&lt;тег&gt; &amp; &#1046;</p>")
        << QString()
        << QStringList{QStringLiteral("много пробелов и перенос"), QStringLiteral("<тег> & Ж")};
    QTest::newRow("table cells are paragraphs")
        << QStringLiteral("<table><tr><th>Имя</th><td>Значение</td></tr></table>") << QString()
        << QStringList{QStringLiteral("Имя"), QStringLiteral("Значение")};
    // The second body has no name to mark it as notes; its text must still be read, after the main
    // one.
    QTest::newRow("second unnamed body counts as notes")
        << QStringLiteral("<p>Текст.</p>") << QStringLiteral("<body><p>Комментарий.</p></body>")
        << QStringList{QStringLiteral("Текст."), QStringLiteral("Комментарий.")};
}

void Fb2ReaderTest::paragraphs()
{
    QFETCH(QString, body);
    QFETCH(QString, extra);
    QFETCH(QStringList, expected);
    QCOMPARE(readOrFail(fb2Book(body, extra)), expected);
}

void Fb2ReaderTest::declaredEncoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("windows-1251") << QByteArray("windows-1251");
    QTest::newRow("koi8-r") << QByteArray("koi8-r");
    QTest::newRow("utf-16le with BOM") << QByteArray("utf-16le");
}

void Fb2ReaderTest::declaredEncoding()
{
    QFETCH(QByteArray, encoding);
    // The declaration inside the text names the same encoding the bytes are then written in, so
    // the reader has to follow it to get the letters back.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>"
                                        "<FictionBook><body><title><p>Ёлка и ель</p></title>"
                                        "<p>Съешь же ещё этих мягких французских булок.</p>"
                                        "</body></FictionBook>")
                             .arg(QString::fromLatin1(encoding));
    QByteArray bytes;
    if (encoding.startsWith("utf-16")) {
        // FF FE announces little-endian units. utf16() exposes the string in the byte order of the
        // machine, which agrees with that mark on a little-endian one. The size is doubled because
        // QString counts 16-bit units, not bytes.
        bytes = QByteArray("\xFF\xFE") +
                QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else {
        QStringEncoder encoder(encoding.constData());
        // Which encodings besides the Unicode ones and Latin-1 are known depends on how Qt was
        // built. Where one is missing, the test stops here instead of comparing badly encoded
        // bytes.
        QVERIFY(encoder.isValid());
        bytes = encoder.encode(text);
    }
    // Recognition gets the raw bytes, so it has to cope with the encoding by itself. In UTF-16
    // each Latin letter of the root's name is followed by a zero byte.
    QVERIFY(Fb2Reader::looksLikeFb2(bytes));
    QCOMPARE(readOrFail(bytes),
             (QStringList{QStringLiteral("Ёлка и ель"),
                          QStringLiteral("Съешь же ещё этих мягких французских булок.")}));
}

void Fb2ReaderTest::failures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray book = fb2Book(QStringLiteral("<p>Текст книги.</p>"));
    // Four bytes are two Cyrillic letters in UTF-8, so the cut falls after "Те", between letters
    // and inside a paragraph. The input is thus incomplete but not wrongly encoded, and the reason
    // must say it was cut short.
    QTest::newRow("truncated") << book.first(book.indexOf("Текст") + 4)
                               << QStringLiteral("обрезан");
    // This is well-formed XML, so only the root element can give it away.
    QTest::newRow("not FictionBook")
        << QByteArray("<html><body><p>x</p></body></html>") << QStringLiteral("это не книга FB2");
    QTest::newRow("not XML") << QByteArray("PK\x03\x04 zip, not xml") << QStringLiteral("разметка");
    // Empty input has its own expectation: it is no FB2 book, rather than broken markup.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("это не книга FB2");
    QTest::newRow("no text") << fb2Book(QStringLiteral("<section><p> </p></section>"))
                             << QStringLiteral("нет текста");
    // The section end tag meets an open p. The input has no line breaks, so the reported line must
    // be 1.
    QTest::newRow("unclosed element")
        << QByteArray("<FictionBook><body><p>a</section></body></FictionBook>")
        << QStringLiteral("разметка повреждена (строка 1)");
}

void Fb2ReaderTest::failures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    // A failure has two parts: no value is returned, and the reason is stored through the pointer.
    QVERIFY(!Fb2Reader::read(bytes, BookControl(), &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void Fb2ReaderTest::hostileInputEndsQuickly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray laughs =
        entityBombProlog("FictionBook") + "<FictionBook><body><p>&l10;</p></body></FictionBook>";
    QTest::newRow("billion laughs") << laughs << QStringLiteral("подстановок");

    // None of the sections is closed. The depth limit has to act before the reader reaches the end
    // of the input, otherwise the reason would be about a truncated file.
    QByteArray deep = "<FictionBook><body>";
    for (int i = 0; i < 100000; ++i)
        deep += "<section>";
    QTest::newRow("deep nesting") << deep << QStringLiteral("слишком глубоко");

    // The same depth, but inside a paragraph, where inline elements are nested instead of
    // sections.
    QByteArray deepInline = "<FictionBook><body><p>";
    for (int i = 0; i < 100000; ++i)
        deepInline += "<emphasis>";
    QTest::newRow("deep inline nesting") << deepInline << QStringLiteral("слишком глубоко");

    // Text inside a link is judged as a possible note mark, so nesting there needs the limit as
    // well. The l prefix is declared to keep the markup valid up to the depth at which it is
    // refused.
    QByteArray deepLink =
        "<FictionBook xmlns:l=\"http://www.w3.org/1999/xlink\"><body><p><a l:href=\"#x\">";
    for (int i = 0; i < 100000; ++i)
        deepLink += "<emphasis>";
    QTest::newRow("deep nesting inside a link") << deepLink << QStringLiteral("слишком глубоко");

    // 1,100,000 small paragraphs, without nesting or entities, leave the paragraph count as the
    // limit to be met.
    QByteArray letters = "<FictionBook><body>";
    for (int i = 0; i < 1'100'000; ++i)
        letters += "<p>а</p>";
    QTest::newRow("a million one-letter paragraphs")
        << letters + "</body></FictionBook>" << QStringLiteral("слишком много абзацев");
}

void Fb2ReaderTest::hostileInputEndsQuickly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QElapsedTimer clock;
    clock.start();
    QString error;
    QVERIFY(!Fb2Reader::read(bytes, BookControl(), &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Only a hang or a runaway expansion fails here; speed is the benchmarks' business, and a
    // loaded machine or a sanitizer build may take several times the usual.
    QVERIFY2(clock.elapsed() < 60'000, qPrintable(QString::number(clock.elapsed())));
}

// The program shows Qt's messages in Russian; the reason must not hang on their English wording.
void Fb2ReaderTest::entityReasonUnderRussianTranslation()
{
    QTranslator translator;
    // A missing translation fails the test instead of skipping it, because with English messages
    // the case would prove nothing.
    QVERIFY2(translator.load(QStringLiteral("qtbase_ru"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
             "Qt's Russian texts are missing (package qt6-translations-l10n)");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // QVERIFY leaves the function at the first failure, so the removal is tied to the scope.
    // Otherwise later tests in this process could run with translated messages.
    const auto removeTranslator =
        qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

    // Both books must be refused for their entities though they fail differently: the first grows
    // through many levels, while in the second a refers to b and b back to a, so expansion would
    // never end.
    const QList<QByteArray> books = {
        entityBombProlog("FictionBook") + "<FictionBook><body><p>&l10;</p></body></FictionBook>",
        // An entity that names itself through another.
        "<?xml version=\"1.0\"?><!DOCTYPE FictionBook [<!ENTITY a \"&b;\"><!ENTITY b "
        "\"&a;\">]><FictionBook><body><p>&a;</p></body></FictionBook>",
    };
    for (const QByteArray& book : books) {
        QString error;
        QVERIFY(!Fb2Reader::read(book, BookControl(), &error));
        QVERIFY2(error.contains(QStringLiteral("подстановок")), qPrintable(error));
    }
    // A broken document that declares harmless entities keeps its own reason.
    QString error;
    // The entity expands to plain text without trouble; the real fault is </b> closing a p. Merely
    // declaring entities must not turn the reason into one about substitutions.
    QVERIFY(!Fb2Reader::read("<?xml version=\"1.0\"?><!DOCTYPE FictionBook [<!ENTITY a \"ха\">]>"
                             "<FictionBook><body><p>&a;</b></body></FictionBook>",
                             BookControl(), &error));
    QVERIFY2(error.contains(QStringLiteral("строка 1")), qPrintable(error));
}

void Fb2ReaderTest::externalEntitiesAreNotRead()
{
    const QByteArray bytes =
        "<?xml version=\"1.0\"?><!DOCTYPE FictionBook [<!ENTITY secret SYSTEM "
        "\"file:///etc/passwd\">]><FictionBook><body><p>до &secret; после</p></body>"
        "</FictionBook>";
    QString error;
    const std::optional<QStringList> paragraphs = Fb2Reader::read(bytes, BookControl(), &error);
    // Two outcomes are accepted: the reference is dropped and the spaces around it fold into one,
    // or the book is refused with a reason. Text from the named file would fail the comparison.
    if (paragraphs)
        QCOMPARE(*paragraphs, QStringList{QStringLiteral("до после")});
    else
        QVERIFY(!error.isEmpty());
}

void Fb2ReaderTest::cancelAndTimeLimit()
{
    // join() puts the tags between paragraphs and the two calls after it add the outer ones: "a"
    // and "b" become <p>a</p><p>b</p>.
    const QByteArray book = fb2Book(zl::test::russianParagraphs(200000)
                                        .join(QStringLiteral("</p><p>"))
                                        .prepend(QStringLiteral("<p>"))
                                        .append(QStringLiteral("</p>")));
    // The flag is raised before the reading starts, so the outcome needs no second thread and no
    // timing. The control holds only its address, so the flag has to outlive the call.
    std::atomic_bool cancel = true;
    BookControl control;
    control.cancel = &cancel;
    QString error;
    QVERIFY(!Fb2Reader::read(book, control, &error));
    QCOMPARE(error, QStringLiteral("загрузка отменена"));

    // A fresh control without a cancel flag keeps the two causes apart. A limit of -1 has already
    // passed when the reading begins, so the case does not depend on the speed of the machine.
    BookControl slow;
    slow.timeLimitMs = -1;
    QVERIFY(!Fb2Reader::read(book, slow, &error));
    QVERIFY2(error.contains(QStringLiteral("не удалось прочитать за")), qPrintable(error));
}

void Fb2ReaderTest::progressIsReported()
{
    const QByteArray book = fb2Book(zl::test::russianParagraphs(4'000'000)
                                        .join(QStringLiteral("</p><p>"))
                                        .prepend(QStringLiteral("<p>"))
                                        .append(QStringLiteral("</p>")));
    QList<int> reported;
    BookControl control;
    // The callback gathers every reported value in order; the list is examined once read has
    // returned.
    control.progress = [&reported](int percent) {
        reported << percent;
    };
    // Passing no place for the reason must be allowed.
    QVERIFY(Fb2Reader::read(book, control, nullptr));
    // Has to come before front() and back(), which must not be called on an empty list.
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.front(), 0);
    // Percentages may repeat but never fall. The last one need not be 100, only no more than that.
    QVERIFY(std::is_sorted(reported.begin(), reported.end()));
    QVERIFY(reported.back() <= 100);
}

void Fb2ReaderTest::looksLikeFb2_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("fb2");
    // Only the first 300 bytes are given, since recognition must work on the head of a file.
    // first() requires the book to be at least that long.
    QTest::newRow("declaration and root") << fb2Book(QString()).first(300) << true;
    // There is no XML declaration here: the byte order mark, the space and the namespace prefix
    // must all be passed over to see the root's name.
    QTest::newRow("BOM, prefixed root") << QByteArray("\xEF\xBB\xBF <fb:FictionBook>") << true;
    // The word alone is not enough: here it is the text of a title, and in the row below it stands
    // without any tag.
    QTest::newRow("web page about FB2")
        << QByteArray("<html><title>FictionBook format</title>") << false;
    QTest::newRow("text") << QByteArray("FictionBook") << false;
}

void Fb2ReaderTest::looksLikeFb2()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, fb2);
    QCOMPARE(Fb2Reader::looksLikeFb2(head), fb2);
}

// Provides a main() with a QCoreApplication, which the translator test needs for installing its
// texts, and no display.
QTEST_GUILESS_MAIN(Fb2ReaderTest)
#include "tst_fb2reader.moc"
