// StatusStrip: the strip's panels and the rules by which they show the speed and the times.
#include "ui/panels/StatusStrip.h"

#include "engine/ReadingStats.h"
#include "session/ReadingSession.h"
#include "ui/widgets/TTimer.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace zl {

namespace {

// The speed timer's Tag after a counters reset: two cadences of warm-up before the first figure.
constexpr int kSpeedWarmUp = -6;

TPanel* makePanel(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                  int width)
{
    auto* p = new TPanel(parent);
    p->setObjectName(QString::fromUtf8(name));
    p->setBevels(TPanel::Bevel::None, TPanel::Bevel::None);
    p->setCaption(caption);
    p->setToolTip(hint);
    p->setFixedWidth(width);
    return p;
}

} // namespace

StatusStrip::StatusStrip(QWidget* parent) : TPanel(parent)
{
    setObjectName(QStringLiteral("PnTimeAndSpeed"));
    setBevels(TPanel::Bevel::Lowered, TPanel::Bevel::None);
    setCaptionAlignment(Qt::AlignLeft);
    setFixedHeight(17);
    setAccessibleName(tr("Время и скорость"));

    signs_ = makePanel(this, "PnSigns", tr("  Скорость чтения в знаках в минуту"),
                       tr("Переключить на скорость в словах в минуту"), 264);
    // The figure's panel is a child of the caption's panel, so showing or hiding the outer one
    // takes the figure with it.
    signs1_ = makePanel(signs_, "PnSigns1", QString(), QString(), 72);
    words_ = makePanel(this, "PnWords", tr("  Скорость чтения в словах в минуту"),
                       tr("Переключить на скорость в знаках в минуту"), 272);
    words1_ = makePanel(words_, "PnWords1", QString(), QString(), 72);
    work_ = makePanel(this, "PnWork", QString(), tr("Установить вермя работы --> 0"), 44);
    reading_ = makePanel(this, "PnReading", QStringLiteral("0:00:00   "),
                         tr("Установить время чтения --> 0"), 44);
    for (TPanel* p : {signs_, words_})
        p->setCaptionAlignment(Qt::AlignLeft);
    // Wide enough for the time in the substitute face, hours of two digits included.
    const int timeWidth = reading_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 8;
    // Both time panels get the same width, measured in the font of the reading panel and never
    // below 44, so swapping one for the other does not shift the strip.
    for (TPanel* p : {reading_, work_})
        p->setFixedWidth(std::max(44, timeWidth));
    signs1_->setAccessibleName(tr("Скорость чтения в знаках в минуту"));
    words1_->setAccessibleName(tr("Скорость чтения в словах в минуту"));
    work_->setAccessibleName(tr("Время работы программы"));
    reading_->setAccessibleName(tr("Время быстрого чтения"));

    for (TPanel* parent : {signs_, words_}) {
        auto* inner = new QHBoxLayout(parent);
        inner->setContentsMargins(0, 0, 0, 0);
        // The stretch pushes the figure to the right end, clear of the caption that the panel
        // paints at its left.
        inner->addStretch();
        inner->addWidget(parent == signs_ ? signs1_ : words1_);
    }
    auto* strip = new QHBoxLayout(this);
    strip->setContentsMargins(1, 1, 1, 1);
    strip->setSpacing(0);
    strip->addWidget(signs_);
    strip->addWidget(words_);
    strip->addStretch();
    strip->addWidget(work_);
    strip->addWidget(reading_);
}

// Must run before the ticks, the resets and clearSpeed(), which use these pointers unchecked. The
// strip does not own the three objects, and they have to stay alive while it uses them. From here
// on a counters reset in the session also clears the figures shown.
void StatusStrip::attach(ReadingSession& session, TTimer& speedTimer, TTimer& workTimer)
{
    session_ = &session;
    speedTimer_ = &speedTimer;
    workTimer_ = &workTimer;
    connect(session_, &ReadingSession::countersReset, this, &StatusStrip::clearSpeed);
}

// Has to be called before any method that shows, toggles or mirrors, as those use the actions
// unchecked.
void StatusStrip::setViewItems(const ViewItems& menu, const ViewItems& popup)
{
    menu_ = menu;
    popup_ = popup;
}

// The tag restarts at -6, so the ninth speedTick() is the first to bring it to 3 and show a
// figure.
void StatusStrip::clearSpeed()
{
    words1_->setCaption(QString());
    signs1_->setCaption(QString());
    speedTimer_->Tag = kSpeedWarmUp;
}

