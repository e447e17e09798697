// TrainingController: the trainer's rules over the reading session.
#include "controller/TrainingController.h"

#include "controller/WideningRun.h"
#include "engine/ReadingOptions.h"
#include "journal/Journal.h"
#include "journal/JournalRecorder.h"
#include "session/ReadingSession.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QThreadPool>

namespace zl {

namespace {

// Kept beside "ZLData", which stays as it is.
constexpr auto kTextPathKey = "text/path";
constexpr auto kCheckKey = "check/enabled";
constexpr auto kAutoPaceKey = "check/autoPace";
constexpr auto kStreakKey = "check/streak";
// A pasted text is named by this many of its first words, at most kTitleChars characters.
constexpr int kTitleWords = 6;
constexpr int kTitleChars = 60;

} // namespace

// Qt calls slots in the order they were connected, so this object's runEnded() runs before the
// finish() of a WideningRun made later, and markRun() still finds the widening active.
TrainingController::TrainingController(ReadingSession& session, const QString& stateFolder,
                                       QObject* parent)
    : QObject(parent), session_(session), stateFolder_(stateFolder)
{
    const QSettings trainer(settingsPath(), QSettings::IniFormat);
    textPath_ = trainer.value(QLatin1String(kTextPathKey)).toString();
    checkEnabled_ = trainer.value(QLatin1String(kCheckKey), false).toBool();
    autoPaceEnabled_ = trainer.value(QLatin1String(kAutoPaceKey), false).toBool();
    // The streak saved by answerCheck() carries on from the last session; with no saved value it
    // starts at 0.
    pace_ = AutoPace(trainer.value(QLatin1String(kStreakKey), 0).toInt());
    connect(&session_, &ReadingSession::runEnded, this, &TrainingController::runEnded);
    // The pool task captures nothing, so it does not depend on this object's life. Its result
    // stays inside WordLists::system(), where runEnded() picks it up, waiting on the lock if the
    // read is still going.
    connect(&session_, &ReadingSession::runningChanged, this, [this](bool running) {
        if (!running)
            return;
        // Cleared when a run starts, not when it ends, because runEnded() still builds the check
        // from these words.
        shown_.clear();
        // The lists take a few hundred milliseconds to read: read while the run goes.
        if (checkEnabled_ && !wordLists_)
            QThreadPool::globalInstance()->start([] { WordLists::system(); });
    });
    // Words are gathered even while checks are off, so a check switched on in the middle of a run
    // covers that run from its start.
    connect(&session_, &ReadingSession::chunksReady, this, [this](const QStringList& chunks) {
        for (const QString& chunk : chunks)
            shown_.addChunk(chunk);
    });
}

// Defined here because the header only forward-declares Journal and JournalRecorder, and
// unique_ptr needs the complete types to delete them.
TrainingController::~TrainingController() = default;

void TrainingController::setRunSettings(std::function<RunSettings()> settings)
{
    runSettings_ = std::move(settings);
}

void TrainingController::setTextIdentity(std::function<TextIdentity()> identity)
{
    textIdentity_ = std::move(identity);
}

QString TrainingController::settingsPath() const
{
    return trainerSettingsPath(stateFolder_);
}

QString TrainingController::journalPath() const
{
    return QDir(stateFolder_).filePath(QLatin1String(kJournalFileName));
}

// The signals are connected before any caller gets the recorder, so no result of a first request
// is missed. A recentTextsChanged also fills the cache behind recentTexts(), which then need not
// read the journal.
JournalRecorder& TrainingController::recorder()
{
    if (!recorder_) {
        recorder_ = std::make_unique<JournalRecorder>(journalPath());
        connect(recorder_.get(), &JournalRecorder::recorded, this,
                &TrainingController::runRecorded);
        connect(recorder_.get(), &JournalRecorder::failed, this,
                &TrainingController::recordFailed);
        connect(recorder_.get(), &JournalRecorder::recentTextsChanged, this,
                [this](const QList<RecentText>& texts) {
                    recent_ = texts;
                    recentRead_ = true;
                });
    }
    return *recorder_;
}

// Blocks until the recorder's pending work is done on the first call; later calls only look at the
// connection already made.
Journal* TrainingController::reader()
{
    if (reader_)
        return reader_->isOpen() ? reader_.get() : nullptr;
    recorder().waitForPending(); // the recorder's opening sets a damaged file aside first
    // Created before the checks below, so a failure is remembered: the next call finds a journal
    // that is not open and returns null without another attempt.
    reader_ = std::make_unique<Journal>();
    if (!recorder().openResult().isOpen())
        return nullptr;
    return reader_->open(journalPath(), JournalOpenMode::Attach).isOpen() ? reader_.get()
                                                                          : nullptr;
}

// The first call waits for the recorder, since the opening result is known only then. The flag is
// set whether or not there is a message, so later calls return an empty string at once.
QString TrainingController::takeNotice()
{
    if (noticeTaken_)
        return {};
    recorder().waitForPending();
    noticeTaken_ = true;
    return recorder().openResult().message;
}

QString TrainingController::titleOf(const TextIdentity& text)
{
    if (!text.path.isEmpty())
        return QFileInfo(text.path).fileName();
    QStringList words;
    int length = 0;
    const QStringList all = text.firstWords.simplified().split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : all) {
        // The length so far includes one space after each word, so the limit holds for the joined
        // title. Words of 30 and 29 characters give 31 + 29 = 60 and both fit; one character more
        // and the second is left out.
        if (words.size() == kTitleWords || length + word.size() > kTitleChars)
            break;
        words << word;
        length += int(word.size()) + 1;
    }
    // Reached when the very first word is longer than the limit: it is cut, so that the run does
    // not go without a title.
    if (words.isEmpty() && !all.isEmpty())
        words << all.first().left(kTitleChars);
    return words.join(u' ');
}

