/*
 * Fills a three-column table from the given dossiers, in the order received, and reads back the
 * dossier whose row is current when the dialog closes.
 */
#include "UEscolheProcesso.h"
#include "ui_EscolheProcesso.h"

#include <QPushButton>
#include <QTableWidget>

TFEscolheProcesso::TFEscolheProcesso(const QVector<ProcessoRepetido> &processos, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::FEscolheProcesso>()), m_processos(processos)
{
    m_ui->setupUi(this);
    QTableWidget *grid = m_ui->GridProcessos;
    grid->setRowCount(int(processos.size()));
    for (int row = 0; row < processos.size(); ++row) {
        const ProcessoRepetido &p = processos.at(row);
        const QStringList valores{p.numero, p.unidade, p.interessado};
        for (int column = 0; column < valores.size(); ++column)
            grid->setItem(row, column, new QTableWidgetItem(valores.at(column)));
    }
    grid->resizeColumnsToContents();
    // Selecting the first row makes the default visible; escolhido would fall back to index 0
    // anyway when no row is current.
    grid->selectRow(0);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    grid->setFocus();
}

TFEscolheProcesso::~TFEscolheProcesso() = default;

ProcessoRepetido TFEscolheProcesso::escolhido() const
{
    const int row = m_ui->GridProcessos->currentRow();
    // A row of -1 maps to the first dossier; on an empty list QVector::value returns a
    // default-constructed entry with code 0.
    return m_processos.value(row < 0 ? 0 : row);
}
