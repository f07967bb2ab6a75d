#include "Cursor.h"

#include "DbError.h"
#include "Session.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace {

FieldType typeOfValue(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

// The width of a declared text type, as in VARCHAR(30); 0 when none.
int sizeOfDeclared(const QByteArray &declared)
{
    const int open = declared.indexOf('(');
    const int close = declared.indexOf(')', open);
    return open < 0 || close < 0 ? 0 : declared.mid(open + 1, close - open - 1).trimmed().toInt();
}

// The embedded database types a column by its declared type: dates are kept
// as text, numbers are read as double except columns declared INT.
FieldType typeOfDeclared(const QByteArray &declared)
{
    const QByteArray d = declared.toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        return FieldType::DateTime;
    if (d == "INT" || d == "INT4")
        return FieldType::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return FieldType::String;
    return FieldType::Float;
}

bool isNumber(QMetaType type)
{
    return typeOfValue(type) == FieldType::Float || type.id() == QMetaType::Int;
}

// A column of an expression has no declared type: a number is a double,
// whatever its first value holds. Columns whose first value is empty are
// listed in undecided, to be typed by the first value that is not.
QVector<ColumnInfo> columnsOf(const QSqlQuery &q, QVector<int> *undecided = nullptr)
{
    const QSqlRecord record = q.record();
    sqlite3_stmt *stmt = nullptr;
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        stmt = *static_cast<sqlite3_stmt *const *>(handle.constData());
    QVector<ColumnInfo> columns;
    for (int i = 0; i < record.count(); ++i) {
        const QMetaType type = record.field(i).metaType();
        ColumnInfo column{record.fieldName(i).toUpper(), typeOfValue(type), qMax(0, record.field(i).length())};
        if (stmt) {
            if (const char *declared = sqlite3_column_decltype(stmt, i)) {
                column.type = typeOfDeclared(declared);
                column.size = column.type == FieldType::String ? sizeOfDeclared(declared) : 0;
            }
            else if (isNumber(type))
                column.type = FieldType::Float;
            else if (!type.isValid() && undecided)
                *undecided << i;
        }
        if (column.type != FieldType::String)
            column.size = 0;
        columns << column;
    }
    return columns;
}

int readRows(QSqlQuery &q, int n, QVector<RowValues> &rows)
{
    const int width = q.record().count();
    int got = 0;
    while (got < n && q.next()) {
        RowValues row(width);
        for (int i = 0; i < width; ++i)
            row[i] = q.value(i);
        rows << row;
        ++got;
    }
    if (q.lastError().isValid())
        throw DbError(serverMessage(q.lastError()));
    return got;
}

} // namespace

Cursor::Cursor(Session *session, const Statement &statement, const Params &params)
    : m_session(session), m_statement(statement), m_params(params)
{
}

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

QueryCursor::~QueryCursor()
{
    closeQuietly();
}

void QueryCursor::start()
{
    m_query = m_session->run(m_statement, m_params, true);
    // Run again after a transaction ended, the statement keeps its first typing.
    if (m_columns.isEmpty())
        m_columns = columnsOf(m_query, &m_undecided);
}

int QueryCursor::read(int n, QVector<RowValues> &rows)
{
    const int from = rows.size();
    const int got = readRows(m_query, n, rows);
    for (auto it = m_undecided.begin(); it != m_undecided.end();) {
        int row = from;
        while (row < rows.size() && rows[row].at(*it).isNull())
            ++row;
        if (row == rows.size()) {
            ++it;
            continue;
        }
        m_columns[*it].type = isNumber(rows[row].at(*it).metaType()) ? FieldType::Float : FieldType::String;
        it = m_undecided.erase(it);
    }
    return got;
}

void QueryCursor::skip(int n)
{
    for (int i = 0; i < n && m_query.next(); ++i) {
    }
}

void QueryCursor::release(bool)
{
    m_query = QSqlQuery();
}

ServerCursor::~ServerCursor()
{
    closeQuietly();
}

void ServerCursor::start()
{
    m_session->ensureReadTransaction();
    m_name = m_session->nextCursorName();
    m_session->runText(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2")
                           .arg(m_name, m_session->inlineText(m_statement, m_params)));
}

int ServerCursor::read(int n, QVector<RowValues> &rows)
{
    QSqlQuery q = m_session->runText(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(n).arg(m_name));
    if (m_columns.isEmpty())
        m_columns = columnsOf(q);
    return readRows(q, n, rows);
}

void ServerCursor::skip(int n)
{
    m_session->runText(QStringLiteral("MOVE FORWARD %1 IN %2").arg(n).arg(m_name));
}

void ServerCursor::release(bool serverClosesIt)
{
    if (!serverClosesIt)
        m_session->runText(QStringLiteral("CLOSE %1").arg(m_name), false);
}
