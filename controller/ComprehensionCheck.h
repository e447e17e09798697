// ComprehensionCheck: the short check at the end of a run (words shown in the run mixed with
// common words that are not in the text), its score, and the automatic pace it sets.
#pragma once

#include "controller/WordLists.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QRandomGenerator;

namespace zl {

class LineSource;

struct CheckItem {
    QString word;       // as shown to the person, in lower case
    bool shown = false; // shown in the run; otherwise not in the text at all
    bool operator==(const CheckItem&) const = default;
};

struct ComprehensionCheck {
    static constexpr int kMinWords = 100; // a run shorter than this gets no check
    static constexpr int kAsked = 5;      // words of each kind

    QList<CheckItem> items; // in the order to ask them

    // Hits minus false alarms over kAsked, 0..100; `marked` runs parallel to items.
    int score(const QList<bool>& marked) const;
};

// The words a run showed: what the check asks from.
class ShownWords {
public:
    void clear();
    // A chunk as shown; a word cut at the line's end is joined with its rest.
    void addChunk(const QString& chunk);
    // Comparable form → the form to show.
    const QHash<QString, QString>& words() const { return words_; }

private:
    void add(const QString& token);

    QHash<QString, QString> words_;
    QString pendingPiece_;
};

// A check from the words of a run and the whole text: kAsked words taken from `shown`, kAsked
// common words of the text's language from `lists` of about the same length and ending that
// occur nowhere in `text`; nothing when there are not enough of either.
std::optional<ComprehensionCheck> buildCheck(const ShownWords& shown, const LineSource& text,
                                             const WordLists& lists, QRandomGenerator& rng);

// The delay after each check: two checks in a row at 80 % or more take one step of the delay
// spinner off, a check under 60 % adds one, within 50..9000 ms.
class AutoPace {
public:
    static constexpr int kRaiseFrom = 80;
    static constexpr int kLowerBelow = 60;
    static constexpr int kMinDelay = 50;
    static constexpr int kMaxDelay = 9000;

    explicit AutoPace(int streak = 0) : streak_(streak) {}
    // The delay to read at after a check scored `score` at `delay`.
    int afterCheck(int score, int delay);
    // Checks at kRaiseFrom or more in a row since the last change.
    int streak() const { return streak_; }

private:
    int streak_ = 0;
};

} // namespace zl
