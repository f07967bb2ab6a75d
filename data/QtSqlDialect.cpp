#include "QtSqlDialect.h"

#include "Connection.h"
#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

QString serverMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText().trimmed();
}

namespace {

std::atomic<int> connectionSerial{0};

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

void execOrThrow(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DbError(serverMessage(q.lastError()));
}

class QtSqlConnection : public Connection
{
public:
    QtSqlConnection(const QtSqlDialect &dialect, const ConnectionSettings &settings)
        : m_dialect(dialect), m_name(QStringLiteral("vorn-connection-%1").arg(++connectionSerial)),
          m_timeout(settings.statementTimeout)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driverName(), m_name);
        try {
            if (!db.isValid())
                throw DbError(QStringLiteral("Driver de banco de dados não disponível: %1").arg(dialect.driverName()));
            dialect.open(db, settings);
            m_limited = dialect.limitStatements(db, &m_deadline);
        } catch (const DbError &) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw;
        }
    }

    ~QtSqlConnection() override
    {
        database().close();
        QSqlDatabase::removeDatabase(m_name);
    }

    bool isLost() const override { return !database().isOpen(); }

    void begin() override
    {
        call([this](QSqlDatabase &db) { m_dialect.begin(db); });
    }
    void commit() override
    {
        call([this](QSqlDatabase &db) { m_dialect.commit(db); });
    }
    void rollback() override
    {
        call([this](QSqlDatabase &db) { m_dialect.rollback(db); });
    }
    void runScript(const QString &script) override
    {
        call([this, &script](QSqlDatabase &db) { m_dialect.runScript(db, script); });
    }

    int execute(const BoundStatement &statement) override
    {
        QSqlQuery q = run(statement, false);
        return q.numRowsAffected();
    }

    std::unique_ptr<RowReader> select(const BoundStatement &statement) override;

    // Starts the clock of one call into the driver.
    void arm() { m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_timeout); }

    // The error of a failed call: a timeout when the driver gave up on the clock.
    DbError failure(const QString &message) const
    {
        if (m_limited && std::chrono::steady_clock::now() >= m_deadline)
            return DbError::noAnswer(m_timeout);
        return DbError(message);
    }

    const QtSqlDialect &dialect() const { return m_dialect; }

private:
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    template <typename F>
    void call(F work)
    {
        QSqlDatabase db = database();
        arm();
        try {
            work(db);
        } catch (const BusyError &) {
            throw;
        } catch (const DbError &e) {
            throw failure(e.message());
        }
    }

    QSqlQuery run(const BoundStatement &statement, bool forwardOnly)
    {
        QSqlQuery q(database());
        q.setForwardOnly(forwardOnly);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        arm();
        if (!q.prepare(statement.text))
            throw failure(serverMessage(q.lastError()));
        for (int i = 0; i < statement.values.size(); ++i) {
            if (statement.names.isEmpty())
                q.addBindValue(statement.values.at(i));
            else
                q.bindValue(u':' + statement.names.at(i), statement.values.at(i));
        }
        if (!q.exec()) {
            if (m_dialect.isBusy(q.lastError()))
                throw BusyError();
            throw failure(serverMessage(q.lastError()));
        }
        return q;
    }

    const QtSqlDialect &m_dialect;
    QString m_name;
    int m_timeout;
    bool m_limited = false;
    QtSqlDialect::Deadline m_deadline;
};

// A forward-only query, stepped as rows are asked for.
class QueryReader : public RowReader
{
public:
    QueryReader(QtSqlConnection *connection, QSqlQuery query) : m_connection(connection), m_query(std::move(query))
    {
        const QSqlRecord record = m_query.record();
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField field = record.field(i);
            ColumnInfo column{field.name().toUpper(), typeOfValue(field.metaType()), qMax(0, field.length())};
            bool undecided = false;
            connection->dialect().typeColumn(m_query, i, &column, &undecided);
            if (column.type != FieldType::String)
                column.size = 0;
            if (undecided)
                m_undecided << i;
            m_columns << column;
        }
    }

    const QVector<ColumnInfo> &columns() const override { return m_columns; }

    int read(int n, QVector<RowValues> &rows) override
    {
        const int width = int(m_columns.size());
        int got = 0;
        m_connection->arm();
        while (got < n && m_query.next()) {
            RowValues row(width);
            for (int i = 0; i < width; ++i)
                row[i] = m_query.value(i);
            rows << row;
            ++got;
        }
        if (m_query.lastError().isValid())
            throw m_connection->failure(serverMessage(m_query.lastError()));
        typeUndecided(rows, int(rows.size()) - got);
        return got;
    }

private:
    // Columns whose first values were empty take the kind of the first value that is not.
    void typeUndecided(const QVector<RowValues> &rows, int from)
    {
        for (auto it = m_undecided.begin(); it != m_undecided.end();) {
            int row = from;
            while (row < rows.size() && rows[row].at(*it).isNull())
                ++row;
            if (row == rows.size()) {
                ++it;
                continue;
            }
            const FieldType kind = typeOfValue(rows[row].at(*it).metaType());
            m_columns[*it].type = kind == FieldType::String ? kind : FieldType::Float;
            it = m_undecided.erase(it);
        }
    }

    QtSqlConnection *m_connection;
    QSqlQuery m_query;
    QVector<ColumnInfo> m_columns;
    QVector<int> m_undecided;
};

std::unique_ptr<RowReader> QtSqlConnection::select(const BoundStatement &statement)
{
    return std::make_unique<QueryReader>(this, run(statement, true));
}

}  // namespace

std::unique_ptr<Connection> QtSqlDialect::connect(const ConnectionSettings &settings) const
{
    return std::make_unique<QtSqlConnection>(*this, settings);
}

bool QtSqlDialect::limitStatements(QSqlDatabase &, const Deadline *) const
{
    return false;
}
void QtSqlDialect::typeColumn(const QSqlQuery &, int, ColumnInfo *, bool *) const
{ }

void QtSqlDialect::begin(QSqlDatabase &db) const
{
    execOrThrow(db, QStringLiteral("BEGIN"));
}
void QtSqlDialect::commit(QSqlDatabase &db) const
{
    execOrThrow(db, QStringLiteral("COMMIT"));
}
void QtSqlDialect::rollback(QSqlDatabase &db) const
{
    execOrThrow(db, QStringLiteral("ROLLBACK"));
}

void QtSqlDialect::runScript(QSqlDatabase &db, const QString &script) const
{
    execOrThrow(db, script);
}
