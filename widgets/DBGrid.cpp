/*
 * Shows a record set's model in a read-only table view through a proxy that adds column titles,
 * alignments and a mark on the current row. setDataSource builds that proxy once, over the
 * source's record set and model. addColumn fills the proxy's tables and the grid's list of shown
 * columns. applyColumns then hides every column and unhides and orders the listed ones, and it
 * runs again after each model reset. setDataSource must come before addColumn and setRowIndicator,
 * which reach the proxy through its pointer.
 */
#include "DBGrid.h"

#include "DataSource.h"
#include "FonteDasJanelas.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"

#include <QFontDatabase>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>

// Column titles and alignments over the record set's model, and the row
// indicator's mark on the current row.
class GridColumns : public QIdentityProxyModel
{
public:
    GridColumns(RecordSet *dataSet, QObject *parent) : QIdentityProxyModel(parent), m_dataSet(dataSet)
    {
        // The vertical header is refreshed for every row when the current row moves, so the mark
        // leaves the old row and appears on the new one; with no rows there is no range to signal.
        connect(dataSet, &RecordSet::currentRowChanged, this, [this] {
            if (rowCount() > 0)
                emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        });
    }

    QHash<int, QString> titles;
    QHash<int, Qt::Alignment> titleAlignments, alignments;
    bool indicator = true;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical) {
            if (role == Qt::DisplayRole)
                return indicator && section == m_dataSet->recNo() ? QStringLiteral("\u25B6") : QString();
            return QIdentityProxyModel::headerData(section, orientation, role);
        }
        if (role == Qt::DisplayRole && titles.contains(section))
            return titles.value(section);
        // Vertical centring is added to the stored horizontal alignment, so a column given
        // AlignRight is right-aligned and vertically centred.
        if (role == Qt::TextAlignmentRole && titleAlignments.contains(section))
            return QVariant::fromValue(titleAlignments.value(section) | Qt::AlignVCenter);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && alignments.contains(index.column()))
            return QVariant::fromValue(alignments.value(index.column()) | Qt::AlignVCenter);
        return QIdentityProxyModel::data(index, role);
    }

private:
    RecordSet *m_dataSet;
};

QFont fonteTahomaPequena(const QFont &base)
{
    QFont font = FonteDasJanelas(base);
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        font.setFamily(QStringLiteral("Tahoma"));
    return font;
}

DBGrid::DBGrid(QWidget *parent) : QTableView(parent)
{
    setFont(fonteTahomaPequena(font()));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at one text line of the font just set, plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);
}

DBGrid::DBGrid(DataSource *source, QWidget *parent) : DBGrid(parent)
{
    setDataSource(source);
}

void DBGrid::setDataSource(DataSource *source)
{
    // The proxy is built here and nowhere else, so this is called once.
    Q_ASSERT(!m_columns);
    m_columns = new GridColumns(source->dataSet(), this);
    m_columns->setSourceModel(source->model());
    setModel(m_columns);
    // The selection model is handed over only after setModel, which creates it for the new model.
    source->model()->follow(selectionModel());
    // A reset can change the column count, so the hidden and shown columns are worked out again.
    connect(m_columns, &QAbstractItemModel::modelReset, this, &DBGrid::applyColumns);
}

void DBGrid::addColumn(Field *field, const QString &title, int width, Qt::Alignment titleAlignment,
                       Qt::Alignment alignment)
{
    m_columns->titles.insert(field->index(), title);
    m_columns->titleAlignments.insert(field->index(), titleAlignment);
    m_columns->alignments.insert(field->index(), alignment);
    m_shown << Column{field->index(), width};
    applyColumns();
}

void DBGrid::setRowIndicator(bool on)
{
    m_columns->indicator = on;
    verticalHeader()->setVisible(on);
}

void DBGrid::applyColumns()
{
    QHeaderView *header = horizontalHeader();
    // Every column is hidden first, so a field that was never added stays out of view.
    for (int c = 0; c < m_columns->columnCount(); ++c)
        setColumnHidden(c, true);
    for (int i = 0; i < m_shown.size(); ++i) {
        const Column &column = m_shown.at(i);
        // A field beyond the model's current columns is skipped now and placed on a later reset
        // that brings it in.
        if (column.field >= m_columns->columnCount())
            continue;
        setColumnHidden(column.field, false);
        // Moving the field's section to visual position i keeps the columns in the order they were
        // added; the third one added goes to position 2 whatever its field index.
        header->moveSection(header->visualIndex(column.field), i);
        setColumnWidth(column.field, column.width);
    }
}
