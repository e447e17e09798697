// TForm1: the text sources: loading files and the clipboard, saving and clearing the editor.
#include "formats/TextFileLoader.h"
#include "ui/Dialogs.h"
#include "ui/EditorPanel.h"
#include "ui/TForm1.h"
#include "ui/TextLoader.h"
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

// Brings text into the editor from a file or the clipboard, and clears or saves it. Clipboard and
// clear commands finish at once, but a file load comes in two halves: requestLoad confirms the
// choice and hands it to the text loader, and finishLoad later puts the finished document into the
// editor. Reading is stopped and the display lines are cleared before the text is replaced. During
// a load the menu command does nothing, while OpenFile queues its path for finishLoad to open.
const QString TForm1::ConvertFailedMessage = TextLoader::convertFailedMessage();
const QString TForm1::SaveFailedMessage =
    QStringLiteral("Не удалось сохранить редактор! Возможно диск защищен от записи.");

void TForm1::ReplaceTabs()
{
    TextFileLoader::replaceTabs(*RichEdit1->document());
}

void TForm1::stopAndClear()
{
    ActBtStop->trigger();
    ClearDisplayLines();
}

void TForm1::MnLoadFromFileClick()
{
    if (isLoading())
        return;
    // Start with an empty editor asks for a file; the run starts once it has loaded.
    const bool start = sender() == ActLoadFromFile;
    stopAndClear();
    const QString folder = TextSources::dialogFolder(TextDir, OpenDir);
    // A cancelled dialog passes an empty optional, which requestLoad treats like a refused file.
    requestLoad(services_.dialogs->openFile(this, folder, OpenFilter), true, start);
}

void TForm1::OpenFile(const QString& path)
{
    if (isLoading()) {
        textLoader_->queue(path);
        return;
    }
    stopAndClear();
    requestLoad(path, false, false);
}

bool TForm1::isLoading() const
{
    return textLoader_->isLoading();
}

void TForm1::requestLoad(const std::optional<QString>& chosen, bool fromDialog, bool start)
{
    // Nothing chosen or not confirmed: the old text stays, and only its tabs are replaced.
    if (!chosen || !textLoader_->confirm(*chosen)) {
        WaitCursor wait;
        ReplaceTabs();
        return;
    }
    // Reset before loading, since finishLoad relies on the position already being at the start.
    ActGoToStart->trigger();
    if (fromDialog)
        TextDir = QFileInfo(*chosen).absolutePath();
    // Other loads and the starts wait for the end of this one.
    const QList<QAction*> heldBack{
        MnLoadFromFile, N16, ActLoadFromFile, MnLoadFromBuffer, N19,
        MnClearEdit,    N59, ActBtStart,      ActBtStartFull,   PumStart};
    // The hyphen option is read now, so changing the menu item during the load does not affect
    // this text. The start wish travels with the load and comes back through startAfterLoad.
    textLoader_->load(*chosen, *RichEdit1->document(),
                      {.removeHyphens = MnDelMin->isChecked(),
                       .heldBack = heldBack,
                       .progressDelayMs = BookProgressDelayMs,
                       .startAfter = start});
}

void TForm1::finishLoad()
{
    std::unique_ptr<QTextDocument> document = textLoader_->takeDocument();
    // Without a document the load brought no text, and the editor keeps what it had.
    if (document) {
        // The buffer was filled from the old text and must not be read on with the new one.
        Engine->state().ReadBuffer.clear();
        // The new text pushes the caret to its end; the position stays at the start.
        position_->untracked([&] { editorPanel->replaceDocument(std::move(document)); });
        position_->moveCaretUntracked(0);
    } else {
        WaitCursor wait;
        ReplaceTabs();
    }
    // Read before a queued file is opened, because that load brings a start wish of its own.
    const bool start = textLoader_->startAfterLoad();
    Q_EMIT loadFinished();
    // A queued file takes precedence over the start: OpenFile loads it with start set to false, so
    // a run wished for with the first file does not begin.
    if (std::optional<QString> queued = textLoader_->takeQueued())
        OpenFile(*queued);
    else if (start && !editorIsBlank() && !running())
        BtStartClick();
}

void TForm1::MnLoadFromBufferClick()
{
    stopAndClear();
    RichEdit1->setPlainText(TextFileLoader::editorText(QGuiApplication::clipboard()->text()));
    // Tabs are replaced before the position is reset and the text restyled, so both work on the
    // final text.
    ReplaceTabs();
    ActGoToStart->trigger();
    WaitCursor wait;
    RestyleEditor();
}

void TForm1::MnClearEditClick()
{
    stopAndClear();
    RichEdit1->clear();
    ActGoToStart->trigger();
}

QStringList TForm1::EditorLinesAsShown() const
{
    return TextSources::linesAsShown(*RichEdit1->document(), !RichEdit1->isHidden());
}

void TForm1::MnSaveEditClick()
{
    const QString folder = TextSources::dialogFolder(TextDir, OpenDir);
    SuspendReading();
    if (const std::optional<QString> chosen =
            services_.dialogs->saveFile(this, folder, TextFilter)) {
        // The folder is remembered before the write, and so also when saving fails.
        TextDir = QFileInfo(*chosen).absolutePath();
        if (!TextSources::saveLines(*chosen, EditorLinesAsShown()))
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

} // namespace zl
