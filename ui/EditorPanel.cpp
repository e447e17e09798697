// EditorPanel: the rich-text editor laid over the reading panel, with the cover that hides it
// while its whole text is restyled; the editor's lines as the reading counts them, and its
// clipboard commands.
#include "ui/EditorPanel.h"

#include "ui/TextSources.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace zl {

namespace {

// The shown editor starts below the reading panel's buttons and spinners.
constexpr int kShownTop = 33;

// Offset of the first character of paragraph `line`; beyond any offset when there is no such
// paragraph.
qint64 lineStart(const QTextDocument& doc, int line)
{
    if (line <= 0)
        return 0;
    const QTextBlock block = doc.findBlockByNumber(line);
    return block.isValid() ? block.position() : std::numeric_limits<qint64>::max();
}

// Where a caret stepped forward from `from` by `step` characters, at least once, stops: on the
// first offset at or after `target`, or at the end of the text, `end`, where it cannot advance.
qint64 stepForward(qint64 from, int step, qint64 target, qint64 end)
{
    const qint64 goal = std::min(target, end);
    const qint64 steps = std::max<qint64>(1, (goal - from + step - 1) / step);
    return std::min(from + steps * step, end);
}

// The hidden editor's layout: lays out nothing, so that a long text costs neither the memory of
// its screen lines nor the time Qt's layout spends on them while idle. Its lines are paragraphs,
// read from the blocks.
class ParkedLayout final : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;

    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

bool isParked(const QTextDocument& doc)
{
    return dynamic_cast<const ParkedLayout*>(doc.documentLayout()) != nullptr;
}

// Gives `doc` the layout that lays out nothing; the screen lines it had are freed.
void park(QTextDocument& doc)
{
    if (!isParked(doc))
        doc.setDocumentLayout(new ParkedLayout(&doc));
}

// Gives `doc` Qt's own layout again, which lays the whole text out at the editor's width.
void unpark(QTextDocument& doc)
{
    if (!isParked(doc))
        return;
    {
        // Unannounced, so that nothing asks for a layout while there is none.
        const QSignalBlocker quiet(&doc);
        doc.setDocumentLayout(nullptr);
    }
    doc.documentLayout(); // a new default layout, announced to the editor
}

} // namespace

EditorPanel::EditorPanel(QWidget* readingPanel)
    : QWidget(readingPanel), editor_(new QTextEdit(this)), cover_(new QPlainTextEdit(this)),
      paragraphs_(editor_)
{
    setObjectName(QStringLiteral("EditorPanel"));

    editor_->setObjectName(QStringLiteral("RichEdit1"));
    editor_->setGeometry(2, 216, WideWidth, 137);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setLineWrapMode(QTextEdit::WidgetWidth);
    editor_->setAccessibleName(QStringLiteral("Редактор"));
    editor_->hide();
    park(*editor_->document());
    editor_->installEventFilter(this);
    connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!movingCaret_)
            Q_EMIT caretMoved();
    });

    cover_->setObjectName(QStringLiteral("Memo1"));
    cover_->setGeometry(256, 72, 121, 65);
    cover_->viewport()->setCursor(Qt::WaitCursor);
    cover_->setCursor(Qt::WaitCursor);
    cover_->setFocusPolicy(Qt::NoFocus);
    cover_->setReadOnly(true);
    cover_->hide();

    readingPanel->installEventFilter(this);
    fitToReadingPanel();
    hide();
}

bool EditorPanel::editorShown() const
{
    return !editor_->isHidden();
}

