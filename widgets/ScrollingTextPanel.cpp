#include "ScrollingTextPanel.h"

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

void ScrollingTextPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int y = height() - m_offset;
    if (!m_picture.isNull()) {
        painter.drawPixmap((width() - m_picture.width()) / 2, y, m_picture);
        y += m_picture.height();
    }
    const int lineHeight = fontMetrics().lineSpacing();
    painter.setPen(palette().color(QPalette::WindowText));
    for (const QString &line : m_lines) {
        painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}
