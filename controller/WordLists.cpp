// WordLists: the common words a comprehension check offers as words not in the text.
#include "controller/WordLists.h"

#include <QFile>
#include <QMutex>
#include <QSet>

namespace zl {

namespace {

// The letters а–я and А–Я are contiguous in Unicode; ё and Ё lie outside those ranges and are
// tested apart. Letters of other Cyrillic alphabets, such as і, do not count.
bool isCyrillicLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0430 && u <= 0x044F) || u == 0x0451 || (u >= 0x0410 && u <= 0x042F) ||
           u == 0x0401;
}

// Plain ASCII letters only: an accented letter such as é counts for neither script.
bool isLatinLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Capitals, hyphens, apostrophes and digits all fail, which keeps names and abbreviations written
// with capitals out of the lists. An empty word passes, so parse() tests the size first.
bool isLowerWord(QStringView word, WordScript script)
{
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        const bool lower = script == WordScript::Cyrillic
                               ? (u >= 0x0430 && u <= 0x044F) || u == 0x0451
                               : u >= 'a' && u <= 'z';
        if (!lower)
            return false;
    }
    return true;
}

// Russian and English words that carry no content of their own.
const QSet<QString>& functionWords()
{
    // Built once, on first use. C++ makes the initialization of a local static thread-safe, which
    // matters because the word lists may be parsed on a pool thread.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        const char* const list[] = {
            // Russian prepositions
            "без", "безо", "близ", "в", "во", "вместо", "вне", "для", "до", "за", "из", "изо",
            "из-за", "из-под", "к", "ко", "кроме", "между", "меж", "на", "над", "надо", "о",
            "об", "обо", "от", "ото", "перед", "передо", "пред", "по", "под", "подо", "при",
            "про", "ради", "с", "со", "сквозь", "среди", "у", "через", "чрез", "около", "возле",
            "вокруг", "после", "против", "мимо", "вдоль", "внутри", "вроде", "насчет", "сверх",
            "согласно", "благодаря", "вследствие", "ввиду", "навстречу", "поперек", "посреди",
            "позади", "впереди", "вслед", "спустя", "несмотря",
            // Russian conjunctions
            "и", "а", "но", "да", "или", "либо", "то", "ни", "что", "чтобы", "чтоб", "как",
            "когда", "если", "хотя", "хоть", "пока", "будто", "словно", "точно", "так", "также",
            "тоже", "зато", "однако", "причем", "притом", "поэтому", "потому", "оттого", "ибо",
            "раз", "едва", "лишь", "ежели", "коли", "нежели", "чем", "тем", "дабы", "иначе",
            "затем", "итак", "значит", "следовательно", "впрочем", "поскольку", "покуда",
            // Russian particles
            "не", "ни", "же", "ж", "ли", "ль", "бы", "б", "вот", "вон", "даже", "уж", "уже",
            "еще", "ведь", "только", "именно", "разве", "неужели", "пусть", "пускай", "давай",
            "ну", "нет", "ага", "угу", "почти", "просто", "прямо", "как-то", "-то", "ка",
            "таки", "де", "мол", "дескать", "всего", "вряд", "едва-ли", "авось", "небось",
            // Russian pronouns and pronominal words
            "я", "меня", "мне", "мной", "мною", "ты", "тебя", "тебе", "тобой", "тобою", "он",
            "его", "ему", "им", "нем", "него", "нему", "ним", "она", "ее", "ей", "ею", "нее",
            "ней", "нею", "оно", "мы", "нас", "нам", "нами", "вы", "вас", "вам", "вами", "они",
            "их", "ими", "них", "ними", "себя", "себе", "собой", "собою", "свой", "своя",
            "свое", "свои", "своего", "своей", "своих", "своим", "своими", "своему", "мой",
            "моя", "мое", "мои", "моего", "моей", "твой", "твоя", "твое", "твои", "наш",
            "наша", "наше", "наши", "ваш", "ваша", "ваше", "ваши", "этот", "эта", "это", "эти",
            "этого", "этой", "этих", "этим", "этому", "этими", "тот", "та", "те", "того",
            "той", "тех", "тому", "теми", "такой", "такая", "такое", "такие", "какой", "какая",
            "какое", "какие", "который", "которая", "которое", "которые", "которого",
            "которой", "которых", "которым", "котором", "кто", "кого", "кому", "кем", "ком",
            "чего", "чему", "чем", "весь", "вся", "все", "всё", "всех", "всем", "всеми",
            "всего", "всей", "сам", "сама", "само", "сами", "самый", "каждый", "где", "куда",
            "откуда", "там", "тут", "здесь", "туда", "сюда", "тогда", "потом", "теперь",
            "сейчас", "почему", "зачем", "сколько", "столько", "очень", "более", "менее",
            "был", "была", "было", "были", "быть", "есть", "будет", "будут",
            // English prepositions, conjunctions, particles, articles, pronouns, auxiliaries
            "a", "an", "the", "of", "to", "in", "on", "at", "by", "for", "with", "from", "into",
            "onto", "upon", "about", "above", "below", "over", "under", "after", "before",
            "between", "among", "through", "during", "without", "within", "against", "along",
            "across", "around", "behind", "beyond", "near", "off", "out", "up", "down", "since",
            "until", "till", "toward", "towards", "via", "per", "than", "as", "and", "or", "but",
            "nor", "so", "yet", "if", "because", "although", "though", "while", "whereas",
            "unless", "whether", "that", "which", "who", "whom", "whose", "what", "when",
            "where", "why", "how", "not", "no", "yes", "just", "only", "even", "also", "too",
            "very", "then", "there", "here", "now", "i", "me", "my", "mine", "you", "your",
            "yours", "he", "him", "his", "she", "her", "hers", "it", "its", "we", "us", "our",
            "ours", "they", "them", "their", "theirs", "this", "these", "those", "myself",
            "yourself", "himself", "herself", "itself", "ourselves", "themselves", "some",
            "any", "all", "each", "every", "both", "either", "neither", "such", "own", "is",
            "am", "are", "was", "were", "be", "been", "being", "have", "has", "had", "having",
            "do", "does", "did", "will", "would", "shall", "should", "can", "could", "may",
            "might", "must", "ought", "let", "mr", "mrs",
        };
        // Entries take the same form as the words looked up: "всё" and "все" become one entry, and
        // "-то" becomes "то". Repeats in the list are harmless in a set.
        for (const char* word : list)
            set.insert(comparableWord(QString::fromUtf8(word)));
        // comparableWord() returns an empty string for what it cannot compare; that must not count
        // as a function word.
        set.remove(QString());
        return set;
    }();
    return words;
}

} // namespace

