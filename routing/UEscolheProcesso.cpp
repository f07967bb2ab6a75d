#include "UEscolheProcesso.h"

#include "ControlesProcesso.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFEscolheProcesso::TFEscolheProcesso(const QVector<ProcessoRepetido> &processos, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_processos(processos)
{
    setObjectName(QStringLiteral("FEscolheProcesso"));
    setWindowTitle(QStringLiteral("Processos com o Mesmo Número"));
    Label1 = named(new QLabel(QStringLiteral("Há mais de um processo com este número. Escolha o processo:"), this),
                   "Label1");

    GridProcessos = named(new QTableWidget(int(processos.size()), 3, this), "GridProcessos");
    GridProcessos->setHorizontalHeaderLabels(
        {QStringLiteral("Processo"), QStringLiteral("Unidade"), QStringLiteral("Interessado")});
    GridProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridProcessos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProcessos->verticalHeader()->hide();
    GridProcessos->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < processos.size(); ++row) {
        const ProcessoRepetido &p = processos.at(row);
        const QStringList valores{p.numero, p.unidade, p.interessado};
        for (int column = 0; column < valores.size(); ++column)
            GridProcessos->setItem(row, column, new QTableWidgetItem(valores.at(column)));
    }
    GridProcessos->resizeColumnsToContents();
    GridProcessos->selectRow(0);
    connect(GridProcessos, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    auto *botoes = new QDialogButtonBox(this);
    btnOK = named(botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "btnOK");
    btnCancelar = named(botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole), "btnCancelar");
    btnOK->setDefault(true);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(GridProcessos, 1);
    layout->addWidget(botoes);
    resize(600, 220);
    GridProcessos->setFocus();
}

ProcessoRepetido TFEscolheProcesso::escolhido() const
{
    const int row = GridProcessos->currentRow();
    return m_processos.value(row < 0 ? 0 : row);
}
