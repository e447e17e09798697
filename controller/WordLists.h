// WordLists: the common words of a language that a comprehension check offers as words not in
// the text, read from the word lists that Debian packages ship.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace zl {

enum class WordScript { Cyrillic, Latin };

// The script most letters of `words` are written in.
WordScript dominantScript(const QStringList& words);

// A word as checks compare words: lower case, ё as е, without the marks around it; empty when
// what is left is not a word of letters (and inner hyphens) alone.
QString comparableWord(QStringView word);

// True for prepositions, conjunctions, particles and pronouns, which a check never asks.
bool isFunctionWord(const QString& comparable);

// The words of one language, by length.
class WordList {
public:
    // Words of 3..kMaxLength letters of `script` in lower case, one per line, as the packages
    // write them ("word/FLAGS" for a hunspell dictionary, whose first line is a count).
    static WordList parse(const QByteArray& content, WordScript script);
    // The list for `script` from the first readable file of `paths`; empty when none is.
    static WordList read(const QStringList& paths, WordScript script);
    // The files of Debian's packages: hunspell-ru, wamerican-small (or the system's words).
    static QStringList systemPaths(WordScript script);

    static constexpr int kMaxLength = 16;

    bool isEmpty() const { return count_ == 0; }
    int count() const { return count_; }
    // The words of `length` letters.
    const QStringList& ofLength(int length) const;

private:
    QHash<int, QStringList> byLength_;
    int count_ = 0;
};

// The system's lists, read once on first use; either may be empty.
struct WordLists {
    WordList cyrillic;
    WordList latin;

    const WordList& of(WordScript script) const
    {
        return script == WordScript::Cyrillic ? cyrillic : latin;
    }
    static std::shared_ptr<const WordLists> system();
};

} // namespace zl
