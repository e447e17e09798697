// KeptRuns: the runs a trainer has kept in its journal file, read back from the file once its
// writes are done, as the next start of the program would read them.
#pragma once

#include "controller/TrainingController.h"
#include "journal/Journal.h"
#include "journal/JournalRun.h"

#include <QList>

namespace zl::test {

// None when the journal file was never made.
inline QList<JournalRun> keptRuns(TrainingController& training)
{
    training.finishWrites();
    Journal journal;
    if (!journal.open(training.journalPath(), JournalOpenMode::ReadOnly).isOpen())
        return {};
    return journal.runs();
}

} // namespace zl::test