// Counts letters, not words, so one long word can outweigh several short ones. A tie, including no
// letters at all, gives Cyrillic.
WordScript dominantScript(const QStringList& words)
{
    qsizetype cyrillic = 0;
    qsizetype latin = 0;
    for (const QString& word : words) {
        for (const QChar c : word) {
            if (isCyrillicLetter(c))
                ++cyrillic;
            else if (isLatinLetter(c))
                ++latin;
        }
    }
    return latin > cyrillic ? WordScript::Latin : WordScript::Cyrillic;
}

// Brings a word to the form used for comparison: «Ёлка», becomes елка. An empty result means that
// it has no letters, or holds something inside other than letters, hyphens and apostrophes, as in
// "ab2c".
QString comparableWord(QStringView word)
{
    // Marks around a word: punctuation, quotes, brackets, dashes, digits of a footnote.
    qsizetype from = 0;
    qsizetype to = word.size();
    while (from < to && !word.at(from).isLetter())
        ++from;
    while (to > from && !word.at(to - 1).isLetter())
        --to;
    if (from == to)
        return {};
    // Lower case comes first, so the loop below has to replace only the small ё.
    QString result = word.sliced(from, to - from).toString().toLower();
    // The typographic apostrophe becomes the plain one, so both spellings of "don't" match. Each
    // replacement is one character for one, so the length stays the same.
    for (QChar& c : result) {
        if (c == u'ё')
            c = u'е';
        else if (c == u'\u2019')
            c = u'\'';
        else if (!c.isLetter() && c != u'-' && c != u'\'')
            return {};
    }
    return result;
}

