#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class RecordSet;
class QItemSelectionModel;

// A grid's view of a record set: one column per field, rows read from the
// server only as the view scrolls to them. Kept in step with the record
// set's current row through a selection model.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordSetModel(RecordSet *recordSet, QObject *parent = nullptr);

    RecordSet *recordSet() const { return m_recordSet; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The selection's current row follows the record set, and the record
    // set's current row follows the selection.
    void follow(QItemSelectionModel *selection);

private:
    QPointer<RecordSet> m_recordSet;
    int m_columns = 0;
    bool m_syncing = false;
};
