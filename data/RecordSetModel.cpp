/*
 * Adapts a record set to a Qt table model by turning its reset, row and value signals into the
 * model's begin and end notifications, so each "about to" signal must come before its matching
 * completion signal. Cells are read straight from the record set's rows, display text is formatted
 * by the field's type, and edits go through the field of the record being edited. follow() ties a
 * selection model's current row to the record set's current row both ways, and m_syncing keeps
 * each side from echoing the other.
 */
#include "RecordSetModel.h"

#include "Errors.h"
#include "Field.h"
#include "RecordSet.h"

#include <QItemSelectionModel>

RecordSetModel::RecordSetModel(RecordSet *recordSet, QObject *parent)
    : QAbstractTableModel(parent), m_recordSet(recordSet)
{
    connect(recordSet, &RecordSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(recordSet, &RecordSet::wasReset, this, [this] {
        // The column count is taken again after each reset, since reopening may change the fields;
        // a closed record set shows no columns.
        m_columns = m_recordSet->isOpen() ? m_recordSet->fieldCount() : 0;
        endResetModel();
    });
    connect(recordSet, &RecordSet::rowsAboutToBeAdded, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(recordSet, &RecordSet::rowsAdded, this, [this] { endInsertRows(); });
    connect(recordSet, &RecordSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(recordSet, &RecordSet::rowRemoved, this, [this] { endRemoveRows(); });
    connect(recordSet, &RecordSet::rowChanged, this, [this](int row) {
        // A row outside the model, such as -1 when there is no current row, sends no notification.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, qMax(0, m_columns - 1)));
    });
    connect(recordSet, &RecordSet::valueChanged, this, [this](int row, int column) {
        if (row >= 0 && row < rowCount() && column < m_columns)
            emit dataChanged(index(row, column), index(row, column));
    });
    // Taken here as well, for a record set that is already open before any reset signal arrives.
    m_columns = recordSet->isOpen() ? recordSet->fieldCount() : 0;
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_recordSet || !m_recordSet->isOpen() ? 0 : m_recordSet->rowCount();
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_recordSet || index.row() >= rowCount() || index.column() >= m_columns)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Edit role returns the stored value unchanged, so editors get the typed value; only display
    // role goes through Field::text.
    const QVariant value = m_recordSet->value(index.row(), index.column());
    if (role == Qt::EditRole)
        return value;
    return Field::text(value, m_recordSet->field(index.column())->type());
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && m_recordSet && section < m_columns)
        return m_recordSet->field(section)->displayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only cells on the current row, while it is being inserted or edited, are editable.
    if (index.isValid() && m_recordSet && index.row() == m_recordSet->recNo()
        && (m_recordSet->state() == RecordSet::State::Insert || m_recordSet->state() == RecordSet::State::Edit))
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Because of the flags check, the field's setValue writes the record set's current record,
    // which is the row this index names.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // A view cannot take an exception: a value that does not convert is refused.
    try {
        m_recordSet->field(index.column())->setValue(value);
    } catch (const ConversionError &) {
        return false;
    }
    return true;
}

bool RecordSetModel::canFetchMore(const QModelIndex &parent) const
{
    // The view calls this as it scrolls near the end; fetchMore then reads the next batch, which
    // arrives through rowsAboutToBeAdded and rowsAdded.
    return !parent.isValid() && m_recordSet && m_recordSet->isOpen() && !m_recordSet->allFetched();
}

void RecordSetModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_recordSet->fetchMore();
}

void RecordSetModel::follow(QItemSelectionModel *selection)
{
    auto toView = [this, selection](int row) {
        if (m_syncing)
            return;
        m_syncing = true;
        // The view may see this model through a proxy of the same rows.
        const QAbstractItemModel *shown = selection->model();
        // The column the view has made current stays: it may have moved it
        // off a hidden one, from which the arrow keys would not move.
        const int column = selection->currentIndex().isValid() ? selection->currentIndex().column() : 0;
        // A row the shown model does not have clears the current index rather than pointing at a
        // wrong row.
        if (row >= 0 && row < shown->rowCount())
            selection->setCurrentIndex(shown->index(row, column),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            selection->clearCurrentIndex();
        m_syncing = false;
    };
    connect(m_recordSet, &RecordSet::currentRowChanged, selection, toView);
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid() || !m_recordSet || !m_recordSet->isOpen())
            return;
        // The record set refuses moves while inserting or editing, so in that state the selection
        // is left where the user put it.
        if (m_recordSet->state() != RecordSet::State::Browse)
            return;
        m_syncing = true;
        m_recordSet->moveTo(current.row());
        m_syncing = false;
    });
    // Aligns the selection with the current row at once, before any move is signalled.
    toView(m_recordSet->recNo());
}
