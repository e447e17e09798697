// ComprehensionCheck: the check at the end of a run, its score and the automatic pace.
#include "controller/ComprehensionCheck.h"

#include "engine/DelayStep.h"
#include "engine/LineSource.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace zl {

namespace {

constexpr int kMinAskedLength = 3;
// Seen words are taken from those of at least this length when there are enough of them.
constexpr int kPreferredLength = 5;
// Candidates of each kind looked up in the text at once.
constexpr int kSeenCandidates = 3 * ComprehensionCheck::kAsked;
constexpr int kCandidatesPerWord = 6;
constexpr int kRounds = 4;

bool lettersOnly(const QString& word)
{
    return std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); });
}

char16_t folded(QChar c)
{
    const char16_t lower = c.toLower().unicode();
    return lower == u'ё' ? u'е' : lower;
}

// The words looked for in the text, with the first two letters of each for a quick pass.
struct Lookup {
    QSet<QString> words;
    QSet<quint32> starts;

    void insert(const QString& comparable)
    {
        words.insert(comparable);
        starts.insert(quint32(comparable.at(0).unicode()) << 16 | comparable.at(1).unicode());
    }
};

// Calls `visit` with each run of letters in `line` that may be a looked-for word, comparable.
// Words of the lists and the words asked are letters alone, so a word of the text that has
// them is such a run, whatever marks or hyphens stand around it.
template <typename Visit>
void forEachLetterRun(const QString& line, const Lookup& lookup, Visit visit)
{
    const QChar* text = line.constData();
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size;) {
        if (!text[i].isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && text[end].isLetter())
            ++end;
        const qsizetype length = end - i;
        if (length >= kMinAskedLength &&
            lookup.starts.contains(quint32(folded(text[i])) << 16 | folded(text[i + 1]))) {
            QString word(length, Qt::Uninitialized);
            for (qsizetype k = 0; k < length; ++k)
                word[k] = QChar(folded(text[i + k]));
            visit(word);
        }
        i = end;
    }
}

QStringView ending(const QString& word)
{
    return QStringView(word).right(2);
}

} // namespace

int ComprehensionCheck::score(const QList<bool>& marked) const
{
    int hits = 0;
    int falseAlarms = 0;
    for (qsizetype i = 0; i < items.size() && i < marked.size(); ++i) {
        if (!marked.at(i))
            continue;
        if (items.at(i).shown)
            ++hits;
        else
            ++falseAlarms;
    }
    return std::clamp((hits - falseAlarms) * 100 / kAsked, 0, 100);
}

void ShownWords::clear()
{
    words_.clear();
    pendingPiece_.clear();
}

void ShownWords::addChunk(const QString& chunk)
{
    const QStringList tokens = chunk.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        QString token = tokens.at(i);
        if (!pendingPiece_.isEmpty()) {
            token.prepend(pendingPiece_);
            pendingPiece_.clear();
        }
        // The piece of a word too long for the line ends its chunk with a hyphen.
        if (i == tokens.size() - 1 && token.endsWith(u'-') && token.size() > 1) {
            pendingPiece_ = token.chopped(1);
            continue;
        }
        add(token);
    }
}

void ShownWords::add(const QString& token)
{
    const QString comparable = comparableWord(token);
    if (comparable.size() < kMinAskedLength || !lettersOnly(comparable) ||
        isFunctionWord(comparable) || words_.contains(comparable))
        return;
    QString shown = token;
    while (!shown.isEmpty() && !shown.front().isLetter())
        shown.remove(0, 1);
    while (!shown.isEmpty() && !shown.back().isLetter())
        shown.chop(1);
    words_.insert(comparable, shown.toLower());
}

