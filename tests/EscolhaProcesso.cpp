/*
 * Queues an answer for the dossier choice window on the modal driver. The handler reads the grid,
 * records the rows and the preselected row when asked, then cancels or steps down to the row and
 * presses Enter.
 */
#include "EscolhaProcesso.h"

#include "Controles.h"
#include "ModalDriver.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

void escolheProcesso(ModalDriver &driver, int linha, QStringList *linhas, int *preselecionada)
{
    driver.thenWindow("TFEscolheProcesso", [linha, linhas, preselecionada](QWidget *w) {
        QTableWidget *grid = controle<QTableWidget>(w, "GridProcessos");
        for (int row = 0; linhas && row < grid->rowCount(); ++row)
            *linhas << QStringLiteral("%1 | %2 | %3")
                           .arg(grid->item(row, 0)->text(), grid->item(row, 1)->text(), grid->item(row, 2)->text());
        if (preselecionada)
            *preselecionada = grid->currentRow();
        if (linha < 0) {
            controle<QPushButton>(w, "btnCancelar")->click();
            return;
        }
        // Only down presses are sent, so a row above the preselected one leaves Enter on the
        // preselected row.
        for (int row = grid->currentRow(); row < linha; ++row)
            QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
}
