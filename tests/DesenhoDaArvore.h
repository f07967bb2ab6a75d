#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <functional>

// A tree view's nodes in display order, one caption a line, indented by
// depth, so that a test compares a whole tree with one list.
inline QStringList desenhoDaArvore(QTreeWidget *tree)
{
    QStringList linhas;
    std::function<void(QTreeWidgetItem *, int)> percorre = [&](QTreeWidgetItem *item, int profundidade) {
        linhas << QString(2 * profundidade, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            percorre(item->child(i), profundidade + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        percorre(tree->topLevelItem(i), 0);
    return linhas;
}
