#pragma once

#include "Cursor.h"

#include <QString>

class Session;

// A statement that returns no rows, with named parameters, run on demand.
class SqlCommand
{
public:
    SqlCommand(Session *session, const QString &sql) : m_session(session), m_sql(sql) { }

    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }
    // Runs the statement; throws DbError with the server's message.
    int execSQL();

private:
    Session *m_session;
    QString m_sql;
    Params m_params;
};