bool EditorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        fitToReadingPanel();
    } else if (watched == editor_) {
        switch (event->type()) {
        case QEvent::ShowToParent:
            // After the show has set the page width: the text is laid out once, at that width.
            unpark(*editor_->document());
            show();
            break;
        case QEvent::HideToParent:
            park(*editor_->document());
            hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            setMask(editor_->geometry());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditorPanel::fitToReadingPanel()
{
    // The editor and the cover are placed in the reading panel's terms.
    setGeometry(parentWidget()->rect());
    setMask(editor_->geometry());
}

void EditorPanel::showEditor()
{
    const QWidget* readingPanel = parentWidget();
    editor_->setGeometry(editor_->x(), kShownTop, readingPanel->width() - 3,
                         readingPanel->height() - kShownTop);
    editor_->show();
    raise(); // over the display lines, which would take its clicks
    editor_->setFocus();
}

void EditorPanel::hideEditor()
{
    editor_->hide();
    editor_->setGeometry(editor_->x(), editor_->y(), WideWidth, editor_->height());
}

void EditorPanel::replaceDocument(std::unique_ptr<QTextDocument> doc)
{
    if (!editorShown())
        park(*doc);
    QTextDocument* old = editor_->document();
    // Not the editor's child: setDocument() would delete it at once.
    old->setParent(nullptr);
    doc->setParent(editor_);
    editor_->setDocument(doc.release());
    old->deleteLater();
}

void EditorPanel::ensureCaretVisible()
{
    editor_->ensureCursorVisible();
}

int EditorPanel::wideLineOf(int offset) const
{
    return std::max(0, editor_->document()->findBlock(offset).blockNumber());
}

int EditorPanel::shownLineOf(int offset) const
{
    const QTextDocument* doc = editor_->document();
    const QTextBlock at = doc->findBlock(offset);
    if (!at.isValid())
        return 0;
    // The editor lays out a long text in steps while idle; finish it up to the caret.
    doc->documentLayout()->blockBoundingRect(at);
    int line = 0;
    for (QTextBlock b = doc->begin(); b != at; b = b.next())
        line += b.layout()->lineCount();
    const QTextLine within = at.layout()->lineForTextPosition(offset - at.position());
    return line + (within.isValid() ? within.lineNumber() : 0);
}

int EditorPanel::caretLine() const
{
    const int caret = editor_->textCursor().position();
    return editorShown() ? shownLineOf(caret) : wideLineOf(caret);
}

int EditorPanel::lineCount() const
{
    const QTextDocument* doc = editor_->document();
    if (!editorShown() || doc->isEmpty())
        return paragraphs_.lineCount();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines += b.layout()->lineCount();
    return lines;
}

// The caret goes forward in steps of 100 and of 2 characters. Lines here are paragraphs, so the
// offsets the steps stop at follow from the paragraph's start, without walking a long text.
std::optional<int> EditorPanel::readingCaret(int line, int percent, qsizetype buffered) const
{
    const QTextDocument* doc = editor_->document();
    const qint64 end = doc->characterCount() - 1;
    const qint64 target = lineStart(*doc, line);
    qint64 caret = std::min(end * percent / 100, end);
    if (end - caret > 100)
        caret = stepForward(caret, 100, target, end) - 100;
    caret = stepForward(caret, 2, target, end);
    const qint64 backOff = qint64(buffered) + 50;
    if (caret - backOff > 0)
        caret -= backOff;
    if (caret >= end)
        return std::nullopt;
    return int(caret);
}

void EditorPanel::moveCaret(int offset)
{
    const bool was = std::exchange(movingCaret_, true);
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(std::clamp(offset, 0, editor_->document()->characterCount() - 1));
    editor_->setTextCursor(cursor);
    movingCaret_ = was;
}

void EditorPanel::restyle(const FontChoice& font, int caret)
{
    if (editorShown()) {
        cover_->setGeometry(editor_->geometry());
        QPalette p = cover_->palette();
        p.setColor(QPalette::Base, editor_->palette().color(QPalette::Base));
        cover_->setPalette(p);
        cover_->show();
        cover_->raise();
    }
    const bool was = std::exchange(movingCaret_, true);
    QTextCursor cursor(editor_->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(font.font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(font.color);
    cursor.mergeCharFormat(format);
    movingCaret_ = was;
    moveCaret(caret);
    cover_->hide();
}

bool EditorPanel::selectAll()
{
    if (!editorShown())
        return false;
    editor_->selectAll();
    return true;
}

bool EditorPanel::copySelection() const
{
    if (!editorShown())
        return false;
    const QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection())
        QGuiApplication::clipboard()->setText(cursor.selection().toPlainText());
    return true;
}

bool EditorPanel::cutSelection()
{
    if (!editorShown())
        return false;
    QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection()) {
        QGuiApplication::clipboard()->setText(cursor.selection().toPlainText());
        cursor.removeSelectedText();
        editor_->setTextCursor(cursor);
    }
    return true;
}

bool EditorPanel::paste()
{
    if (!editorShown())
        return false;
    QString text = QGuiApplication::clipboard()->text();
    text.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
    if (!text.isEmpty())
        editor_->insertPlainText(text);
    return true;
}

bool EditorPanel::isBlank() const
{
    for (QTextBlock b = editor_->document()->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        if (!std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; }))
            return false;
    }
    return true;
}

QStringList EditorPanel::linesAsShown() const
{
    return TextSources::linesAsShown(*editor_->document(), editorShown());
}

FontChoice EditorPanel::fontAtCaret(quint8 pitch) const
{
    QTextCursor at(editor_->document());
    const QTextCursor caret = editor_->textCursor();
    at.setPosition(caret.hasSelection() ? caret.selectionStart() + 1 : caret.position());
    const QTextCharFormat format = at.charFormat();
    return {format.font().resolve(editor_->document()->defaultFont()),
            format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                       : editor_->palette().color(QPalette::Text),
            pitch};
}

QColor EditorPanel::background() const
{
    return editor_->palette().color(QPalette::Base);
}

void EditorPanel::setBackground(const QColor& color)
{
    QPalette p = editor_->palette();
    p.setColor(QPalette::Base, color);
    editor_->setPalette(p);
}

} // namespace zl
