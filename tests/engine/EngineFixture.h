// EngineFixture: a reading engine over a list of lines, with options as plain fields.
#pragma once

#include "FakeLineSource.h"
#include "FakeReadingOptions.h"
#include "engine/ReadingEngine.h"

#include <QStringList>

namespace zl {

class EngineFixture {
public:
    explicit EngineFixture(const QStringList& text = {}) : lines(text) {}
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    ReadingState& state() { return engine.state(); }

    // Starts with `text` already buffered and no lines left to fetch.
    void setBuffer(const QString& text)
    {
        state().ReadBuffer.setText(text);
        state().StreamDone = true;
    }

    // Words until the stream runs dry, at most `limit` of them.
    QStringList words(int limit = 10'000'000)
    {
        QStringList result;
        while (result.size() < limit) {
            QString word = engine.NextWord();
            if (word.isEmpty())
                break;
            result.append(word);
        }
        return result;
    }

    // Chunks until the end of the text, at most `limit` of them.
    QStringList chunks(int limit = 10'000'000)
    {
        QStringList result;
        while (result.size() < limit) {
            QString chunk = engine.NextChunk();
            if (chunk.isEmpty())
                break;
            result.append(chunk);
        }
        return result;
    }

    FakeLineSource lines;
    FakeReadingOptions options;
    ReadingEngine engine{lines, options};
};

} // namespace zl
