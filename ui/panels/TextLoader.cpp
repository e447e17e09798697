// TextLoader: one file load at a time for the editor, from the question to its end.
#include "ui/panels/TextLoader.h"

#include "ui/panels/TextSources.h"
#include "ui/widgets/Dialogs.h"

#include <QTextDocument>

#include <utility>

namespace zl {

QString TextLoader::convertFailedMessage()
{
    return tr("Не удалось открыть файл. Возможно на компьютере не установлен LibreOffice. "
              "Попробуйте работать с файлами *.txt");
}

TextLoader::TextLoader(Dialogs& dialogs, DocumentConverter* converter, QWidget& window)
    : dialogs_(dialogs), converter_(converter), window_(window)
{
}

TextLoader::~TextLoader() = default;

bool TextLoader::confirm(const QString& path) const
{
    const std::optional<QString> question = TextSources::largeFileQuestion(path);
    return !question || dialogs_.ask(&window_, *question);
}

void TextLoader::load(const QString& path, const QTextDocument& like, const Options& options)
{
    // The file is read into a document of its own, off the GUI thread unless it is small; the
    // editor keeps its text until the new one is complete. A load that takes longer than a
    // moment shows its progress in a modal window with a cancel button.
    job_ = std::make_unique<FileLoadJob>(
        TextSources::loadRequest(path, converter_, options.removeHyphens), like, &window_,
        options.progressDelayMs);
    job_->holdBack(options.heldBack);
    if (FileLoadJob::fitsInPlace(path)) {
        job_->runHere();
        end();
    } else {
        connect(job_.get(), &FileLoadJob::finished, this, &TextLoader::end);
        job_->start();
    }
}

void TextLoader::end()
{
    FileLoadJob::Result result = job_->takeResult();
    // Deleted from the event loop: this may run inside the job's own signal.
    job_.release()->deleteLater();
    document_ = std::move(result.document);
    if (!document_) {
        if (!result.cancelled)
            dialogs_.message(&window_, result.viaConverter ? convertFailedMessage() : result.error);
    }
    Q_EMIT finished();
}

} // namespace zl
