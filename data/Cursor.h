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
    // Appends up to n rows. Returns false once the statement has no more.
    bool fetch(int n, QVector<RowValues> &rows);
    bool exhausted() const { return m_exhausted; }
    // Lets go of the server side; serverClosesIt when the transaction ends anyway.
    void detach(bool serverClosesIt);
    void close();

protected:
    virtual void start() = 0;                               // runs the statement, fills m_columns
    virtual int read(int n, QVector<RowValues> &rows) = 0;  // rows read
    virtual void skip(int n) = 0;
    virtual void release(bool serverClosesIt) = 0;  // frees the server's side

    void closeQuietly();  // for destructors

    QPointer<Session> m_session;
    Statement m_statement;
    Params m_params;
    QVector<ColumnInfo> m_columns;

private:
    bool m_attached = false;
    bool m_exhausted = false;
    int m_delivered = 0;
};

// Forward-only query on the driver (the embedded database, the OCI driver).
class QueryCursor : public Cursor
{
public:
    QueryCursor(Session *session, const Statement &statement, const Params &params);
    ~QueryCursor() override;

protected:
    void start() override;
    int read(int n, QVector<RowValues> &rows) override;
    void skip(int n) override;
    void release(bool serverClosesIt) override;

private:
    std::unique_ptr<RowReader> m_reader;
    bool m_rerun = false;  // run again after a transaction ended: the columns keep their first typing
};

// Server-side cursor (DECLARE ... FETCH), so that opening a large statement
// reads only what is shown and closing it reads nothing more.
class ServerCursor : public Cursor
{
public:
    using Cursor::Cursor;
    ~ServerCursor() override;

protected:
    void start() override;
    int read(int n, QVector<RowValues> &rows) override;
    void skip(int n) override;
    void release(bool serverClosesIt) override;

private:
    QString m_name;
};
