// JournalRun: the speed of a run, the accidental-start rule and the text fingerprint.
#include "journal/JournalRun.h"

#include <QByteArrayView>
#include <QCryptographicHash>

namespace zl {

SpeedFigures JournalRun::speed() const
{
    return speedFigures(wordsShown, charsShown, TimeToSeconds(activeMs));
}

int JournalRun::speedIn(SpeedUnit unit) const
{
    const SpeedFigures figures = speed();
    return unit == SpeedUnit::Chars ? figures.charsPerMinute : figures.wordsPerMinute;
}

bool isAccidentalStart(int chunksShown, qint64 activeMs)
{
    return chunksShown < kMinRunChunks || activeMs < kMinRunActiveMs;
}

QString textFingerprint(QStringView text)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(text.utf16()),
                               text.size() * qsizetype(sizeof(char16_t)));
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).left(16).toHex());
}

} // namespace zl