// Expects the form comparableWord() gives: "the" is found, "The" is not.
bool isFunctionWord(const QString& comparable)
{
    return functionWords().contains(comparable);
}

// Takes one word a line, either plain or in the Hunspell dictionary form. The word count that
// opens a Hunspell file is dropped like any other line that is not a lower-case word.
WordList WordList::parse(const QByteArray& content, WordScript script)
{
    WordList list;
    QSet<QString> seen;
    const QString text = QString::fromUtf8(content);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        // In a Hunspell dictionary the affix flags follow a slash: "вода/AB" leaves "вода".
        if (const qsizetype slash = line.indexOf(u'/'); slash >= 0)
            line.truncate(slash);
        // Also removes the carriage return left by Windows line ends, which would make
        // isLowerWord() reject the word.
        line = line.trimmed();
        if (line.size() < 3 || line.size() > kMaxLength || !isLowerWord(line, script))
            continue;
        const QString word = line.toString();
        const QString comparable = comparableWord(word);
        // Duplicates are judged by the comparable form, so of "ёлка" and "елка" only the one that
        // comes first in the file is kept.
        if (comparable.isEmpty() || isFunctionWord(comparable) || seen.contains(comparable))
            continue;
        seen.insert(comparable);
        // The word is stored as the file spells it, with any ё, and filed under its length for
        // ofLength().
        list.byLength_[int(word.size())].append(word);
        ++list.count_;
    }
    return list;
}

// The first file that yields at least one word wins; lists are not merged. A file that cannot be
// opened, or whose lines are all filtered out, passes the turn to the next path, and with none
// left the result is an empty list.
WordList WordList::read(const QStringList& paths, WordScript script)
{
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The content is read as UTF-8. Bytes invalid in it become replacement characters, so
        // their lines are dropped, and a file in another encoding may end up empty here.
        WordList list = parse(file.readAll(), script);
        if (!list.isEmpty())
            return list;
    }
    return {};
}

// The order is the order of preference, since read() stops at the first usable file: the small
// English lists are tried before the full ones.
QStringList WordList::systemPaths(WordScript script)
{
    if (script == WordScript::Cyrillic)
        return {QStringLiteral("/usr/share/hunspell/ru_RU.dic"),
                QStringLiteral("/usr/share/myspell/dicts/ru_RU.dic")};
    return {QStringLiteral("/usr/share/dict/american-english-small"),
            QStringLiteral("/usr/share/dict/british-english-small"),
            QStringLiteral("/usr/share/dict/american-english"),
            QStringLiteral("/usr/share/dict/words")};
}

const QStringList& WordList::ofLength(int length) const
{
    // A static empty list lets the method return a reference when no word has this length. A
    // reference to a found list is valid only while this WordList lives unchanged.
    static const QStringList none;
    const auto it = byLength_.constFind(length);
    return it == byLength_.cend() ? none : *it;
}

std::shared_ptr<const WordLists> WordLists::system()
{
    static QMutex mutex;
    static std::shared_ptr<const WordLists> lists;
    // Held during the whole read, so a second caller waits for the first one's result instead of
    // reading the files again.
    const QMutexLocker lock(&mutex);
    // Tests the pointer, not the contents: if no dictionary was found, the empty lists are kept
    // and the disk is not searched again while the program runs.
    if (!lists) {
        auto read = std::make_shared<WordLists>();
        read->cyrillic = WordList::read(WordList::systemPaths(WordScript::Cyrillic),
                                        WordScript::Cyrillic);
        read->latin =
            WordList::read(WordList::systemPaths(WordScript::Latin), WordScript::Latin);
        // Published only once both lists are filled, and as const, so threads can share it without
        // further locking.
        lists = std::move(read);
    }
    return lists;
}

} // namespace zl
