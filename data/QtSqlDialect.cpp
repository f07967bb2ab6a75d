/*
 * Runs statements through one named Qt SQL connection per Connection object, with the dialect's
 * virtual hooks deciding how it opens, how transactions run and how result columns are typed. Each
 * send runs its statement at once and stores the outcome under a ticket, which answer hands back.
 * Once a statement in a group fails, the group's later statements fail without running until
 * endGroup. A select's answer carries a QueryReader, which steps the same forward-only query as
 * rows are asked for. Every call into the driver is armed with a deadline first, so that failure
 * can tell the driver's timeout from any other error when the dialect limits statements.
 */
#include "QtSqlDialect.h"

#include "Connection.h"
#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <exception>
#include <map>
#include <utility>
#include <variant>

// The server's text is trimmed of surrounding whitespace; the driver's text is passed on as it is.
QString serverMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText().trimmed();
}

namespace {

// Numbers the names under which each connection registers in Qt's connection registry, so that
// connections opened from any thread get distinct names.
std::atomic<int> connectionSerial{0};

// Only Int maps to Integer. The wider or unsigned integers and both floating types become Float,
// dates and date-times become DateTime, and any other type, times and byte arrays included, is
// read as String.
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

// Used by the default transaction and script hooks: any failure of the statement becomes a DbError
// carrying the server's message.
void execOrThrow(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DbError(serverMessage(q.lastError()));
}

class QtSqlConnection : public Connection
{
public:
    // The serial is taken before addDatabase so that the driver's connection is registered under
    // the new name. limitStatements receives the address of m_deadline, which arm moves forward
    // before each driver call.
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
        // database() returns a temporary handle that is gone by the next line, so removeDatabase
        // finds no copy in use.
        database().close();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Lost means the driver reports the connection closed; no round trip is made to check.
    bool isLost() const override { return !database().isOpen(); }

    // Each transaction step goes through call, so it is counted, armed with a deadline and has its
    // errors translated like any statement. begin returns true whenever the dialect's step did not
    // throw.
    bool begin() override
    {
        call([this](QSqlDatabase &db) { m_dialect.begin(db); });
        return true;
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

    // The statement runs at once; its answer waits to be asked for.
    int send(const BoundStatement &statement, bool keep) override
    {
        // Every statement is counted, even one skipped below; only those that actually run count
        // as a round trip.
        ++m_traffic.statements;
        const int ticket = ++m_lastTicket;
        // Once a group has failed, nothing more in it runs. The statement still gets a ticket, and
        // if it is kept, its answer is the group's failure, so the caller learns why it was
        // skipped.
        if (!m_groupFailure.isEmpty()) {  // skipped by its group's failure
            if (keep)
                m_replies[ticket] = std::make_exception_ptr(DbError(m_groupFailure));
            return ticket;
        }
        ++m_traffic.roundTrips;
        // A reply that is not kept is dropped at once; for a select, that drops the reader and its
        // query.
        try {
            Reply reply = runNow(statement);
            if (keep)
                m_replies[ticket] = std::move(reply);
        } catch (const DbError &e) {
            // The first failure marks the group. A failure that no one will ask for is held as
            // unreported, keeping only the earliest one, so the next answer taken raises it.
            m_groupFailure = e.message();
            if (keep)
                m_replies[ticket] = std::current_exception();
            else if (!m_unreported)
                m_unreported = std::current_exception();
        }
        return ticket;
    }

    // Statements sent after this call run again, even if the group before them failed.
    void endGroup() override { m_groupFailure.clear(); }

    // Tickets grow with each send and std::map keeps them in order, so erasing up to the ticket
    // asked for drops every earlier kept answer. An unreported failure is raised ahead of the
    // ticket's own answer, which has already been removed. Example: ticket 1 is not kept and
    // fails, ticket 2 is kept; answer(2) throws ticket 1's failure.
    Answer answer(int ticket) override
    {
        auto it = m_replies.find(ticket);
        if (it == m_replies.end())
            throw DbError(QStringLiteral("Resposta não esperada do banco de dados"));
        Reply reply = std::move(it->second);
        // Answers kept for statements sent before it are no longer asked for.
        m_replies.erase(m_replies.begin(), std::next(it));
        if (m_unreported)
            std::rethrow_exception(std::exchange(m_unreported, nullptr));
        if (auto *failure = std::get_if<std::exception_ptr>(&reply))
            std::rethrow_exception(*failure);
        return std::move(std::get<Answer>(reply));
    }

    Traffic traffic() const override { return m_traffic; }

    // Starts the clock of one call into the driver.
    void arm() { m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_timeout); }

