// SchulteWindow: the grid of a Schulte table round, its choices, its time and its record.
#include "ui/windows/SchulteWindow.h"

#include "journal/Journal.h"
#include "journal/JournalRecorder.h"
#include "journal/JournalStats.h"
#include "session/Clock.h"
#include "ui/widgets/LocalText.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace zl {

namespace {

// Runs rounds in which the symbols of a shuffled-looking grid are picked by click or keyboard.
// Both inputs reach the table with the clock's current time, and the table's verdict goes through
// picked(), which flashes a wrong cell, closes a completed round and refreshes the status line.
// The round's time starts at the first paint of a cell and stands still while the window is hidden
// or the program inactive. A finished round joins known_, goes to the recorder and is announced by
// a signal; the chosen size and symbols are kept in an INI file.
constexpr auto kSizeKey = "schulte/size";
constexpr auto kSymbolsKey = "schulte/symbols";
constexpr int kDefaultSize = 5;
constexpr int kFlashMs = 250;

// A cell: a button named by its symbol; the centre cell carries the dot the eyes rest on.
class SchulteCell final : public QPushButton {
public:
    SchulteCell(const QString& symbol, bool centre, QWidget* parent)
        : QPushButton(symbol, parent), centre_(centre)
    {
        setObjectName(QStringLiteral("schulteCell"));
        setAccessibleName(symbol);
        setFocusPolicy(Qt::NoFocus); // a focus frame would mark the cell last clicked
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(44, 44);
        setAutoDefault(false);
    }

protected:
    // The button paints first, so the dot lies over its face and stays visible.
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        if (!centre_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 30, 30));
        // The radius grows with the cell but is at least 3: a height of 110 gives 5, while 44
        // gives 2 and is raised to 3.
        const qreal radius = std::max(3.0, height() / 22.0);
        painter.drawEllipse(QPointF(width() / 2.0, height() - height() / 7.0), radius, radius);
    }

private:
    bool centre_;
};

// Divides as a floating-point number to keep the fraction: 12340 ms becomes 12.34, passed on with
// one decimal requested.
QString seconds(qint64 ms)
{
    return SchulteWindow::tr("%1 с").arg(decimalText(ms / 1000.0, 1));
}

// One arg() call fills both places, so 5 gives "5 × 5".
QString gridName(int size)
{
    return SchulteWindow::tr("%1 × %1").arg(size);
}

} // namespace

