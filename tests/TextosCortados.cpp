#include "TextosCortados.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

QStringList textosCortados(const QTableView *view)
{
    // Cells and titles keep a few pixels of margin on each side.
    constexpr int kMargens = 6;
    QFont negrito = view->horizontalHeader()->font();
    negrito.setBold(true);
    const QFontMetrics titulo(negrito), celula(view->font());
    const QAbstractItemModel *model = view->model();
    QStringList cortados;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        const int largura = view->columnWidth(c) - kMargens;
        const QString texto = model->headerData(c, Qt::Horizontal).toString();
        if (titulo.horizontalAdvance(texto) > largura)
            cortados << texto;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString valor = model->index(r, c).data().toString();
            if (celula.horizontalAdvance(valor) > largura)
                cortados << valor;
        }
    }
    return cortados;
}