std::optional<ComprehensionCheck> buildCheck(const ShownWords& shown, const LineSource& text,
                                             const WordLists& lists, QRandomGenerator& rng)
{
    constexpr int kAsked = ComprehensionCheck::kAsked;
    QStringList pool = shown.words().keys();
    if (pool.size() < kAsked)
        return std::nullopt;
    std::sort(pool.begin(), pool.end()); // the hash's order is not the seed's
    QStringList longer;
    std::copy_if(pool.cbegin(), pool.cend(), std::back_inserter(longer),
                 [](const QString& w) { return w.size() >= kPreferredLength; });
    if (longer.size() >= kSeenCandidates)
        pool = longer;
    std::shuffle(pool.begin(), pool.end(), rng);
    const QStringList seenCandidates = pool.mid(0, kSeenCandidates);

    const WordList& list = lists.of(dominantScript(seenCandidates));
    if (list.isEmpty())
        return std::nullopt;

    // Distractor candidates for each seen candidate: same length (then ±1, ±2), the same
    // ending first.
    QList<QStringList> offered;
    Lookup lookedFor;
    for (const QString& word : seenCandidates)
        lookedFor.insert(word);
    for (int round = 0; round < kRounds; ++round) {
        offered.clear();
        for (const QString& seen : seenCandidates) {
            QStringList mine;
            for (const int delta : {0, 1, -1, 2, -2}) {
                const QStringList& same = list.ofLength(int(seen.size()) + delta);
                if (same.isEmpty())
                    continue;
                const int tries = std::min<int>(int(same.size()), 300 * (round + 1));
                for (int t = 0; t < tries && mine.size() < kCandidatesPerWord; ++t) {
                    const QString& word = same.at(rng.bounded(int(same.size())));
                    const QString comparable = comparableWord(word);
                    // Past the first half of the tries any word of the length will do.
                    if (ending(comparable) != ending(seen) && t < tries / 2)
                        continue;
                    if (shown.words().contains(comparable) || mine.contains(word))
                        continue;
                    mine << word;
                }
                if (mine.size() >= kCandidatesPerWord)
                    break;
            }
            offered << mine;
        }
        for (const QStringList& mine : std::as_const(offered))
            for (const QString& word : mine)
                lookedFor.insert(comparableWord(word));

        // One pass over the whole text: which of the looked-for words it has.
        QSet<QString> inText;
        const int lines = text.lineCount();
        for (int i = 0; i < lines; ++i)
            forEachLetterRun(text.line(i), lookedFor, [&](const QString& word) {
                if (lookedFor.words.contains(word))
                    inText.insert(word);
            });

        QStringList seen;
        for (const QString& word : seenCandidates)
            if (inText.contains(word) && seen.size() < kAsked)
                seen << word;
        if (seen.size() < kAsked)
            return std::nullopt; // what was shown is no longer the text

        QStringList distractors;
        QSet<QString> used;
        auto take = [&](const QString& word) {
            const QString comparable = comparableWord(word);
            if (inText.contains(comparable) || used.contains(comparable) ||
                distractors.size() >= kAsked)
                return false;
            used.insert(comparable);
            distractors << word;
            return true;
        };
        // One for each seen word asked, of its own length and ending where possible.
        for (const QString& word : std::as_const(seen)) {
            const QStringList& mine = offered.at(seenCandidates.indexOf(word));
            for (const QString& candidate : mine)
                if (take(candidate))
                    break;
        }
        for (const QStringList& mine : std::as_const(offered))
            for (const QString& candidate : mine)
                take(candidate);
        if (distractors.size() < kAsked)
            continue;

        ComprehensionCheck check;
        for (const QString& word : std::as_const(seen))
            check.items << CheckItem{shown.words().value(word), true};
        for (const QString& word : std::as_const(distractors))
            check.items << CheckItem{word, false};
        std::shuffle(check.items.begin(), check.items.end(), rng);
        return check;
    }
    return std::nullopt;
}

int AutoPace::afterCheck(int score, int delay)
{
    if (score >= kRaiseFrom) {
        if (++streak_ < 2)
            return delay;
        streak_ = 0;
        return std::clamp(delay - delayStep(delay), kMinDelay, kMaxDelay);
    }
    streak_ = 0;
    if (score < kLowerBelow)
        return std::clamp(delay + delayStep(delay), kMinDelay, kMaxDelay);
    return delay;
}

} // namespace zl
