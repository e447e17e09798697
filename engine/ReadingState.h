// ReadingState: the shared state of the word stream and the chunker.
#pragma once

#include "engine/TextBuffer.h"

namespace zl {

struct ReadingState {
    TextBuffer ReadBuffer;   // words fetched and not yet shown
    int CurLine = 0;         // next line to fetch, from 0
    bool StreamDone = false; // the pass over the text has ended; no more lines are fetched
    bool EndOfText = false;  // no chunk could be made
    int PauseTicks = 0;      // reading ticks still to be skipped
    bool SentenceEnded =
        false;         // the last chunk ended a sentence: no capital pause for the next word
    int WordCount = 0; // words shown since the speed counters were reset
    int CharCount = 0; // characters of those words
    int MaxFit = 50;   // characters that fit on a display line
};

} // namespace zl
