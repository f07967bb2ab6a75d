/*
 * Cuts text at a delimiter with Qt's split, keeping empty pieces but dropping a trailing empty
 * one.
 */
#include "Split.h"

QStringList Split(const QString &delimitador, const QString &texto)
{
    if (texto.isEmpty())
        return {};
    if (delimitador.isEmpty())
        return {texto};
    QStringList itens = texto.split(delimitador, Qt::KeepEmptyParts);
    if (itens.last().isEmpty())
        itens.removeLast();
    return itens;
}
