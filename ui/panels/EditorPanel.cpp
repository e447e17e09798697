// EditorPanel: the rich-text editor laid over the reading panel, with the cover that hides it
// while its whole text is restyled; the editor's lines as the reading counts them, and its
// clipboard commands.
#include "ui/panels/EditorPanel.h"

#include "ui/panels/TextSources.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace zl {

namespace {

// The shown editor starts below the reading panel's buttons and spinners.
constexpr int kShownTop = 33;
// A slice of measuring the shown editor's paragraphs takes about this long; the event loop runs
// between slices.
constexpr int kMeasureSliceMs = 4;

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

// A text of at most this many characters is laid out whole when it is shown, as Qt's own layout
// would; a longer one paragraph by paragraph as it is drawn or asked for.
constexpr int kWholeLayoutChars = 200'000;
// Changed paragraphs up to this many are laid out at once; more are estimated and measured later.
constexpr int kChangedLaidOut = 64;

// The shown editor's layout for a text of paragraphs (no tables, lists, child frames or images):
// a paragraph is laid out when it is drawn, hit or asked for; the others stand at estimated
// heights, from the characters they hold, until measure() has measured them with a layout that
// is thrown away at once, so that a long text keeps only the lines that were seen.
class ShownLayout final : public QAbstractTextDocumentLayout {
public:
    explicit ShownLayout(QTextDocument* doc) : QAbstractTextDocumentLayout(doc)
    {
        sizeTimer_.setSingleShot(true);
        sizeTimer_.setInterval(0);
        QObject::connect(&sizeTimer_, &QTimer::timeout, this,
                         [this] { Q_EMIT documentSizeChanged(documentSize()); });
    }

    // `doc` holds nothing this layout cannot show.
    static bool suits(const QTextDocument& doc)
    {
        if (!doc.rootFrame()->childFrames().isEmpty())
            return false;
        const QList<QTextFormat> formats = doc.allFormats();
        return std::none_of(formats.cbegin(), formats.cend(), [](const QTextFormat& f) {
            return f.isListFormat() || f.isTableFormat() || f.isImageFormat();
        });
    }

    void draw(QPainter* painter, const PaintContext& context) override
    {
        const QTextDocument* doc = document();
        if (paras_.empty())
            return;
        const qreal margin = doc->documentMargin();
        const QRectF clip = context.clip;
        const qreal from = clip.isValid() ? clip.top() - margin : 0;
        const qreal to = clip.isValid() ? clip.bottom() - margin : tops().back();
        int i = indexAt(from);
        qreal y = tops()[size_t(i)];
        const int cursorWidth = property("cursorWidth").isValid()
                                    ? property("cursorWidth").toInt()
                                    : 1;
        painter->setPen(context.palette.color(QPalette::Text));
        for (QTextBlock block = doc->findBlockByNumber(i); block.isValid() && y <= to;
             block = block.next(), ++i) {
            const QTextLayout* tl = laidOut(block, i);
            const QPointF origin(margin, margin + y);
            const int start = block.position();
            const int length = block.length();
            QList<QTextLayout::FormatRange> ranges;
            for (const Selection& selection : context.selections) {
                const int s = selection.cursor.selectionStart() - start;
                const int e = selection.cursor.selectionEnd() - start;
                if (e <= 0 || s >= length || s == e)
                    continue;
                QTextLayout::FormatRange range;
                range.start = std::max(s, 0);
                range.length = std::min(e, length) - range.start;
                range.format = selection.format;
                ranges << range;
            }
            tl->draw(painter, origin, ranges, clip);
            const int caret = context.cursorPosition - start;
            if (caret >= 0 && caret < length)
                tl->drawCursor(painter, origin, caret, cursorWidth);
            y += paras_[size_t(i)].height;
        }
    }

    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override
    {
        if (paras_.empty())
            return -1;
        const qreal margin = document()->documentMargin();
        const qreal y = point.y() - margin;
        if (accuracy == Qt::ExactHit && (y < 0 || y >= tops().back()))
            return -1;
        const int i = indexAt(y);
        const QTextBlock block = document()->findBlockByNumber(i);
        const QTextLayout* tl = laidOut(block, i);
        const QPointF local = point - QPointF(margin, margin + tops()[size_t(i)]);
        QTextLine line = tl->lineAt(0);
        for (int l = 0; l < tl->lineCount(); ++l) {
            line = tl->lineAt(l);
            if (local.y() < line.y() + line.height())
                break;
        }
        if (!line.isValid())
            return block.position();
        if (accuracy == Qt::ExactHit &&
            (local.x() < line.x() || local.x() > line.x() + line.naturalTextWidth()))
            return -1;
        return block.position() + line.xToCursor(local.x());
    }

