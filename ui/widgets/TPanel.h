// TPanel: a bevelled panel with an optional caption that reports clicks and double clicks.
#pragma once

#include <QFrame>

namespace zl {

class TPanel : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { None, Lowered, Raised };

    explicit TPanel(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    // Assistive tools read the caption as the panel's description; its accessible name is set
    // where the panel is made (or taken from its first caption) and kept.
    void setCaption(const QString& caption);
    void setCaptionAlignment(Qt::Alignment alignment);
    // Outer and inner bevels, each `width` pixels wide.
    void setBevels(Bevel outer, Bevel inner, int width = 1);
    QColor color() const;
    void setColor(const QColor& color);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
};

} // namespace zl
