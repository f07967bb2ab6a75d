#include "Cursor.h"

#include "Connection.h"
#include "DbError.h"
#include "Session.h"

Cursor::Cursor(Session *session, const Statement &statement, const Params &params)
    : m_session(session), m_statement(statement), m_params(params)
{ }

Cursor::~Cursor()
{
    // Subclasses release their own side; here the session forgets the cursor.
    if (m_session)
        m_session->cursorDestroyed(this);
}

bool Cursor::fetch(int n, QVector<RowValues> &rows)
{
    if (m_exhausted)
        return false;
    m_session->checkLink();
    if (!m_attached) {
        m_session->cursorOpened(this);
        try {
            start();
        } catch (const DbError &) {
            m_session->cursorFinished(this);
            throw;
        }
        m_attached = true;
        if (m_delivered > 0)
            skip(m_delivered);
    }
    const int got = read(n, rows);
    m_delivered += got;
    if (got < n) {
        m_exhausted = true;
        close();
    }
    return !m_exhausted;
}

void Cursor::closeQuietly()
{
    try {
        close();
    } catch (const DbError &) {
        // The session is gone or broken; its transaction ends with it.
    }
}

void Cursor::detach(bool serverClosesIt)
{
    if (!m_attached)
        return;
    m_attached = false;
    if (m_session)
        release(serverClosesIt);
}

void Cursor::close()
{
    if (!m_attached)
        return;
    m_attached = false;
    if (!m_session)
        return;
    release(false);
    m_session->cursorFinished(this);
}

QueryCursor::QueryCursor(Session *session, const Statement &statement, const Params &params)
    : Cursor(session, statement, params)
{ }

QueryCursor::~QueryCursor()
{
    closeQuietly();
}

void QueryCursor::start()
{
    m_reader = m_session->select(m_session->bind(m_statement, m_params));
    // Run again after a transaction ended, the statement keeps its first typing.
    m_rerun = !m_columns.isEmpty();
    if (!m_rerun)
        m_columns = m_reader->columns();
}

int QueryCursor::read(int n, QVector<RowValues> &rows)
{
    const int got = m_reader->read(n, rows);
    // Columns whose first values were empty are typed by the first rows that hold one.
    if (!m_rerun)
        m_columns = m_reader->columns();
    return got;
}

void QueryCursor::skip(int n)
{
    QVector<RowValues> passed;
    while (n > 0) {
        const int got = m_reader->read(qMin(n, 1000), passed);
        if (got == 0)
            return;
        n -= got;
        passed.clear();
    }
}

void QueryCursor::release(bool)
{
    m_reader.reset();
}

ServerCursor::~ServerCursor()
{
    closeQuietly();
}

void ServerCursor::start()
{
    m_session->ensureReadTransaction();
    m_name = m_session->nextCursorName();
    BoundStatement declare = m_session->bind(m_statement, m_params);
    declare.text = QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(m_name, declare.text);
    m_session->run(declare);
}

int ServerCursor::read(int n, QVector<RowValues> &rows)
{
    const auto reader = m_session->select(
        BoundStatement(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(n).arg(m_name)));
    if (m_columns.isEmpty())
        m_columns = reader->columns();
    return reader->read(n, rows);
}

void ServerCursor::skip(int n)
{
    m_session->run(BoundStatement(QStringLiteral("MOVE FORWARD %1 IN %2").arg(n).arg(m_name)));
}

void ServerCursor::release(bool serverClosesIt)
{
    if (!serverClosesIt)
        m_session->run(BoundStatement(QStringLiteral("CLOSE %1").arg(m_name)), false);
}
