// ScriptedDialogs: dialogs answered from queues the test fills; unexpected dialogs fail the test.
#include "support/ScriptedDialogs.h"

#include <QTest>

namespace zl::test {

namespace {

// Plays the user's part in the program's dialogs, taking answers from queues a test has filled. An
// override first records its arguments, then runs whileOpen through opened(), and only then takes
// its answer, so the callback sees the recorded arguments and can still queue a reply for the
// dialog it runs in. An empty queue fails the test and gives a cancel, or false for a question;
// message() needs no answer.
template <typename T> std::optional<T> next(QQueue<std::optional<T>>& queue, const char* what)
{
    if (queue.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1 dialog").arg(QLatin1String(what))),
                     __FILE__, __LINE__);
        // qFail marks the test failed but by default does not leave this function, so the caller
        // still needs a value; it sees a cancel.
        return std::nullopt;
    }
    return queue.dequeue();
}

} // namespace

void ScriptedDialogs::opened()
{
    if (whileOpen)
        whileOpen();
}

std::optional<QString> ScriptedDialogs::openFile(QWidget*, const QString& dir,
                                                 const QString& filter)
{
    openDirs << dir;
    filters << filter;
    opened();
    return next(openAnswers, "open-file");
}

std::optional<QString> ScriptedDialogs::saveFile(QWidget*, const QString& dir,
                                                 const QString& filter)
{
    saveDirs << dir;
    filters << filter;
    opened();
    return next(saveAnswers, "save-file");
}

std::optional<FontChoice> ScriptedDialogs::chooseFont(QWidget*, const FontChoice& initial)
{
    fontsOffered << initial;
    opened();
    return next(fontAnswers, "font");
}

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget*, const QColor& initial)
{
    colorsOffered << initial;
    opened();
    return next(colorAnswers, "colour");
}

void ScriptedDialogs::message(QWidget*, const QString& text)
{
    messages << text;
    opened();
}

bool ScriptedDialogs::ask(QWidget*, const QString& text)
{
    questions << text;
    opened();
    if (askAnswers.isEmpty()) {
        QTest::qFail("unexpected question", __FILE__, __LINE__);
        return false;
    }
    return askAnswers.dequeue();
}

} // namespace zl::test
