// TForm1: the text sources: loading files and the clipboard, saving and clearing the editor.
#include "engine/ReadingEngine.h"
#include "formats/TextFileLoader.h"
#include "ui/Dialogs.h"
#include "ui/EditorPanel.h"
#include "ui/FileLoadJob.h"
#include "ui/TForm1.h"
#include "ui/TextSources.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>
#include <optional>

namespace zl {

const QString TForm1::ConvertFailedMessage = QStringLiteral(
    "Не удалось открыть файл. Возможно на компьютере не установлен LibreOffice. Попробуйте "
    "работать с файлами *.txt");
const QString TForm1::SaveFailedMessage =
    QStringLiteral("Не удалось сохранить редактор! Возможно диск защищен от записи.");

void TForm1::ReplaceTabs()
{
    TextFileLoader::replaceTabs(*RichEdit1->document());
}

QString TForm1::PrepareTextFolder() const
{
    return TextSources::dialogFolder(TextDir, OpenDir);
}

void TForm1::MnLoadFromFileClick()
{
    if (isLoading())
        return;
    // Start with an empty editor asks for a file; the run starts once it has loaded.
    startAfterLoad_ = sender() == ActLoadFromFile;
    ActBtStop->trigger();
    ClearDisplayLines();
    LoadChosenFile(services_.dialogs->openFile(this, PrepareTextFolder(), OpenFilter), true);
}

void TForm1::OpenFile(const QString& path)
{
    if (isLoading()) {
        queuedOpen_ = path;
        return;
    }
    startAfterLoad_ = false;
    ActBtStop->trigger();
    ClearDisplayLines();
    LoadChosenFile(path, false);
}

void TForm1::LoadChosenFile(std::optional<QString> chosen, bool fromDialog)
{
    if (chosen) {
        if (const std::optional<QString> question = TextSources::largeFileQuestion(*chosen);
            question && !services_.dialogs->ask(this, *question))
            chosen.reset();
    }
    if (!chosen) {
        WaitCursor wait;
        ReplaceTabs();
        return;
    }
    ActGoToStart->trigger();
    if (fromDialog)
        TextDir = QFileInfo(*chosen).absolutePath();
    // The file is read into a document of its own, off the GUI thread unless it is small; the
    // editor keeps its text until the new one is complete. A load that takes longer than a
    // moment shows its progress in a modal window with a cancel button.
    loadJob_ = std::make_unique<FileLoadJob>(
        TextSources::loadRequest(*chosen, services_.converter, MnDelMin->isChecked()),
        *RichEdit1->document(), this, BookProgressDelayMs);
    loadJob_->holdBack(loadBlockedActions());
    if (FileLoadJob::fitsInPlace(*chosen)) {
        startAfterLoad_ = false; // Start goes on by itself after a load in place
        loadJob_->runHere();
        finishLoad();
    } else {
        connect(loadJob_.get(), &FileLoadJob::finished, this, &TForm1::finishLoad);
        loadJob_->start();
    }
}

QList<QAction*> TForm1::loadBlockedActions() const
{
    return {MnLoadFromFile, N16, ActLoadFromFile, MnLoadFromBuffer, N19,
            MnClearEdit,    N59, ActBtStart,      ActBtStartFull,   PumStart};
}

void TForm1::finishLoad()
{
    FileLoadJob::Result result = loadJob_->takeResult();
    // Deleted from the event loop: this may run inside the job's own signal.
    loadJob_.release()->deleteLater();
    const bool loaded = result.document != nullptr;
    if (loaded) {
        Engine->state().ReadBuffer.clear();
        // The new text pushes the caret to its end; the position stays at the start.
        TrackSelection = false;
        editorPanel->replaceDocument(std::move(result.document));
        TrackSelection = true;
        moveCaretUntracked(0);
    } else {
        if (!result.cancelled)
            services_.dialogs->message(this,
                                       result.viaConverter ? ConvertFailedMessage : result.error);
        WaitCursor wait;
        ReplaceTabs();
    }
    const bool start = loaded && std::exchange(startAfterLoad_, false);
    Q_EMIT loadFinished();
    if (std::optional<QString> queued = std::exchange(queuedOpen_, std::nullopt))
        OpenFile(*queued);
    else if (start && !editorIsBlank() && !running())
        BtStartClick();
}

void TForm1::MnLoadFromBufferClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
    RichEdit1->setPlainText(TextFileLoader::editorText(QGuiApplication::clipboard()->text()));
    ReplaceTabs();
    ActGoToStart->trigger();
    WaitCursor wait;
    RestyleEditor();
}

void TForm1::MnClearEditClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
    RichEdit1->clear();
    ActGoToStart->trigger();
}

QStringList TForm1::EditorLinesAsShown() const
{
    return TextSources::linesAsShown(*RichEdit1->document(), !RichEdit1->isHidden());
}

bool TForm1::SaveEditorLines(const QString& path) const
{
    return TextSources::saveLines(path, EditorLinesAsShown());
}

void TForm1::MnSaveEditClick()
{
    const QString folder = PrepareTextFolder();
    SuspendReading();
    if (const std::optional<QString> chosen =
            services_.dialogs->saveFile(this, folder, TextFilter)) {
        TextDir = QFileInfo(*chosen).absolutePath();
        if (!SaveEditorLines(*chosen))
            services_.dialogs->message(this, SaveFailedMessage);
    }
    ResumeReading();
}

void TForm1::UpdateFileMenu(QAction* fromBuffer, QAction* save, QAction* clear)
{
    fromBuffer->setEnabled(TextSources::clipboardOffersText(QGuiApplication::clipboard()->text()));
    const bool hasText = !editorIsBlank();
    save->setEnabled(hasText);
    clear->setEnabled(hasText);
}

void TForm1::N1Click()
{
    UpdateFileMenu(MnLoadFromBuffer, MnSaveEdit, MnClearEdit);
}

void TForm1::PumFileClick()
{
    UpdateFileMenu(N19, N58, N59);
}

} // namespace zl
