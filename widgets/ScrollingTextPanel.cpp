#include "ScrollingTextPanel.h"

#include <QPaintEvent>
#include <QPainter>

ScrollingTextPanel::ScrollingTextPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &ScrollingTextPanel::step);
}

int ScrollingTextPanel::contentHeight() const
{
    return m_picture.height() + int(m_lines.size()) * fontMetrics().lineSpacing();
}

void ScrollingTextPanel::step()
{
    // The content enters at the bottom edge and leaves at the top: one full
    // pass is the panel's height plus the content's.
    m_offset = (m_offset + 1) % (height() + contentHeight() + 1);
    update();
}

void ScrollingTextPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect visible = event->rect();
    int y = height() - m_offset;
    if (!m_picture.isNull()) {
        const QRect picture(QPoint((width() - m_picture.width()) / 2, y), m_picture.size());
        if (picture.intersects(visible))
            painter.drawPixmap(picture.topLeft(), m_picture);
        y += m_picture.height();
    }
    const int lineHeight = fontMetrics().lineSpacing();
    painter.setPen(palette().color(QPalette::WindowText));
    // Only the lines within the panel are laid out and drawn.
    for (const QString &line : m_lines) {
        const QRect area(0, y, width(), lineHeight);
        if (!line.isEmpty() && area.intersects(visible))
            painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}
