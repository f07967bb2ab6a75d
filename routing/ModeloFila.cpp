/*
 * Presents FilaDoSetor's qryFila to a view, turning the record set's reset and rows-added signals
 * into the model's matching begin and end calls and keeping the row count in m_linhas. Cells come
 * from FilaDoSetor::texto with the day given to setHoje. sort reorders nothing itself: it records
 * the order asked for and emits ordemPedida, so whoever owns the queue reopens it in that order.
 */
#include "ModeloFila.h"

#include "data/RecordSet.h"

ModeloFila::ModeloFila(FilaDoSetor *fila, QObject *parent) : QAbstractTableModel(parent), m_fila(fila)
{
    RecordSet *query = fila->qryFila;
    connect(query, &RecordSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(query, &RecordSet::wasReset, this, [this, query] {
        // m_linhas changes only between the begin and end calls, so the view never sees a count
        // that was not announced; a closed query shows no rows.
        m_linhas = query->isOpen() ? query->rowCount() : 0;
        endResetModel();
    });
    connect(query, &RecordSet::rowsAboutToBeAdded, this, [this](int first, int last) {
        beginInsertRows({}, first, last);
    });
    connect(query, &RecordSet::rowsAdded, this, [this, query] {
        m_linhas = query->rowCount();
        endInsertRows();
    });
}

void ModeloFila::setHoje(const QDate &hoje)
{
    m_hoje = hoje;
    // Only the Dias column depends on the day, so only it is reported as changed, and an empty
    // model reports nothing.
    if (m_linhas > 0)
        emit dataChanged(index(0, FilaDoSetor::Dias), index(m_linhas - 1, FilaDoSetor::Dias));
}

int ModeloFila::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_linhas;
}

int ModeloFila::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FilaDoSetor::NumeroDeColunas;
}

QVariant ModeloFila::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas)
        return {};
    const auto coluna = FilaDoSetor::Coluna(index.column());
    if (role == Qt::TextAlignmentRole && (coluna == FilaDoSetor::Dias || coluna == FilaDoSetor::Desde))
        return int(coluna == FilaDoSetor::Dias ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    return m_fila->texto(index.row(), coluna, m_hoje);
}

QVariant ModeloFila::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= FilaDoSetor::NumeroDeColunas)
        return QAbstractTableModel::headerData(section, orientation, role);
    return FilaDoSetor::tituloDaColuna(FilaDoSetor::Coluna(section));
}

bool ModeloFila::canFetchMore(const QModelIndex &parent) const
{
    // Rows are read from the server only while the query is open and still has unread rows.
    return !parent.isValid() && m_fila->qryFila->isOpen() && !m_fila->qryFila->allFetched();
}

void ModeloFila::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_fila->qryFila->fetchMore();
}

void ModeloFila::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= FilaDoSetor::NumeroDeColunas)
        return;
    const auto ordem = FilaDoSetor::Coluna(column);
    const bool decrescente = order == Qt::DescendingOrder;
    // A request for the order already in use emits nothing, so the queue is not read again.
    if (ordem == m_ordem && decrescente == m_decrescente)
        return;
    m_ordem = ordem;
    m_decrescente = decrescente;
    emit ordemPedida();
}
