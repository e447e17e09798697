// TrainingController: the trainer's rules over the reading session, without widgets. Every run
// that ends goes into the training journal with the settings and the text it ran with; the text
// a run reads is named by its file, kept between sessions; loaded files become recent texts.
#pragma once

#include "controller/ComprehensionCheck.h"
#include "journal/JournalRun.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <QRandomGenerator>

#include <functional>
#include <memory>

namespace zl {

class Journal;
class JournalRecorder;
class ReadingOptions;
class ReadingSession;
class WideningRun;
struct JournalOpenResult;
struct RunFacts;

// What the windows know of a run at its end.
struct RunSettings {
    int delayMs = 0;
    int lines = 1;
    int chunkLength = 0;
    PauseMode pauseMode = PauseMode::None;
    bool fullScreen = false;
};

// The text being read: its file (empty for a pasted or typed text), its first words and a
// fingerprint of its content.
struct TextIdentity {
    QString path;
    QString firstWords;
    QString fingerprint;
};

class TrainingController : public QObject {
    Q_OBJECT
public:
    // The journal is "Journal.sqlite" in `stateFolder`; it is opened when first needed, on
    // the recorder's thread. The session must outlive the controller.
    TrainingController(ReadingSession& session, const QString& stateFolder,
                       QObject* parent = nullptr);
    ~TrainingController() override;

    // Asked at the end of each run kept.
    void setRunSettings(std::function<RunSettings()> settings);
    void setTextIdentity(std::function<TextIdentity()> identity);
    // The date and time a run ends at; the system's by default.
    void setCalendar(std::function<QDateTime()> now) { now_ = std::move(now); }
    // A run that ends while `widening` is active is kept as a widening run; it must be made
    // after this controller, so that it still holds its lengths when the run is kept.
    void setWidening(const WideningRun* widening) { widening_ = widening; }

    QString journalPath() const;
    // "Trainer.ini", the trainer's own settings beside "ZLData".
    QString settingsPath() const;
    // The recorder, opened on first use.
    JournalRecorder& recorder();
    // A connection for reading on this thread, attached once the recorder has opened the file;
    // null when the journal cannot be opened.
    Journal* reader();
    // Said once, by the first caller: the journal was set aside or could not be opened.
    QString takeNotice();

    // The title a run of `text` is kept under: the file's name, or the first words.
    static QString titleOf(const TextIdentity& text);
    // The pause a run makes after punctuation under `options`; none while punctuation is not
    // heeded.
    static PauseMode pauseModeOf(const ReadingOptions& options);
    // The run as the journal keeps it; nothing for an accidental start.
    static std::optional<JournalRun> journalRun(const RunFacts& facts, const RunSettings& settings,
                                                const TextIdentity& text, const QDateTime& endedAt);

    // A file was loaded into the editor: it becomes the text's source and the first recent
    // text. An empty path: the text came from elsewhere (clipboard, cleared).
    void textLoaded(const QString& path);
    // The file of the text now in the editor, kept between sessions; empty when none.
    QString textPath() const { return textPath_; }
    // Where reading stands in the text, for the recent texts (at a run's end and at exit).
    void notePosition(int percent);
    // The recent texts, most recent first (read on first use).
    QList<RecentText> recentTexts();

    // The comprehension check after runs of at least ComprehensionCheck::kMinWords words, and
    // the automatic pace after each check; kept in "Trainer.ini".
    bool checkEnabled() const { return checkEnabled_; }
    void setCheckEnabled(bool on);
    bool autoPaceEnabled() const { return autoPaceEnabled_; }
    void setAutoPaceEnabled(bool on);
    // The word lists checks take the words not in the text from; the system's by default.
    void setWordLists(std::shared_ptr<const WordLists> lists) { wordLists_ = std::move(lists); }
    void setRandomSeed(quint32 seed) { random_.seed(seed); }
    // A check is waiting for its answer (checkReady was sent); its run is kept once answered.
    bool checkPending() const { return pending_.has_value(); }
    // The words marked as seen, parallel to the check's items: the score is kept with the run,
    // and the pace follows it. Returns the score.
    int answerCheck(const QList<bool>& marked);
    // The check is left unanswered: the run is kept without a score.
    void skipCheck();

    // The program ends: a run still going is kept as it stands, the reading place noted, and
    // the journal's writes finished.
    void closing();
    // Waits for the journal's pending writes (tests).
    void finishWrites();

Q_SIGNALS:
    // A run was kept, with its id; or could not be, with the reason.
    void runRecorded(const zl::JournalRun& run);
    void recordFailed(const QString& reason);
    // A run has ended and asks its check.
    void checkReady(const zl::ComprehensionCheck& check);
    // The automatic pace has set a new delay: the windows show and keep it.
    void paceChanged(int fromMs, int toMs);
    // Something to say in the status strip for a few seconds.
    void notice(const QString& text);

private:
    void runEnded(const RunFacts& facts);
    void keep(const std::optional<JournalRun>& run);
    void saveTextPath();
    // False when "Trainer.ini" could not be written.
    bool saveTrainerValue(const char* key, const QVariant& value);
    // An option the user chose; a failed write is told through notice().
    void saveOption(const char* key, bool on);

    ReadingSession& session_;
    QString stateFolder_;
    std::function<RunSettings()> runSettings_;
    std::function<TextIdentity()> textIdentity_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    const WideningRun* widening_ = nullptr;
    std::unique_ptr<JournalRecorder> recorder_;
    std::unique_ptr<Journal> reader_;
    bool noticeTaken_ = false;
    QString textPath_;
    QList<RecentText> recent_;
    bool recentRead_ = false;
    bool checkEnabled_ = false;
    bool autoPaceEnabled_ = false;
    AutoPace pace_;
    ShownWords shown_;
    std::shared_ptr<const WordLists> wordLists_;
    QRandomGenerator random_{QRandomGenerator::securelySeeded()};
    struct PendingCheck {
        JournalRun run;
        bool kept = false; // not an accidental start
        ComprehensionCheck check;
    };
    std::optional<PendingCheck> pending_;
};

} // namespace zl
