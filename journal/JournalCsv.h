// JournalCsv: the journal's runs (and its Schulte rounds) as CSV (UTF-8, a header row, one run
// per line), written through the checked save, with or without a window.
#pragma once

#include "journal/JournalRun.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zl {

// The header row and one line per run, in the order given; lines end in CR LF.
QByteArray journalCsv(const QList<JournalRun>& runs);

// Writes the runs to `csvPath`, oldest first; a failed write leaves no part of a file behind.
// False, with a Russian reason in `error`, on failure.
bool saveJournalCsv(const QList<JournalRun>& runs, const QString& csvPath, QString* error);

// The Schulte rounds: the header row and one line per round, in the order given.
QByteArray schulteCsv(const QList<SchulteRound>& rounds);
// Writes the rounds to `csvPath`, oldest first, as saveJournalCsv() writes runs.
bool saveSchulteCsv(const QList<SchulteRound>& rounds, const QString& csvPath, QString* error);

// The command-line export: reads the journal at `journalPath` without changing it and writes
// all its runs. A journal that does not exist yet gives a file with the header alone.
bool exportJournalCsv(const QString& journalPath, const QString& csvPath, QString* error);

} // namespace zl