SchulteWindow::SchulteWindow(const Parts& parts, QWidget* parent)
    : QWidget(parent, Qt::Window), parts_(parts)
{
    setObjectName(QStringLiteral("schulteWindow"));
    setWindowTitle(tr("Таблица Шульте"));
    setAccessibleName(tr("Таблица Шульте"));
    setFocusPolicy(Qt::StrongFocus); // the typed symbols come to the window

    const QSettings settings(parts_.settingsPath, QSettings::IniFormat);
    // A missing size becomes 5; text that is not a number converts to 0, and the clamp brings it
    // into the range the size box offers.
    size_ = std::clamp(settings.value(QLatin1String(kSizeKey), kDefaultSize).toInt(),
                       kSchulteMinSize, kSchulteMaxSize);
    // Any stored value other than "letters", a missing one included, means digits.
    symbols_ = settings.value(QLatin1String(kSymbolsKey)).toString() == QLatin1String("letters")
                   ? SchulteSymbols::Letters
                   : SchulteSymbols::Digits;
    // The size wins when the stored pair does not fit together: the symbols fall back to digits
    // and the size stays.
    if (!schulteFits(size_, symbols_))
        symbols_ = SchulteSymbols::Digits;
    // Earlier rounds come from the journal; without a reader the best time is drawn from rounds
    // finished in this window.
    if (parts_.reader)
        known_ = parts_.reader->schulteRounds();

    sizeBox_ = new QComboBox(this);
    sizeBox_->setObjectName(QStringLiteral("schulteSize"));
    sizeBox_->setAccessibleName(tr("Размер таблицы"));
    sizeBox_->setFocusPolicy(Qt::ClickFocus);
    // Sizes are added in ascending order without gaps, so an item's index is its size minus
    // kSchulteMinSize; updateChoices() relies on this.
    for (int size = kSchulteMinSize; size <= kSchulteMaxSize; ++size)
        sizeBox_->addItem(gridName(size), size);
    auto* sizeLabel = new QLabel(tr("&Размер:"), this);
    sizeLabel->setBuddy(sizeBox_);

    symbolsBox_ = new QComboBox(this);
    symbolsBox_->setObjectName(QStringLiteral("schulteSymbols"));
    symbolsBox_->setAccessibleName(tr("Символы"));
    symbolsBox_->setFocusPolicy(Qt::ClickFocus);
    // Digits must stay at index 0 and letters at index 1, the positions updateChoices() selects
    // and disables by number.
    symbolsBox_->addItem(tr("Цифры"), int(SchulteSymbols::Digits));
    symbolsBox_->addItem(tr("Буквы (до 5 × 5)"), int(SchulteSymbols::Letters));
    auto* symbolsLabel = new QLabel(tr("&Символы:"), this);
    symbolsLabel->setBuddy(symbolsBox_);

    again_ = new QPushButton(tr("&Новая таблица"), this);
    again_->setObjectName(QStringLiteral("schulteAgain"));
    again_->setAccessibleName(tr("Новая таблица"));
    again_->setFocusPolicy(Qt::ClickFocus);

    grid_ = new QWidget(this);
    grid_->setObjectName(QStringLiteral("schulteGrid"));
    grid_->setAccessibleName(tr("Таблица"));
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setSpacing(2);
    pausedNote_ = new QLabel(tr("Пауза: программа не активна. Время остановлено; вернитесь в "
                                "программу, чтобы продолжить."),
                             this);
    pausedNote_->setObjectName(QStringLiteral("schultePaused"));
    pausedNote_->setAlignment(Qt::AlignCenter);
    pausedNote_->setWordWrap(true);
    stack_ = new QStackedWidget(this);
    stack_->addWidget(grid_);
    stack_->addWidget(pausedNote_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("schulteStatus"));
    status_->setAccessibleName(tr("Результат"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    auto* hint = new QLabel(tr("Смотрите в центр, на точку, и находите символы по порядку: "
                               "щелчком или набором на клавиатуре. F3 — во весь экран."),
                            this);
    hint->setWordWrap(true);

    auto* choices = new QHBoxLayout;
    choices->addWidget(sizeLabel);
    choices->addWidget(sizeBox_);
    choices->addSpacing(12);
    choices->addWidget(symbolsLabel);
    choices->addWidget(symbolsBox_);
    choices->addStretch(1);
    choices->addWidget(again_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(stack_, 1);
    layout->addWidget(status_);
    layout->addWidget(hint);
    resize(560, 640);

    // activated comes from the user's choice and not from setCurrentIndex(), so updateChoices()
    // can set the boxes without starting another round through setGrid().
    connect(sizeBox_, &QComboBox::activated, this, [this](int index) {
        setGrid(sizeBox_->itemData(index).toInt(), symbols_);
    });
    connect(symbolsBox_, &QComboBox::activated, this, [this](int index) {
        setGrid(size_, SchulteSymbols(symbolsBox_->itemData(index).toInt()));
    });
    connect(again_, &QPushButton::clicked, this, &SchulteWindow::newRound);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                appActive_ = state == Qt::ApplicationActive;
                if (appActive_)
                    resume();
                else
                    pause();
            });

    // The boxes are brought in line with the loaded choices before the first round; nothing is
    // saved here, as the user has chosen nothing yet.
    updateChoices();
    newRound();
}

SchulteWindow::~SchulteWindow() = default;

// Replaces the current round, finished or not, with a new one. The symbols are adjusted to the
// size first, so the boxes, the saved settings and the new table all receive the same fitting
// pair.
void SchulteWindow::setGrid(int size, SchulteSymbols symbols)
{
    if (!schulteFits(size, symbols))
        symbols = SchulteSymbols::Digits;
    size_ = size;
    symbols_ = symbols;
    updateChoices();
    saveChoices();
    newRound();
}

void SchulteWindow::newRound()
{
    // The new table must exist before buildGrid(), which reads its symbols and centre cell.
    table_ = std::make_unique<SchulteTable>(size_, symbols_, parts_.random);
    buildGrid();
    // In a hidden window or an inactive program the page is left as it is, so a shown pause note
    // stays until resume() brings the grid back.
    if (isVisible() && appActive_)
        stack_->setCurrentWidget(grid_);
    showProgress();
    // Takes the focus back from a box or button just clicked, so that the next typed symbol
    // reaches keyPressEvent().
    setFocus();
}

void SchulteWindow::buildGrid()
{
    qDeleteAll(cells_);
    cells_.clear();
    QFont font = grid_->font();
    // Larger grids have smaller cells and get smaller type: 26 points up to size 4, 22 at size 5,
    // 18 above.
    font.setPointSize(size_ <= 4 ? 26 : size_ <= 5 ? 22 : 18);
    for (int cell = 0; cell < table_->cellCount(); ++cell) {
        auto* button = new SchulteCell(table_->symbolAt(cell), cell == table_->centreCell(), grid_);
        button->setFont(font);
        // Each cell reports its paint events to the window, which is how the round's start is
        // noticed.
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, cell] {
            picked(table_->pickCell(cell, parts_.clock.nowMs()), cell);
        });
        // Cells fill the grid row by row: at size 5, cell 7 lands in row 1, column 2, both counted
        // from 0.
        gridLayout_->addWidget(button, cell / size_, cell % size_);
        cells_ << button;
    }
}

