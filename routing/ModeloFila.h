#pragma once

#include "FilaDoSetor.h"

#include <QAbstractTableModel>
#include <QDate>

// The grid's model of a sector's queue: the queue's columns as texts, rows
// read from the server only as the grid scrolls to them. A click on a
// column's title asks for the queue in that column's order.
class ModeloFila : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeloFila(FilaDoSetor *fila, QObject *parent = nullptr);

    // The day from which the days waiting are counted (the server's).
    void setHoje(const QDate &hoje);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void sort(int column, Qt::SortOrder order) override;

    FilaDoSetor::Coluna ordem() const { return m_ordem; }
    bool decrescente() const { return m_decrescente; }

signals:
    // The queue is to be read again in the order asked for.
    void ordemPedida();

private:
    FilaDoSetor *m_fila;
    QDate m_hoje;
    FilaDoSetor::Coluna m_ordem = FilaDoSetor::Desde;
    bool m_decrescente = false;
    int m_linhas = 0;
};
