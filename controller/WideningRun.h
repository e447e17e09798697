// WideningRun: a reading run whose chunk-length cap grows by a step every few chunks from a start
// value to a limit, then ends; the rule and its run over the reading session, without widgets.
#pragma once

#include "journal/JournalRun.h"

#include <QObject>

#include <functional>

namespace zl {

class ReadingSession;

// The lengths are the "Длина" spinner's characters.
struct WideningPlan {
    static constexpr int kMinLength = 1;
    static constexpr int kMaxLength = 50;
    static constexpr int kMaxEvery = 1000;

    int start = 5;  // the first cap
    int step = 1;   // added each time
    int every = 20; // chunks shown at each cap
    int limit = 20; // the last cap

    // 1 ≤ start < limit ≤ 50, 1 ≤ step, 1 ≤ every ≤ 1000.
    bool valid() const;
    // How many times the cap grows from the start to the limit (the last step may be short).
    int steps() const;
    // The cap once `chunks` chunks have been shown.
    int lengthAfter(int chunks) const;
    // Chunks a whole run shows: every cap, the limit's included, for `every` chunks.
    int totalChunks() const { return (steps() + 1) * every; }

    bool operator==(const WideningPlan&) const = default;
};

class WideningRun : public QObject {
    Q_OBJECT
public:
    // The session must outlive the run.
    explicit WideningRun(ReadingSession& session, QObject* parent = nullptr);

    // How the run is stopped at its end; the session's stop() by default.
    void setStop(std::function<void()> stop) { stop_ = std::move(stop); }

    // Takes over the session's next run (the caller starts it): `lengthChanged` asks for the
    // plan's start now; `userLength` is the cap to give back when the run ends.
    void begin(const WideningPlan& plan, int userLength);
    bool active() const { return active_; }
    const WideningPlan& plan() const { return plan_; }
    // The cap now in use.
    int length() const { return length_; }
    int userLength() const { return userLength_; }

    // A run ended while this was active becomes a widening run: the start and the final cap.
    void markRun(JournalRun& run) const;
    // Ends the widening without waiting for the session (the program closes): the user's cap
    // is asked back. Nothing when not active.
    void finish();

Q_SIGNALS:
    // The cap to use and to show from now on.
    void lengthChanged(int length);
    // The run is over: the user's own cap is back in place.
    void finished();

private:
    void chunksShown();

    ReadingSession& session_;
    std::function<void()> stop_;
    WideningPlan plan_;
    bool active_ = false;
    bool stopping_ = false;
    int length_ = 0;
    int userLength_ = 0;
};

} // namespace zl