    int pageCount() const override { return 1; }

    QSizeF documentSize() const override
    {
        return {document()->pageSize().width(),
                (paras_.empty() ? 0 : tops().back()) + 2 * document()->documentMargin()};
    }

    QRectF frameBoundingRect(QTextFrame* frame) const override
    {
        return frame == document()->rootFrame() ? QRectF(QPointF(), documentSize()) : QRectF();
    }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        if (!block.isValid() || block.document() != document())
            return {};
        const int i = block.blockNumber();
        if (i < 0 || size_t(i) >= paras_.size())
            return {};
        laidOut(block, i);
        const qreal margin = document()->documentMargin();
        return {margin, margin + tops()[size_t(i)], textWidth(), paras_[size_t(i)].height};
    }

    // Measures the paragraphs not measured yet, in order, for about `budgetMs` milliseconds;
    // true when all are.
    bool measure(qint64 budgetMs) { return measureUpTo(int(paras_.size()), budgetMs); }

    // The top of paragraph `index` and the paragraph at height `y`, in the document's terms.
    qreal topOf(int index) const
    {
        return document()->documentMargin() +
               tops()[size_t(std::clamp(index, 0, int(paras_.size())))];
    }
    int paragraphAt(qreal y) const
    {
        return paras_.empty() ? 0 : indexAt(y - document()->documentMargin());
    }

    // The screen lines of the paragraphs before `index`; those are measured first.
    int linesBefore(int index)
    {
        index = std::clamp(index, 0, int(paras_.size()));
        measureUpTo(index, -1);
        int lines = 0;
        for (int i = 0; i < index; ++i)
            lines += paras_[size_t(i)].lines;
        return lines;
    }
    int lineCount() { return linesBefore(int(paras_.size())); }

    // Lays every paragraph out, as Qt's layout would.
    void layOutAll()
    {
        int i = 0;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++i)
            laidOut(b, i);
    }

protected:
    void documentChanged(int from, int removed, int added) override
    {
        const QTextDocument* doc = document();
        const int count = doc->blockCount();
        const QTextBlock first = doc->findBlock(from);
        QTextBlock last = doc->findBlock(from + added);
        if (!last.isValid())
            last = doc->lastBlock();
        const int i0 = first.blockNumber();
        const int changed = last.blockNumber() - i0 + 1;
        const int before = changed - (count - int(paras_.size()));
        const bool whole = (from == 0 && removed == 0 && added == doc->characterCount()) ||
                           i0 < 0 || before < 0 || size_t(i0 + before) > paras_.size() ||
                           width_ != textWidth() || changed > count / 2;
        if (whole) {
            reset();
        } else {
            paras_.erase(paras_.begin() + i0, paras_.begin() + i0 + before);
            paras_.insert(paras_.begin() + i0, size_t(changed), Para{});
            int i = i0;
            for (QTextBlock b = first; b.isValid() && i < i0 + changed; b = b.next(), ++i) {
                b.clearLayout();
                if (changed <= kChangedLaidOut)
                    laidOut(b, i);
                else
                    paras_[size_t(i)].height = estimate(b);
            }
            if (changed > kChangedLaidOut)
                measured_ = std::min(measured_, i0);
            else if (measured_ > i0)
                measured_ = std::max(i0, measured_ + changed - before);
            topsDirty_ = true;
        }
        Q_EMIT update(QRectF(0, topOf(i0), documentSize().width(), 1e9));
        sizeTimer_.start();
    }

