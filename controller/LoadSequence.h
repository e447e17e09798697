// LoadSequence: the order of the text loads, without widgets: one load at a time; a file opened
// during a load waits for its end (the last one opened wins); a recent text is read from its
// place once it is in; a run follows a load that asked for one, when it loaded.
#pragma once

#include <QString>

#include <optional>

namespace zl {

class LoadSequence {
public:
    // A load has begun and not yet ended.
    bool loading() const { return current_.has_value(); }

    // A file opened outside the open dialog (dropped, handed over, a recent text): true when it
    // may load now; during a load it waits for that load's end instead.
    bool open(const QString& path);
    // The same for a recent text, which is to be read from `percent` once it is in.
    bool openRecent(const QString& path, int percent);

    // The load of `path` begins; `startAfter`: a run is to follow it once it has loaded.
    void began(const QString& path, bool startAfter);

    // What follows the end of a load.
    struct Next {
        QString path;                   // the file that was read, absolute
        std::optional<int> percent;     // a recent text loaded: reading goes on there
        std::optional<QString> queued;  // a file opened meanwhile, to load now
        bool start = false;             // a run follows (unless a file is queued)
    };
    // The load has ended: `loaded`, or failed or cancelled.
    Next finished(bool loaded);

private:
    struct Load {
        QString path;
        bool startAfter;
    };
    struct Recent {
        QString path;
        int percent;
    };
    std::optional<Load> current_;
    std::optional<QString> queued_;
    std::optional<Recent> recent_;
};

} // namespace zl
