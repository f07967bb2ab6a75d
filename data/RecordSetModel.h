#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class RecordSet;
class QItemSelectionModel;

// A view's model of a record set: one column per field, rows read from the
// server only as the view scrolls to them. Kept in step with the record
// set's current row through a selection model. Only the record being
// inserted or edited is editable: a change to one field is reported for that
// field alone, so that other bound editors keep what they hold.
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
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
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
