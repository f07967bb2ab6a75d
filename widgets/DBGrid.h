#pragma once

#include <QTableView>

class DataSource;
class Field;
class GridColumns;

// A read-only data grid on a data source: whole-row selection that follows
// the record set's current row, the columns the window adds (title, width,
// alignment; the other fields' columns hidden), resizable columns, row
// lines, an optional row indicator and a small Tahoma font where installed.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    // A form creates the grid first and gives it its data source afterwards.
    explicit DBGrid(QWidget *parent = nullptr);
    explicit DBGrid(DataSource *source, QWidget *parent = nullptr);

    // The data source the grid shows; given once, before any column.
    void setDataSource(DataSource *source);

    // Shows the field as a column, after those added before.
    void addColumn(Field *field, const QString &title, int width, Qt::Alignment titleAlignment = Qt::AlignLeft,
                   Qt::Alignment alignment = Qt::AlignLeft);
    void setRowIndicator(bool on);

private:
    void applyColumns();

    struct Column
    {
        int field;
        int width;
    };
    GridColumns *m_columns = nullptr;
    QList<Column> m_shown;
};

// The 8-point Tahoma of the grids; the windows' own family where Tahoma is missing.
QFont fonteTahomaPequena(const QFont &base);