private:
    struct Para {
        float height = 0;
        int lines = 1;
        bool exact = false; // measured or laid out at the present width
        bool laid = false;  // the block's own layout holds the lines
    };

    qreal textWidth() const
    {
        const QTextDocument* doc = document();
        return std::max<qreal>(1, doc->pageSize().width() - 2 * doc->documentMargin());
    }

    // Lays `block` out into `tl` at the present width; its height, margins included.
    qreal layOut(QTextLayout& tl, const QTextBlock& block, int* lines) const
    {
        const QTextBlockFormat format = block.blockFormat();
        QTextOption option = document()->defaultTextOption();
        option.setTextDirection(block.textDirection());
        if (format.hasProperty(QTextFormat::BlockAlignment))
            option.setAlignment(format.alignment());
        tl.setTextOption(option);
        const qreal left = format.leftMargin();
        const qreal width = std::max<qreal>(1, textWidth() - left - format.rightMargin());
        qreal y = format.topMargin();
        int count = 0;
        tl.beginLayout();
        for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
            const qreal indent = count == 0 ? format.textIndent() : 0;
            line.setLineWidth(std::max<qreal>(1, width - indent));
            line.setPosition(QPointF(left + indent, y));
            y += line.height();
            ++count;
        }
        tl.endLayout();
        tl.setPosition(QPointF());
        *lines = std::max(count, 1);
        return y + format.bottomMargin();
    }

    // The block's own layout, laid out at the present width.
    const QTextLayout* laidOut(const QTextBlock& block, int i) const
    {
        QTextLayout* tl = block.layout();
        Para& para = paras_[size_t(i)];
        if (para.laid && tl->lineCount() > 0)
            return tl;
        const float height = float(layOut(*tl, block, &para.lines));
        if (height != para.height)
            topsDirty_ = true;
        para = {height, para.lines, true, true};
        if (!sizeTimer_.isActive())
            sizeTimer_.start();
        return tl;
    }

    bool measureUpTo(int end, qint64 budgetMs)
    {
        QElapsedTimer clock;
        clock.start();
        QTextBlock block = document()->findBlockByNumber(measured_);
        const int before = measured_;
        for (; measured_ < end && block.isValid(); block = block.next(), ++measured_) {
            Para& para = paras_[size_t(measured_)];
            if (!para.exact) {
                QTextLayout tl(block);
                const float height = float(layOut(tl, block, &para.lines));
                para.height = height;
                para.exact = true;
                if (budgetMs >= 0 && clock.elapsed() >= budgetMs) {
                    ++measured_;
                    break;
                }
            }
        }
        if (measured_ != before) {
            topsDirty_ = true;
            sizeTimer_.start();
        }
        return measured_ >= int(paras_.size());
    }

    // The height a paragraph not laid out is given: its characters at the width per character
    // and the line height of the paragraphs sampled at the last reset.
    float estimate(const QTextBlock& block) const
    {
        const QTextBlockFormat format = block.blockFormat();
        const int lines = std::max(1, int(std::ceil(block.length() / charsPerLine_)));
        return float(lines * lineHeight_ + format.topMargin() + format.bottomMargin());
    }

    void reset()
    {
        const QTextDocument* doc = document();
        width_ = textWidth();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            b.clearLayout();
        paras_.assign(size_t(doc->blockCount()), Para{});
        measured_ = 0;
        topsDirty_ = true;
        if (doc->characterCount() <= kWholeLayoutChars) {
            layOutAll();
            measured_ = int(paras_.size());
            return;
        }
        // The estimate from the first paragraphs, measured.
        int chars = 0;
        int lines = 0;
        qreal height = 0;
        int wrappedChars = 0;
        int wrappedLines = 0;
        for (QTextBlock b = doc->begin(); b.isValid() && chars < 4000; b = b.next()) {
            QTextLayout tl(b);
            int n = 0;
            layOut(tl, b, &n);
            for (int l = 0; l < tl.lineCount(); ++l)
                height += tl.lineAt(l).height();
            lines += tl.lineCount();
            chars += b.length();
            if (n > 1) {
                wrappedChars += b.length();
                wrappedLines += n;
            }
        }
        const QFontMetricsF metrics(doc->defaultFont());
        lineHeight_ = lines > 0 && height > 0 ? height / lines : metrics.height();
        charsPerLine_ = wrappedLines > 0
                            ? qreal(wrappedChars) / wrappedLines
                            : std::max<qreal>(1, width_ / metrics.averageCharWidth());
        int i = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++i)
            paras_[size_t(i)].height = estimate(b);
    }

    const std::vector<double>& tops() const
    {
        if (topsDirty_) {
            tops_.resize(paras_.size() + 1);
            tops_[0] = 0;
            for (size_t i = 0; i < paras_.size(); ++i)
                tops_[i + 1] = tops_[i] + paras_[i].height;
            topsDirty_ = false;
        }
        return tops_;
    }

    // The paragraph at height `y` below the margin, the first or last one beyond the text.
    int indexAt(qreal y) const
    {
        const std::vector<double>& t = tops();
        const auto above = std::upper_bound(t.begin(), t.end(), y);
        return std::clamp(int(above - t.begin()) - 1, 0, int(paras_.size()) - 1);
    }

    mutable std::vector<Para> paras_;
    mutable std::vector<double> tops_;
    mutable bool topsDirty_ = true;
    mutable QTimer sizeTimer_; // announces the size once the changes of an event are in
    int measured_ = 0;         // the paragraphs before it are measured
    qreal width_ = -1;
    qreal lineHeight_ = 1;
    qreal charsPerLine_ = 1;
};

