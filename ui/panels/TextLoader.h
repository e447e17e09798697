// TextLoader: the load of a text file for the editor: the question before a very large file,
// the load in place or on a worker thread, the message when it fails. The order of the loads
// is the program controller's (LoadSequence).
#pragma once

#include "ui/panels/FileLoadJob.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QTextDocument;
class QWidget;

namespace zl {

class Dialogs;
class DocumentConverter;

class TextLoader : public QObject {
    Q_OBJECT
public:
    // The message when a document the converter should open does not load.
    static QString convertFailedMessage();

    struct Options {
        bool removeHyphens = false;
        // Disabled until a load on a worker thread ends.
        QList<QAction*> heldBack;
        // A load still running after this long shows its progress.
        qint64 progressDelayMs = 0;
    };

    // `window` parents the question, the progress window and the messages; it and the
    // dialogs must outlive the loader.
    TextLoader(Dialogs& dialogs, DocumentConverter* converter, QWidget& window);
    ~TextLoader() override;

    bool isLoading() const { return job_ != nullptr; }
    // Asks before loading a file larger than the size limit; true when the load may go on.
    bool confirm(const QString& path) const;
    // Loads `path` into a new document that takes the defaults of `like`. A small text loads
    // in place and finished() comes before this returns; a larger one loads on a worker
    // thread.
    void load(const QString& path, const QTextDocument& like, const Options& options);
    // The loaded text once finished() has come; null when the load failed (the user has been
    // told why) or was cancelled.
    std::unique_ptr<QTextDocument> takeDocument() { return std::move(document_); }

Q_SIGNALS:
    // A load has ended: loaded, failed or cancelled.
    void finished();

private:
    void end();

    Dialogs& dialogs_;
    DocumentConverter* converter_;
    QWidget& window_;
    std::unique_ptr<FileLoadJob> job_; // the load under way
    std::unique_ptr<QTextDocument> document_;
};

} // namespace zl
