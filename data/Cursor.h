#pragma once

#include "Statement.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class RowReader;
class Session;
using Params = QVariantHash;
using RowValues = QVector<QVariant>;

// Kind of a result column as the record set types its field.
enum class FieldType { Float, Integer, String, DateTime };

struct ColumnInfo
{
    QString name;  // upper case
    FieldType type;
    int size = 0;  // characters a text column holds; 0 where not known
};

// Reads a select statement lazily, a batch at a time. When the session's
// transaction ends (and with it, on some backends, the server's cursor), the
// cursor detaches; a later read runs the statement again and skips the rows
// already delivered.
class Cursor
{
public:
    Cursor(Session *session, const Statement &statement, const Params &params);
    virtual ~Cursor();

    const QVector<ColumnInfo> &columns() const { return m_columns; }
    // Sends the statement and the read of its first n rows without waiting
    // for them, so that several cursors open in one round trip; the next
    // fetch() reads them.
    void request(int n);
    // Appends up to n rows. Returns false once the statement has no more.
    bool fetch(int n, QVector<RowValues> &rows);
    bool exhausted() const { return m_exhausted; }
    // Whether rows asked for by request() wait on the link, unread.
    bool awaitsRows() const { return m_requested > 0; }
    // Lets go of the server side; serverClosesIt when the transaction ends anyway.
    void detach(bool serverClosesIt);
    void close();

protected:
    virtual void start() = 0;  // runs or sends the statement
    virtual void skip(int n) = 0;
    virtual void send(int n) = 0;                       // asks for the next n rows
    virtual int receive(QVector<RowValues> &rows) = 0;  // the rows asked for, and m_columns
    virtual void release(bool serverClosesIt) = 0;      // frees the server's side

    void closeQuietly();  // for destructors

    QPointer<Session> m_session;
    Statement m_statement;
    Params m_params;
    QVector<ColumnInfo> m_columns;

private:
    void abandon();  // after its start or first read failed

    bool m_attached = false;
    bool m_exhausted = false;
    int m_delivered = 0;
    int m_requested = 0;  // rows asked for by request(), not yet read
};

// Forward-only query on the driver (the embedded database, the OCI driver).
class QueryCursor : public Cursor
{
public:
    QueryCursor(Session *session, const Statement &statement, const Params &params);
    ~QueryCursor() override;

protected:
    void start() override;
    void skip(int n) override;
    void send(int n) override { m_asked = n; }
    int receive(QVector<RowValues> &rows) override;
    void release(bool serverClosesIt) override;

private:
    std::unique_ptr<RowReader> m_reader;
    int m_asked = 0;
    bool m_rerun = false;  // run again after a transaction ended: the columns keep their first typing
};

// Server-side cursor (DECLARE ... FETCH), so that opening a large statement
// reads only what is shown and closing it reads nothing more. The
// transaction's start, the DECLARE and the first FETCH travel together, and
// the CLOSE of a cursor read to its end is not waited for.
class ServerCursor : public Cursor
{
public:
    using Cursor::Cursor;
    ~ServerCursor() override;

protected:
    void start() override;
    void skip(int n) override;
    void send(int n) override;
    int receive(QVector<RowValues> &rows) override;
    void release(bool serverClosesIt) override;

private:
    QString m_name;
    QVector<BoundStatement> m_ahead;  // to travel with the next FETCH
    SentGroup m_fetch;
    int m_asked = 0;
};
