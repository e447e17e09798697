// ReadingEngine: turns numbered lines into a stream of words and the words into chunks.
#pragma once

#include "engine/ReadingState.h"

#include <QString>

#include <functional>

namespace zl {

class LineSource;
class ReadingOptions;

// Characters that end a chunk and earn a pause: ! " ' ) , . : ; ?
bool isPauseSign(QChar c);
// A-Z and the Cyrillic capitals А-Я; Ё is not one of them.
bool isCapital(QChar c);

// The word stream and the chunker. Both the line source and the options must outlive the
// engine; the options are read afresh at every use. No call does work that grows with the
// length of the text, apart from fetching the lines it needs.
class ReadingEngine {
public:
    ReadingEngine(const LineSource& lines, const ReadingOptions& options);

    ReadingState& state() { return state_; }
    const ReadingState& state() const { return state_; }

    // Receives the share of lines fetched, in percent, after every fetched line.
    void setProgressHandler(std::function<void(int)> handler);

    // Tops ReadBuffer up with whole lines from CurLine on, to at least 400 characters.
    void RefillBuffer();
    // The next word, trimmed; a word longer than MaxFit comes in pieces. Empty when the
    // stream holds nothing more.
    QString NextWord();
    // The next chunk: one word, or several joined by single spaces while they fit. Empty, with
    // EndOfText set, when the text is used up.
    QString NextChunk();

private:
    QString takeWord();
    void applySignPause(QChar sign);

    const LineSource& lines_;
    const ReadingOptions& options_;
    ReadingState state_;
    std::function<void(int)> progress_;
};

} // namespace zl