// Watches the cells without consuming their events: the base class's result is returned, so the
// paint still goes ahead. The started() test keeps later repaints from starting the time again,
// and the page test ignores paints while the pause note is up.
bool SchulteWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The time starts at the grid's first paint.
    if (event->type() == QEvent::Paint && !table_->started() &&
        stack_->currentWidget() == grid_ && cells_.contains(watched))
        table_->start(parts_.clock.nowMs());
    return QWidget::eventFilter(watched, event);
}

void SchulteWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F3:
        isFullScreen() ? showNormal() : showFullScreen();
        return;
    case Qt::Key_Escape:
        // Escape does two things in one press: it leaves the full screen, if on, and drops the
        // symbols typed so far.
        if (isFullScreen())
            showNormal();
        table_->clearTyped();
        showProgress();
        return;
    case Qt::Key_Backspace:
        table_->clearTyped();
        showProgress();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter and Space start a new round once the table is done; during a round they are
        // swallowed, so a stray press cannot discard it.
        if (table_->done())
            newRound();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Accepts a single letter or digit; other keys go on to the base class. The -1 says that no
    // cell was clicked, so a wrong typed symbol counts without a flash.
    if (text.size() == 1 && text[0].isLetterOrNumber()) {
        picked(table_->type(text[0], parts_.clock.nowMs()), -1);
        return;
    }
    QWidget::keyPressEvent(event);
}

// The common end of clicks and typing. The round is closed before the status is refreshed, so the
// result text already finds it in known_.
void SchulteWindow::picked(SchulteTable::Pick pick, int cell)
{
    if (pick == SchulteTable::Pick::Wrong && cell >= 0)
        flash(cell);
    if (pick == SchulteTable::Pick::Right && table_->done())
        finishRound();
    showProgress();
}

void SchulteWindow::flash(int cell)
{
    QPushButton* button = cells_[cell];
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor(220, 70, 60));
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    button->setProperty("zlWrong", true);
    // The button is the timer's context object: if a new round deletes it within the 250 ms, the
    // callback is dropped instead of touching a deleted button. An empty palette gives the cell
    // its inherited colours back.
    QTimer::singleShot(kFlashMs, button, [button] {
        button->setPalette(QPalette());
        button->setProperty("zlWrong", false);
    });
}

