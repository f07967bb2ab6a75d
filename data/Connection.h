#pragma once

#include "Cursor.h"
#include "Statement.h"

#include <memory>

// The rows of one result, read in order.
class RowReader
{
public:
    virtual ~RowReader() = default;
    virtual const QVector<ColumnInfo> &columns() const = 0;
    // Appends up to n rows; returns how many were read.
    virtual int read(int n, QVector<RowValues> &rows) = 0;
};

// One open link to a database, as a backend's client library gives it. Kept
// inside the data layer: sessions and cursors speak to it, callers never do.
// Every call throws DbError. One still waiting at the statement timeout
// gives up; where the server itself may be gone, the link is dropped.
class Connection
{
public:
    virtual ~Connection() = default;

    // Whether the link is known to be broken: dropped after a timeout, or
    // closed by the server (a restart). Looks without waiting.
    virtual bool isLost() const = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Runs a statement that returns no rows; the rows affected where known.
    virtual int execute(const BoundStatement &statement) = 0;
    // Runs a statement and reads its rows as they are asked for.
    virtual std::unique_ptr<RowReader> select(const BoundStatement &statement) = 0;
    // Runs a script of the backend's own DDL and data statements.
    virtual void runScript(const QString &script) = 0;
};
