// JournalRun: the speed of a run, the accidental-start rule and the text fingerprint.
#include "journal/JournalRun.h"

#include <QByteArrayView>
#include <QCryptographicHash>

namespace zl {

// Derives figures from a run's stored counters: speeds, effective speeds and the rate of steps
// back, along with the accidental-start test and the text fingerprint. Effective speed has no
// formula of its own: effectiveRuns() puts the score into speedPercent, and speedIn() applies it.
SpeedFigures JournalRun::speed() const
{
    return speedFigures(wordsShown, charsShown, TimeToSeconds(activeMs));
}

int JournalRun::speedIn(SpeedUnit unit) const
{
    const SpeedFigures figures = speed();
    const int full = unit == SpeedUnit::Chars ? figures.charsPerMinute : figures.wordsPerMinute;
    // Multiplied in 64 bits to avoid overflow, then rounded down: 333 at 80 percent gives 26640 /
    // 100 = 266.
    return int(qint64(full) * speedPercent / 100);
}

std::optional<int> JournalRun::effectiveSpeedIn(SpeedUnit unit) const
{
    const QList<JournalRun> scaled = effectiveRuns({*this});
    if (scaled.isEmpty())
        return std::nullopt;
    return scaled.front().speedIn(unit);
}

std::optional<double> JournalRun::stepsBackPerThousandWords() const
{
    if (!stepsBack)
        return std::nullopt;
    // 3 steps over 1500 words give 2.0; with no words shown the rate is 0.0, not a division by
    // zero.
    return wordsShown > 0 ? *stepsBack * 1000.0 / wordsShown : 0.0;
}

QList<JournalRun> effectiveRuns(const QList<JournalRun>& runs)
{
    QList<JournalRun> checked;
    for (const JournalRun& run : runs) {
        if (!run.comprehension)
            continue;
        JournalRun scaled = run;
        scaled.speedPercent = *run.comprehension;
        checked << scaled;
    }
    return checked;
}

bool isAccidentalStart(int chunksShown, qint64 activeMs)
{
    // Both limits are inclusive: 10 chunks in exactly 10000 ms count as a run.
    return chunksShown < kMinRunChunks || activeMs < kMinRunActiveMs;
}

QString textFingerprint(QStringView text)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(text.utf16()),
                               text.size() * qsizetype(sizeof(char16_t)));
    // 16 of the 32 hash bytes give 32 hex digits.
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).left(16).toHex());
}

} // namespace zl