// The options are tested in order of precedence: smart wins over long, and long over short, when
// several are set.
PauseMode TrainingController::pauseModeOf(const ReadingOptions& options)
{
    if (!options.reactOnSigns())
        return PauseMode::None;
    if (options.smartPause())
        return PauseMode::Smart;
    if (options.longPause())
        return PauseMode::Long;
    return options.shortPause() ? PauseMode::Short : PauseMode::None;
}

// Works only from its arguments. The score, the paced delay and the widening fields are filled in
// later by answerCheck() and WideningRun::markRun().
std::optional<JournalRun> TrainingController::journalRun(const RunFacts& facts,
                                                         const RunSettings& settings,
                                                         const TextIdentity& text,
                                                         const QDateTime& endedAt)
{
    if (isAccidentalStart(facts.chunks, facts.activeMs))
        return std::nullopt;
    JournalRun run;
    run.endedAt = endedAt;
    run.kind = RunKind::Reading;
    run.title = titleOf(text);
    run.fingerprint = text.fingerprint;
    run.percentStart = facts.percentStart;
    run.percentEnd = facts.percentEnd;
    run.charsShown = facts.chars;
    run.wordsShown = facts.words;
    run.activeMs = facts.activeMs;
    run.delayMs = settings.delayMs;
    run.lines = settings.lines;
    run.chunkLength = settings.chunkLength;
    run.pauseMode = settings.pauseMode;
    run.fullScreen = settings.fullScreen;
    run.stepsBack = facts.stepsBack;
    return run;
}

void TrainingController::runEnded(const RunFacts& facts)
{
    const TextIdentity text = textIdentity_ ? textIdentity_() : TextIdentity{};
    const RunSettings settings = runSettings_ ? runSettings_() : RunSettings{};
    std::optional<JournalRun> run = journalRun(facts, settings, text, now_());
    if (run && widening_)
        widening_->markRun(*run);
    // Noted for an accidental start too, since the place in the text does not depend on whether
    // the run is kept.
    notePosition(facts.percentEnd);
    // Must come before pending_ is assigned below, or the earlier run would be overwritten and
    // never reach the journal.
    if (pending_) // a run that ends while its predecessor's check is open
        skipCheck();
    if (checkEnabled_ && facts.words >= ComprehensionCheck::kMinWords) {
        if (!wordLists_)
            wordLists_ = WordLists::system();
        if (std::optional<ComprehensionCheck> check =
                buildCheck(shown_, session_.lines(), *wordLists_, random_)) {
            // An accidental start has no run to store, but may still get a check; the flag carries
            // that to answerCheck() and skipCheck(). The check is stored before the signal, so a
            // receiver may answer it at once.
            pending_ = PendingCheck{run.value_or(JournalRun{}), run.has_value(), *check};
            Q_EMIT checkReady(*check);
            return;
        }
        Q_EMIT notice(tr("Проверка понимания не составлена: нет списка слов языка текста "
                         "или в тексте слишком мало разных слов."));
    }
    // Without a check the run goes to the journal now; with one, it waits for the answer or the
    // skip.
    keep(run);
}

