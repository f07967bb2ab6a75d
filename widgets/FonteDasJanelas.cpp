#include "FonteDasJanelas.h"

QFont FonteDasJanelas(const QFont &base)
{
    QFont font = base;
    font.setPointSize(8);
    return font;
}
