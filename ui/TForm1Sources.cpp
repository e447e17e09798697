// TForm1: the text sources: loading files and the clipboard, saving and clearing the editor.
#include "engine/ReadingEngine.h"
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

const QString TForm1::ConvertFailedMessage = TextLoader::convertFailedMessage();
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
    const bool start = sender() == ActLoadFromFile;
    ActBtStop->trigger();
    ClearDisplayLines();
    requestLoad(services_.dialogs->openFile(this, PrepareTextFolder(), OpenFilter), true, start);
}

void TForm1::OpenFile(const QString& path)
{
    if (isLoading()) {
        textLoader_->queue(path);
        return;
    }
    ActBtStop->trigger();
    ClearDisplayLines();
    requestLoad(path, false, false);
}

bool TForm1::isLoading() const
{
    return textLoader_->isLoading();
}

void TForm1::requestLoad(const std::optional<QString>& chosen, bool fromDialog, bool start)
{
    if (!chosen || !textLoader_->confirm(*chosen)) {
        WaitCursor wait;
        ReplaceTabs();
        return;
    }
    ActGoToStart->trigger();
    if (fromDialog)
        TextDir = QFileInfo(*chosen).absolutePath();
    textLoader_->load(*chosen, *RichEdit1->document(),
                      {.removeHyphens = MnDelMin->isChecked(),
                       .heldBack = loadBlockedActions(),
                       .progressDelayMs = BookProgressDelayMs,
                       .startAfter = start});
}

QList<QAction*> TForm1::loadBlockedActions() const
{
    return {MnLoadFromFile, N16, ActLoadFromFile, MnLoadFromBuffer, N19,
            MnClearEdit,    N59, ActBtStart,      ActBtStartFull,   PumStart};
}

void TForm1::finishLoad()
{
    std::unique_ptr<QTextDocument> document = textLoader_->takeDocument();
    if (document) {
        Engine->state().ReadBuffer.clear();
        // The new text pushes the caret to its end; the position stays at the start.
        TrackSelection = false;
        editorPanel->replaceDocument(std::move(document));
        TrackSelection = true;
        moveCaretUntracked(0);
    } else {
        WaitCursor wait;
        ReplaceTabs();
    }
    const bool start = textLoader_->startAfterLoad();
    Q_EMIT loadFinished();
    if (std::optional<QString> queued = textLoader_->takeQueued())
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
