/*
 * Paints the label's text twice, first in the shadow colour shifted one pixel down and right, then
 * in the foreground colour on top.
 */
#include "ShadowLabel.h"

#include <QPainter>

ShadowLabel::ShadowLabel(QWidget *parent) : QLabel(parent)
{ }

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(m_shadow);
    painter.drawText(area.translated(1, 1), int(alignment()), text());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, int(alignment()), text());
}
