/*
 * Finds text a person would see cut in a window. textosCortados measures every title and value of
 * a table view's shown columns against the column width, titles in a bold version of the header
 * font. legendasEncobertas measures each plain single-line label's caption against its contents,
 * then checks whether a sibling drawn later covers the spot the text is drawn in.
 */
#include "TextosCortados.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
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
        // Column width 100 leaves 94 px, so a value measuring 95 px counts as cut; every row is
        // measured, scrolled out or not.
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

QStringList legendasEncobertas(const QWidget *janela)
{
    QStringList encobertas;
    for (const QLabel *label : janela->findChildren<QLabel *>()) {
        // Rich text and wrapped captions are skipped, as a single-line size would not measure
        // them.
        if (!label->isVisibleTo(janela) || label->text().isEmpty() || Qt::mightBeRichText(label->text())
            || label->wordWrap())
            continue;
        const QString nome = label->objectName() + QStringLiteral(" \"") + label->text() + u'"';
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        // TextShowMnemonic keeps an & marking a shortcut out of the width.
        const QSize texto = QFontMetrics(label->font()).size(Qt::TextShowMnemonic, label->text());
        if (texto.width() > area.width() || texto.height() > area.height())
            encobertas << nome + QStringLiteral(": cut");
        // Siblings made after the label are drawn above it.
        const QRect onde = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                               texto.boundedTo(area.size()), area)
                               .translated(label->pos());
        bool depois = false;
        // children() lists siblings in creation order, so those after the label are drawn above
        // it.
        for (const QObject *o : label->parentWidget()->children()) {
            const auto *irmao = qobject_cast<const QWidget *>(o);
            if (o == label)
                depois = true;
            else if (depois && irmao && irmao->isVisibleTo(janela) && irmao->geometry().intersects(onde))
                encobertas << nome + QStringLiteral(": under ") + irmao->objectName();
        }
    }
    return encobertas;
}