// The speed timer's tag counts ticks. After the warm-up it runs 0, 1, 2, 3 and wraps from 4 to 0,
// so the speed is refreshed on every fourth tick, while the reading time may change on each one.
void StatusStrip::speedTick()
{
    // The reading time is refreshed only while the work timer's tag is 1; otherwise the caption
    // stays as it was.
    if (workTimer_->Tag == 1)
        reading_->setCaption(timeText(session_->readingTime()));
    if (++speedTimer_->Tag == 4)
        speedTimer_->Tag = 0;
    if (speedTimer_->Tag != 3)
        return;
    const SpeedFigures speed = session_->speed();
    // A zero speed leaves the last figures standing; only clearSpeed() blanks them.
    if (speed.charsPerMinute != 0) {
        words1_->setCaption(QString::number(speed.wordsPerMinute));
        signs1_->setCaption(QString::number(speed.charsPerMinute));
    }
}

void StatusStrip::workTick()
{
    work_->setCaption(timeText(session_->workTime()));
}

void StatusStrip::resetReadingTime()
{
    // Set by hand, since speedTick() may not be refreshing this caption at the moment. The work
    // time needs no such step: workTick() rewrites its caption unconditionally.
    reading_->setCaption(QStringLiteral("0:00:00"));
    session_->resetReadingTime();
}

void StatusStrip::resetWorkTime()
{
    session_->resetWorkTime();
}

// Changes the main menu's item only; the popup's twin follows when mirrorToPopup() is next called.
// The same holds for the four methods after this one.
void StatusStrip::toggleTimeAndSpeed()
{
    menu_.showTimeAndSpeed->setChecked(!menu_.showTimeAndSpeed->isChecked());
    setVisible(menu_.showTimeAndSpeed->isChecked());
}

// The two check marks and the two panels are switched together here, so that exactly one of each
// pair is on. showAsChecked() relies on this, as it does not enforce it.
void StatusStrip::showSpeedInSigns()
{
    menu_.showSpeedInSigns->setChecked(true);
    menu_.showSpeedInWords->setChecked(false);
    signs_->show();
    words_->hide();
}

void StatusStrip::showSpeedInWords()
{
    menu_.showSpeedInWords->setChecked(true);
    menu_.showSpeedInSigns->setChecked(false);
    signs_->hide();
    words_->show();
}

void StatusStrip::showTimeOfReading()
{
    menu_.showTimeOfReading->setChecked(true);
    menu_.showTimeOfWork->setChecked(false);
    reading_->show();
    work_->hide();
}

void StatusStrip::showTimeOfWork()
{
    menu_.showTimeOfWork->setChecked(true);
    menu_.showTimeOfReading->setChecked(false);
    reading_->hide();
    work_->show();
}

// Brings the panels in line with the menu's check marks without changing any mark, for use when
// the marks were set elsewhere.
void StatusStrip::showAsChecked()
{
    setVisible(menu_.showTimeAndSpeed->isChecked());
    words_->setVisible(menu_.showSpeedInWords->isChecked());
    signs_->setVisible(menu_.showSpeedInSigns->isChecked());
    work_->setVisible(menu_.showTimeOfWork->isChecked());
    reading_->setVisible(menu_.showTimeOfReading->isChecked());
}

// Copies one way, from the main menu to the popup, so a mark changed only in the popup is
// overwritten.
void StatusStrip::mirrorToPopup()
{
    const std::pair<QAction*, QAction*> twins[] = {
        {popup_.showTimeOfReading, menu_.showTimeOfReading},
        {popup_.showTimeOfWork, menu_.showTimeOfWork},
        {popup_.showTimeAndSpeed, menu_.showTimeAndSpeed},
        {popup_.showSpeedInSigns, menu_.showSpeedInSigns},
        {popup_.showSpeedInWords, menu_.showSpeedInWords},
    };
    for (const auto& [popupItem, menuItem] : twins)
        popupItem->setChecked(menuItem->isChecked());
}

void StatusStrip::showNotice(const QString& text, int ms)
{
    // The label and its timer are made on first use and then reused, so later notices replace the
    // text instead of stacking labels.
    if (!notice_) {
        notice_ = new QLabel(this);
        notice_->setObjectName(QStringLiteral("noticeLabel"));
        notice_->setTextFormat(Qt::PlainText);
        notice_->setAutoFillBackground(true);
        noticeTimer_ = new QTimer(this);
        noticeTimer_->setSingleShot(true);
        connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);
    }
    notice_->setText(QStringLiteral("  ") + text);
    // Over the speed panels, up to the first time panel shown.
    int right = width() - 1;
    for (const TPanel* time : {work_, reading_})
        if (time->isVisible())
            right = std::min(right, time->x());
    // The label is in no layout, so its place is worked out at each call and does not follow a
    // later resize. With a time panel at x = 540 it covers pixels 1 to 539; the margins of 1 leave
    // the strip's bevel uncovered.
    notice_->setGeometry(1, 1, std::max(0, right - 1), height() - 2);
    notice_->raise();
    notice_->show();
    // Starting a running timer restarts it, so a notice that replaces another gets its full time.
    noticeTimer_->start(ms);
}

} // namespace zl
