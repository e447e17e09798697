// StatusStrip: the strip under the reading panel with the reading speed (in characters or in
// words a minute), the reading time and the work time, and the rules by which they are shown.
#pragma once

#include "ui/widgets/TPanel.h"

class QAction;
class QLabel;
class QTimer;

namespace zl {

class ReadingSession;
class TTimer;

class StatusStrip : public TPanel {
    Q_OBJECT
public:
    // The view menu's items that choose what the strip shows.
    struct ViewItems {
        QAction* showTimeAndSpeed = nullptr;
        QAction* showTimeOfReading = nullptr;
        QAction* showTimeOfWork = nullptr;
        QAction* showSpeedInSigns = nullptr;
        QAction* showSpeedInWords = nullptr;
    };

    explicit StatusStrip(QWidget* parent = nullptr);

    // The panels, named as their objectName: the speed panels with their figures, and the times.
    TPanel* signsPanel() const { return signs_; }
    TPanel* signsFigure() const { return signs1_; }
    TPanel* wordsPanel() const { return words_; }
    TPanel* wordsFigure() const { return words1_; }
    TPanel* workPanel() const { return work_; }
    TPanel* readingPanel() const { return reading_; }

    // The session the figures come from, and the timers whose ticks refresh them: the speed
    // timer's Tag counts its ticks (below zero while the speed warms up), the work timer's Tag
    // is 1 once a run has started. They must outlive the strip.
    void attach(ReadingSession& session, TTimer& speedTimer, TTimer& workTimer);
    // The main menu's items and their twins in the strip's popup; they must outlive the strip.
    void setViewItems(const ViewItems& menu, const ViewItems& popup);

    // One tick of the speed timer: the reading time once a run has started, and on every
    // fourth tick the speed, when its characters figure is not zero.
    void speedTick();
    // One tick of the work timer: the work time.
    void workTick();
    // Both times back to zero.
    void resetReadingTime();
    void resetWorkTime();

    // The choices of the view menu, check marks and panels together.
    void toggleTimeAndSpeed();
    void showSpeedInSigns();
    void showSpeedInWords();
    void showTimeOfReading();
    void showTimeOfWork();
    // The panels as the menu's check marks say.
    void showAsChecked();
    // The popup's check marks as the main menu's.
    void mirrorToPopup();
    // `text` over the speed panels for `ms` milliseconds.
    void showNotice(const QString& text, int ms);
    QLabel* noticeLabel() const { return notice_; }

private:
    void clearSpeed();

    TPanel *signs_, *signs1_, *words_, *words1_, *work_, *reading_;
    ReadingSession* session_ = nullptr;
    TTimer* speedTimer_ = nullptr;
    TTimer* workTimer_ = nullptr;
    ViewItems menu_;
    ViewItems popup_;
    QLabel* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
};

} // namespace zl