void SchulteWindow::finishRound()
{
    SchulteRound round;
    round.endedAt = now_();
    round.gridSize = size_;
    round.symbols = symbols_;
    round.timeMs = table_->timeMs(parts_.clock.nowMs());
    round.errors = table_->errors();
    // Added here as well as recorded, because known_ is read from the journal once, in the
    // constructor, and best() looks at known_ alone.
    known_ << round;
    parts_.recorder.recordSchulte(round);
    Q_EMIT roundFinished(round);
}

std::optional<SchulteRound> SchulteWindow::best(int size) const
{
    return schulteBest(known_, size);
}

// During a round gives the found count, the errors and any partly typed symbol; after it, the
// time, the errors and the best time for this size, which is left out when best() returns nothing.
QString SchulteWindow::resultText() const
{
    if (!table_->done()) {
        QString text = tr("Найдено: %1 из %2. Ошибок: %3.")
                           .arg(table_->found())
                           .arg(table_->cellCount())
                           .arg(table_->errors());
        if (!table_->typed().isEmpty())
            text += u' ' + tr("Набрано: %1").arg(table_->typed());
        return text;
    }
    QString text = tr("Время: %1. Ошибок: %2.")
                       .arg(seconds(table_->timeMs(0)))
                       .arg(table_->errors());
    if (const std::optional<SchulteRound> top = best(size_))
        text += u' ' + tr("Лучшее время для %1: %2.").arg(gridName(size_), seconds(top->timeMs));
    return text + u' ' + tr("Enter — новая таблица.");
}

void SchulteWindow::showProgress()
{
    status_->setText(resultText());
}

void SchulteWindow::pause()
{
    // Stops the time and covers the grid together, so the symbols cannot be studied while the time
    // stands still.
    table_->pause(parts_.clock.nowMs());
    stack_->setCurrentWidget(pausedNote_);
}

void SchulteWindow::resume()
{
    // Both conditions must hold, since either event can come first: a window shown in an inactive
    // program stays paused, and so does a hidden window when the program becomes active.
    if (!appActive_ || !isVisible())
        return;
    table_->resume(parts_.clock.nowMs());
    stack_->setCurrentWidget(grid_);
}

void SchulteWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt has already marked the window visible when it delivers this event, so the visibility test
    // in resume() passes.
    resume();
}

void SchulteWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    pause();
}

// Each box limits the other: with letters chosen, sizes too large for them are disabled, and at
// such a size the letters item is. Called after size_ and symbols_ are set, as it reads both.
void SchulteWindow::updateChoices()
{
    sizeBox_->setCurrentIndex(size_ - kSchulteMinSize);
    symbolsBox_->setCurrentIndex(symbols_ == SchulteSymbols::Digits ? 0 : 1);
    // Letters fill a grid of 5 × 5 at most.
    if (auto* model = qobject_cast<QStandardItemModel*>(sizeBox_->model())) {
        for (int size = kSchulteMinSize; size <= kSchulteMaxSize; ++size)
            model->item(size - kSchulteMinSize)->setEnabled(schulteFits(size, symbols_));
    }
    if (auto* model = qobject_cast<QStandardItemModel*>(symbolsBox_->model()))
        model->item(1)->setEnabled(schulteFits(size_, SchulteSymbols::Letters));
}

// setGrid() calls this after settling the symbols, so the pair written fits together. The words
// must match the constructor's test, which looks for "letters".
void SchulteWindow::saveChoices() const
{
    QSettings settings(parts_.settingsPath, QSettings::IniFormat);
    settings.setValue(QLatin1String(kSizeKey), size_);
    settings.setValue(QLatin1String(kSymbolsKey), symbols_ == SchulteSymbols::Letters
                                                      ? QStringLiteral("letters")
                                                      : QStringLiteral("digits"));
}

} // namespace zl
