#pragma once

#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// A panel that shows a picture followed by lines of text and scrolls them
// upwards one pixel per step, starting again from the bottom once the last
// line has gone out at the top.
class ScrollingTextPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollingTextPanel(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture) { m_picture = picture; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    QStringList lines() const { return m_lines; }

    int interval() const { return m_timer.interval(); }
    void start() { m_timer.start(); }
    bool isScrolling() const { return m_timer.isActive(); }

    // Pixels scrolled since the content last entered at the bottom.
    int offset() const { return m_offset; }
    // Picture and lines, top to bottom.
    int contentHeight() const;
    void step();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QStringList m_lines;
    QTimer m_timer;
    int m_offset = 0;
};
