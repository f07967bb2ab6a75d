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

// What a statement gave back: its rows, or the rows it changed where known.
struct Answer
{
    std::unique_ptr<RowReader> rows;
    int affected = 0;
};

// What a link has sent: statements, and the waits for the server's answers.
struct Traffic
{
    int statements = 0;
    int roundTrips = 0;
};

// One open link to a database, as a backend's client library gives it. Kept
// inside the data layer: sessions and cursors speak to it, callers never do.
// Every call throws DbError. One still waiting at the statement timeout
// gives up; where the server itself may be gone, the link is dropped.
//
// Statements are sent without waiting and answered later: where the backend
// can, those sent one after another travel together and one wait reads all
// their answers. They go in groups: a failure in a group skips the rest of
// it, and a group runs in a transaction of its own where none is open.
class Connection
{
public:
    virtual ~Connection() = default;

    // Whether the link is known to be broken: dropped after a timeout, or
    // closed by the server (a restart). Looks without waiting.
    virtual bool isLost() const = 0;

    // Sends a statement in the open group; returns the ticket that answer()
    // takes. A statement sent with keep false is answered by nobody: its
    // failure is reported by the next answer() that reads it.
    virtual int send(const BoundStatement &statement, bool keep) = 0;
    // Closes the open group (on the way to the server, not waited for).
    virtual void endGroup() = 0;
    // Waits for the answer to a kept statement, reading those sent before
    // it. Throws its failure (or that of the statement of its group that
    // skipped it), or the unreported failure of one sent before without keep.
    virtual Answer answer(int ticket) = 0;
    virtual Traffic traffic() const = 0;

    // A group of one statement, waited for.
    Answer run(const BoundStatement &statement)
    {
        const int ticket = send(statement, true);
        endGroup();
        return answer(ticket);
    }
    int execute(const BoundStatement &statement) { return run(statement).affected; }

    // Starts a transaction; where the backend can, without waiting: a
    // failure is then reported with the next answer. Returns whether the
    // server has answered.
    virtual bool begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Runs a script of the backend's own DDL and data statements.
    virtual void runScript(const QString &script) = 0;
};
