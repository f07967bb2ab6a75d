/*
 * FonteQueCabe steps a too-wide font down by half points until the text fits or 6 points is
 * reached.
 */
#include "FonteDasJanelas.h"

#include <QFontInfo>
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
    constexpr qreal kMenor = 6;
    QFont cabe = font;
    // A font sized in pixels goes on in points.
    if (cabe.pointSizeF() <= 0)
        cabe.setPointSizeF(QFontInfo(font).pointSizeF());
    // Example: a 9-point font too wide tries 8.5, then 8, and so on, stopping at the first size
    // that fits or at 6.
    if (QFontMetrics(font).horizontalAdvance(text) <= width || cabe.pointSizeF() <= kMenor)
        return font;
    do
        cabe.setPointSizeF(qMax(kMenor, cabe.pointSizeF() - 0.5));
    while (cabe.pointSizeF() > kMenor && QFontMetrics(cabe).horizontalAdvance(text) > width);
    return cabe;
}
