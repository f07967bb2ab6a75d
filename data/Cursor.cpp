#include "Cursor.h"

#include "Connection.h"
#include "DbError.h"
#include "Session.h"

#include <utility>

Cursor::Cursor(Session *session, const Statement &statement, const Params &params)
    : m_session(session), m_statement(statement), m_params(params)
{ }

Cursor::~Cursor()
{
    // Subclasses release their own side; here the session forgets the cursor.
    if (m_session)
        m_session->cursorDestroyed(this);
}

void Cursor::request(int n)
{
    if (m_exhausted || m_attached || m_requested > 0)
        return;
    m_session->checkLink();
    m_session->cursorOpened(this);
    try {
        start();
        if (m_delivered > 0)
            skip(m_delivered);
        send(n);
    } catch (...) {
        abandon();
        throw;
    }
    m_requested = n;
}

bool Cursor::fetch(int n, QVector<RowValues> &rows)
{
    if (m_exhausted)
        return false;
    // A link found lost detaches the cursor (a read asked for included): it starts again.
    m_session->checkLink();
    int got = 0;
    if (m_attached) {
        send(n);
        got = receive(rows);
    } else {
        request(n);
        n = m_requested;
        m_requested = 0;
        try {
            got = receive(rows);
        } catch (...) {
            abandon();
            throw;
        }
        m_attached = true;
    }
    m_delivered += got;
    if (got < n) {
        m_exhausted = true;
        close();
    }
    return !m_exhausted;
}

void Cursor::abandon()
{
    // What failed started nothing on the server that stays open.
    release(true);
    m_session->cursorFinished(this);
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
    if (m_requested > 0) {  // asked for and not read: its answer goes unread
        m_requested = 0;
        release(true);
        return;
    }
    if (!m_attached)
        return;
    m_attached = false;
    if (m_session)
        release(serverClosesIt);
}

void Cursor::close()
{
    if (m_requested > 0 && m_session) {
        // Asked for and never read: its answer says whether there is a cursor to close.
        m_requested = 0;
        QVector<RowValues> unread;
        try {
            receive(unread);
        } catch (...) {
            abandon();
            throw;
        }
        m_attached = true;
    }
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
    m_reader = m_session->receive(m_session->request({m_session->bind(m_statement, m_params)})).rows;
    // Run again after a transaction ended, the statement keeps its first typing.
    m_rerun = !m_columns.isEmpty();
    if (!m_rerun)
        m_columns = m_reader->columns();
}

int QueryCursor::receive(QVector<RowValues> &rows)
{
    const int got = m_reader->read(m_asked, rows);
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
    m_ahead = {declare};
}

void ServerCursor::skip(int n)
{
    m_ahead << BoundStatement(QStringLiteral("MOVE FORWARD %1 IN %2").arg(n).arg(m_name));
}

void ServerCursor::send(int n)
{
    QVector<BoundStatement> group = std::exchange(m_ahead, {});
    group << BoundStatement(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(n).arg(m_name));
    m_fetch = m_session->request(group);
    m_asked = n;
}

int ServerCursor::receive(QVector<RowValues> &rows)
{
    const Answer answer = m_session->receive(m_fetch);
    if (m_columns.isEmpty())
        m_columns = answer.rows->columns();
    return answer.rows->read(m_asked, rows);
}

void ServerCursor::release(bool serverClosesIt)
{
    // A cursor whose DECLARE failed, or was never sent, has nothing to close.
    if (!serverClosesIt)
        m_session->post(BoundStatement(QStringLiteral("CLOSE %1").arg(m_name)));
}