ShownLayout* shownLayout(const QTextDocument& doc)
{
    return dynamic_cast<ShownLayout*>(doc.documentLayout());
}

// Gives `doc` the shown editor's layout again: ours for a text of paragraphs, else Qt's own,
// which lays the whole text out at the editor's width.
void unpark(QTextDocument& doc)
{
    if (!isParked(doc))
        return;
    if (ShownLayout::suits(doc)) {
        doc.setDocumentLayout(new ShownLayout(&doc));
        return;
    }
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
      measureTimer_(new QTimer(this)), paragraphs_(editor_)
{
    setObjectName(QStringLiteral("EditorPanel"));
    measureTimer_->setSingleShot(true);
    measureTimer_->setInterval(0);
    connect(measureTimer_, &QTimer::timeout, this, &EditorPanel::measureSlice);

    editor_->setObjectName(QStringLiteral("RichEdit1"));
    editor_->setGeometry(2, 216, WideWidth, 137);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setLineWrapMode(QTextEdit::WidgetWidth);
    editor_->setAccessibleName(tr("Редактор"));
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
            measureTimer_->start();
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
    // Parked while the editor takes it: else the editor gives it Qt's layout, which lays the
    // whole text out. Shown, it gets the shown layout once the editor has set the page width.
    park(*doc);
    QTextDocument* old = editor_->document();
    // Not the editor's child: setDocument() would delete it at once.
    old->setParent(nullptr);
    doc->setParent(editor_);
    editor_->setDocument(doc.release());
    old->deleteLater();
    if (editorShown()) {
        unpark(*editor_->document());
        measureTimer_->start();
    }
}

// One slice of measuring the paragraphs the shown editor has not laid out. The paragraph at the
// top of the view stays where it is on the screen while those above it change their heights.
void EditorPanel::measureSlice()
{
    ShownLayout* layout = shownLayout(*editor_->document());
    if (!layout || !editorShown())
        return;
    QScrollBar* bar = editor_->verticalScrollBar();
    const int top = layout->paragraphAt(bar->value());
    const qreal within = bar->value() - layout->topOf(top);
    const bool done = layout->measure(kMeasureSliceMs);
    bar->setRange(0, std::max(bar->maximum(),
                              int(std::ceil(layout->documentSize().height())) - editor_->viewport()->height()));
    bar->setValue(qRound(layout->topOf(top) + within));
    if (!done)
        measureTimer_->start();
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
    int line = 0;
    if (ShownLayout* layout = shownLayout(*doc)) {
        line = layout->linesBefore(at.blockNumber());
        layout->blockBoundingRect(at);
    } else {
        // Qt's layout lays out a long text in steps while idle; finish it up to the caret.
        doc->documentLayout()->blockBoundingRect(at);
        for (QTextBlock b = doc->begin(); b != at; b = b.next())
            line += b.layout()->lineCount();
    }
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
    if (ShownLayout* layout = shownLayout(*doc))
        return layout->lineCount();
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
    if (ShownLayout* layout = shownLayout(*editor_->document()))
        layout->layOutAll();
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
