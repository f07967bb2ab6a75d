#include "ShadowLabel.h"

#include <QGraphicsDropShadowEffect>

ShadowLabel::ShadowLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(0);
    shadow->setOffset(1, 1);
    shadow->setColor(Qt::white);
    setGraphicsEffect(shadow);
}

void ShadowLabel::setShadowColor(const QColor &color)
{
    static_cast<QGraphicsDropShadowEffect *>(graphicsEffect())->setColor(color);
}