    // The error of a failed call: a timeout when the driver gave up on the clock.
    DbError failure(const QString &message) const
    {
        // Only a dialect that limits statements can report a timeout, and only once the armed
        // deadline has passed. With a 30-second timeout, an error 31 seconds after arm becomes
        // noAnswer(30); an error after 2 seconds keeps its own message.
        if (m_limited && std::chrono::steady_clock::now() >= m_deadline)
            return DbError::noAnswer(m_timeout);
        return DbError(message);
    }

    const QtSqlDialect &dialect() const { return m_dialect; }

private:
    // Looked up by name without opening, so a closed connection stays closed and isLost can see
    // it.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    // Runs one dialect step with the clock armed. A BusyError is caught first and passes through
    // untouched; any other DbError is rebuilt by failure, so a timeout is reported as one.
    template <typename F>
    void call(F work)
    {
        ++m_traffic.statements;
        ++m_traffic.roundTrips;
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

    // Forward-only spares the driver from keeping rows already read, and numeric values come back
    // as doubles instead of exact text.
    QSqlQuery run(const BoundStatement &statement)
    {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        arm();
        if (!q.prepare(statement.text))
            throw failure(serverMessage(q.lastError()));
        // Values bind by position when the statement lists no names. Otherwise the i-th value
        // binds to ':' plus the i-th name, so names must have at least as many entries as values.
        for (int i = 0; i < statement.values.size(); ++i) {
            if (statement.names.isEmpty())
                q.addBindValue(statement.values.at(i));
            else
                q.bindValue(u':' + statement.names.at(i), statement.values.at(i));
        }
        // A lock held by another connection is reported as BusyError before the general failure,
        // which keeps it apart from timeouts and server errors.
        if (!q.exec()) {
            if (m_dialect.isBusy(q.lastError()))
                throw BusyError();
            throw failure(serverMessage(q.lastError()));
        }
        return q;
    }

    using Reply = std::variant<Answer, std::exception_ptr>;
    Reply runNow(const BoundStatement &statement);

    const QtSqlDialect &m_dialect;
    QString m_name;
    int m_timeout;
    bool m_limited = false;
    QtSqlDialect::Deadline m_deadline;
    int m_lastTicket = 0;
    std::map<int, Reply> m_replies;   // kept answers not yet taken
    std::exception_ptr m_unreported;  // a failure of a statement no one waits for
    QString m_groupFailure;           // the failure of the group being sent
    Traffic m_traffic;
};

// A forward-only query, stepped as rows are asked for.
class QueryReader : public RowReader
{
public:
    // Column names are upper-cased, and a negative driver length becomes 0. The dialect may then
    // retype a column or leave it undecided. Only string columns keep a size.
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

    // Appends up to n rows to rows, which may already hold some, and returns how many were read. A
    // read error is thrown, so fewer than n means the query has no more rows. The clock is armed
    // once for the whole batch.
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
        // Only the rows just read are searched: with 5 rows already in rows and 3 read now, typing
        // starts at row 5.
        typeUndecided(rows, int(rows.size()) - got);
        return got;
    }

private:
    // Columns whose first values were empty take the kind of the first value that is not.
    void typeUndecided(const QVector<RowValues> &rows, int from)
    {
        // A column stays undecided while all its values so far are null. Once one value is not
        // null, a string keeps String and any other kind, dates included, becomes Float; Integer
        // is never chosen here.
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

// A select hands its query to a reader that owns it, so the result stays open until the answer's
// rows are dropped. Other statements report only their affected row count.
QtSqlConnection::Reply QtSqlConnection::runNow(const BoundStatement &statement)
{
    QSqlQuery q = run(statement);
    Answer a;
    if (q.isSelect())
        a.rows = std::make_unique<QueryReader>(this, std::move(q));
    else
        a.affected = q.numRowsAffected();
    return a;
}

}  // namespace

std::unique_ptr<Connection> QtSqlDialect::connect(const ConnectionSettings &settings) const
{
    return std::make_unique<QtSqlConnection>(*this, settings);
}

// By default no limit is set, so failure never turns an error into a timeout.
bool QtSqlDialect::limitStatements(QSqlDatabase &, const Deadline *) const
{
    return false;
}
// By default every column keeps the type of the driver's field, and none is left undecided.
void QtSqlDialect::typeColumn(const QSqlQuery &, int, ColumnInfo *, bool *) const
{ }

// The default transaction steps send their statements as text through execOrThrow.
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

// The whole script goes to a single exec call.
void QtSqlDialect::runScript(QSqlDatabase &db, const QString &script) const
{
    execOrThrow(db, script);
}
