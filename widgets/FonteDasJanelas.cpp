#include "FonteDasJanelas.h"

#include <QFontMetrics>
#include <QString>

QFont FonteDasJanelas(const QFont &base)
{
    QFont font = base;
    font.setPointSize(8);
    return font;
}

QFont FonteQueCabe(const QFont &font, const QString &text, int width)
{
    QFont cabe = font;
    while (cabe.pointSizeF() > 6 && QFontMetrics(cabe).horizontalAdvance(text) > width)
        cabe.setPointSizeF(cabe.pointSizeF() - 0.5);
    return cabe;
}