void TrainingController::keep(const std::optional<JournalRun>& run)
{
    if (run)
        recorder().record(*run);
}

void TrainingController::setCheckEnabled(bool on)
{
    checkEnabled_ = on;
    saveOption(kCheckKey, on);
}

void TrainingController::setAutoPaceEnabled(bool on)
{
    autoPaceEnabled_ = on;
    saveOption(kAutoPaceKey, on);
}

// Returns 0 when no check is waiting, the same value as a score of 0; checkPending() tells the two
// apart.
int TrainingController::answerCheck(const QList<bool>& marked)
{
    if (!pending_)
        return 0;
    PendingCheck pending = std::move(*pending_);
    // Emptied before the signals below, so a receiver that calls back finds no check waiting and
    // cannot store the run twice.
    pending_.reset();
    const int score = pending.check.score(marked);
    pending.run.comprehension = score;
    if (autoPaceEnabled_) {
        // The delay is asked for again, as it may have changed while the check was open; the run's
        // own delay serves only when no callback is set.
        const int from = runSettings_ ? runSettings_().delayMs : pending.run.delayMs;
        const int to = pace_.afterCheck(score, from);
        saveTrainerValue(kStreakKey, pace_.streak());
        if (to != from) {
            pending.run.pacedDelayMs = to;
            Q_EMIT paceChanged(from, to);
            Q_EMIT notice(to < from ? tr("Автотемп: задержка короче, %1 → %2 мс").arg(from).arg(to)
                                    : tr("Автотемп: задержка длиннее, %1 → %2 мс").arg(from).arg(to));
        }
    }
    if (pending.kept)
        keep(pending.run);
    return score;
}

// The pace and its streak stay untouched, as there is no score to judge by.
void TrainingController::skipCheck()
{
    if (!pending_)
        return;
    const PendingCheck pending = std::move(*pending_);
    pending_.reset();
    if (pending.kept)
        keep(pending.run);
}

// An empty path also removes the stored one and adds no recent text.
void TrainingController::textLoaded(const QString& path)
{
    textPath_ = path;
    saveTextPath();
    if (!path.isEmpty())
        recorder().noteTextLoaded(path, QFileInfo(path).fileName());
}

void TrainingController::notePosition(int percent)
{
    if (!textPath_.isEmpty())
        recorder().noteReadingStopped(textPath_, percent);
}

QList<RecentText> TrainingController::recentTexts()
{
    if (!recentRead_) {
        if (Journal* journal = reader())
            recent_ = journal->recentTexts();
        // Set even when the journal could not be opened: the list then stays empty until the
        // recorder reports one.
        recentRead_ = true;
    }
    return recent_;
}

void TrainingController::closing()
{
    skipCheck();
    if (session_.running())
        runEnded(session_.runFacts());
    else
        notePosition(session_.percent());
    // Comes last, so that the writes requested above are waited for too.
    finishWrites();
}

void TrainingController::finishWrites()
{
    // Tests the pointer instead of calling recorder(), which would create a recorder only to wait
    // for it.
    if (recorder_)
        recorder_->waitForPending();
}

bool TrainingController::saveTrainerValue(const char* key, const QVariant& value)
{
    QSettings trainer(settingsPath(), QSettings::IniFormat);
    trainer.setValue(QLatin1String(key), value);
    // QSettings otherwise writes later, and status() would not yet show a failed write.
    trainer.sync();
    return trainer.status() == QSettings::NoError;
}

void TrainingController::saveOption(const char* key, bool on)
{
    if (!saveTrainerValue(key, on))
        Q_EMIT notice(tr("Настройка действует, но не сохранена: файл «Trainer.ini» не удалось "
                         "записать."));
}

void TrainingController::saveTextPath()
{
    QSettings trainer(settingsPath(), QSettings::IniFormat);
    // The key is removed rather than stored empty; the constructor reads a missing key as an empty
    // path.
    if (textPath_.isEmpty())
        trainer.remove(QLatin1String(kTextPathKey));
    else
        trainer.setValue(QLatin1String(kTextPathKey), textPath_);
}

} // namespace zl
