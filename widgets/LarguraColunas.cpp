#include "LarguraColunas.h"

#include "data/Field.h"
#include "data/RecordSet.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace {

constexpr int kMargemCelula = 8;
// A title's margins and the room of a sort mark beside it.
constexpr int kMargemTitulo = 16;
// Wider than this a column would hide the others: its longest values are cut.
constexpr int kLarguraMaxima = 600;

}  // namespace

void AjustaColunasAosCampos(QTableView *view, const RecordSet &query)
{
    const QFontMetrics celula = view->fontMetrics();
    const int letra = celula.averageCharWidth();
    // Styles may draw titles in bold: measured so, they fit either way.
    QFont negrito = view->horizontalHeader()->font();
    negrito.setBold(true);
    const QFontMetrics titulo(negrito);
    const QAbstractItemModel *model = view->model();
    for (int i = 0; i < query.fieldCount(); ++i) {
        const Field *f = query.field(i);
        const int letras = f->type() == FieldType::String ? qBound(10, f->size(), 70) : 12;
        int largura = letras * letra + kMargemCelula;
        if (model) {
            largura = qMax(largura,
                           titulo.horizontalAdvance(model->headerData(i, Qt::Horizontal).toString()) + kMargemTitulo);
            for (int r = 0; r < model->rowCount(); ++r)
                largura = qMax(largura, celula.horizontalAdvance(model->index(r, i).data().toString()) + kMargemCelula);
        }
        view->setColumnWidth(i, qMin(largura, kLarguraMaxima));
    }
}
