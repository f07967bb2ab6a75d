#include "Session.h"

#include "DbError.h"
#include "Errors.h"

#include <QSqlError>
#include <atomic>

namespace {

std::atomic<int> sessionSerial{0};
const QString kSavepoint = QStringLiteral("vorn_stmt");

Params upperKeys(const Params &params)
{
    Params out;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

} // namespace

Session::Session(QObject *parent)
    : QObject(parent), m_connectionName(QStringLiteral("vorn-session-%1").arg(++sessionSerial))
{
}

Session::~Session()
{
    disconnect();
}

void Session::connect()
{
    if (isConnected())
        return;
    m_dialect = Dialect::create(m_settings.backend);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        try {
            if (!db.isValid())
                throw DbError(QStringLiteral("Driver de banco de dados não disponível: %1")
                                  .arg(m_dialect->driverName()));
            m_dialect->open(db, m_settings);
        } catch (const DbError &) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw;
        }
    }
    m_transaction = Transaction::None;
}

bool Session::isConnected() const
{
    return QSqlDatabase::contains(m_connectionName)
           && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Session::disconnect()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    detachCursors(true);
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen() && m_transaction != Transaction::None) {
            try {
                m_dialect->rollback(db);
            } catch (const DbError &) {
                // Closing the connection ends the transaction anyway.
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_transaction = Transaction::None;
}

void Session::requireConnection() const
{
    if (!isConnected())
        throw DbError(QStringLiteral("Sessão não conectada ao banco de dados"));
}

void Session::startTransaction()
{
    requireConnection();
    if (m_transaction == Transaction::User)
        return;
    if (m_transaction == Transaction::Read) {
        m_transaction = Transaction::User;
        return;
    }
    if (m_dialect->cursorsEndWithTransaction())
        detachCursors(false);
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_dialect->begin(db);
    m_transaction = Transaction::User;
}

void Session::commit()
{
    requireConnection();
    if (m_transaction != Transaction::None)
        endTransaction(true);
}

void Session::rollback()
{
    requireConnection();
    if (m_transaction != Transaction::None)
        endTransaction(false);
}

void Session::endTransaction(bool commit)
{
    if (m_dialect->cursorsEndWithTransaction())
        detachCursors(true);
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    try {
        commit ? m_dialect->commit(db) : m_dialect->rollback(db);
    } catch (const DbError &) {
        // A failed commit leaves nothing half-done: the transaction is dropped.
        if (commit) {
            try {
                m_dialect->rollback(db);
            } catch (const DbError &) {
            }
        }
        m_transaction = Transaction::None;
        throw;
    }
    m_transaction = Transaction::None;
}

void Session::beginUnit()
{
    if (m_nivelTransacao == 0)
        startTransaction();
    ++m_nivelTransacao;
}

void Session::endUnitCommit()
{
    leaveUnit();
    if (m_nivelTransacao == 0)
        commit();
}

void Session::endUnitRollback()
{
    leaveUnit();
    if (m_nivelTransacao == 0)
        rollback();
}

void Session::leaveUnit()
{
    if (m_nivelTransacao <= 0)
        throw UsageError(QStringLiteral("Nenhuma unidade de trabalho aberta"));
    --m_nivelTransacao;
}

int Session::execute(const QString &sql, const Params &params)
{
    requireConnection();
    const Statement statement = m_dialect->translate(sql);
    if (m_autoCommit) {
        if (m_transaction == Transaction::Read)
            endTransaction(true);
    } else if (m_transaction != Transaction::User) {
        startTransaction();
    }
    // An embedded reader keeps an old snapshot, on which no write may start.
    if (m_transaction != Transaction::User && m_dialect->cursorsEndWithTransaction())
        detachCursors(false);
    QSqlQuery q = run(statement, params, false);
    return q.numRowsAffected();
}

void Session::runScript(const QString &script)
{
    requireConnection();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_dialect->runScript(db, script);
}

std::unique_ptr<Cursor> Session::openCursor(const QString &sql, const Params &params)
{
    requireConnection();
    const Statement statement = m_dialect->translate(sql);
    if (m_dialect->cursorsNeedTransaction())
        return std::make_unique<ServerCursor>(this, statement, params);
    return std::make_unique<QueryCursor>(this, statement, params);
}

QSqlQuery Session::prepared(const Statement &statement, const Params &params, bool forwardOnly,
                            QString *inlineText)
{
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.setForwardOnly(forwardOnly);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);

    const Params byName = upperKeys(params);
    QVariantList values;
    QStringList fills;
    for (const QString &name : statement.params) {
        const auto it = byName.constFind(name);
        if (it == byName.cend())
            throw DbError(QStringLiteral("Parâmetro sem valor: %1").arg(name));
        values << m_dialect->toDbValue(it.value());
        switch (m_dialect->binding()) {
        case Dialect::Binding::Positional: fills << QStringLiteral("?"); break;
        case Dialect::Binding::Named: fills << u':' + name; break;
        case Dialect::Binding::Inline: fills << m_dialect->literal(values.last()); break;
        }
    }
    const QString text = statement.text(fills);
    if (m_dialect->binding() == Dialect::Binding::Inline) {
        *inlineText = text;
        return q;
    }
    if (!q.prepare(text))
        throw DbError(serverMessage(q.lastError()));
    for (int i = 0; i < values.size(); ++i) {
        if (m_dialect->binding() == Dialect::Binding::Positional)
            q.addBindValue(values.at(i));
        else
            q.bindValue(u':' + statement.params.at(i), values.at(i));
    }
    return q;
}

QSqlQuery Session::run(const Statement &statement, const Params &params, bool forwardOnly)
{
    QString inlineText;
    QSqlQuery q = prepared(statement, params, forwardOnly, &inlineText);
    if (m_dialect->binding() == Dialect::Binding::Inline)
        return runText(inlineText);
    if (!q.exec())
        throw DbError(serverMessage(q.lastError()));
    return q;
}

QSqlQuery Session::runText(const QString &text, bool guarded)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    auto plain = [&db](const QString &statement) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw DbError(serverMessage(q.lastError()));
    };
    // Where a failed statement spoils the whole transaction, a statement of
    // the user's transaction runs inside a savepoint, so that it fails alone
    // and the transaction goes on, as on the institution's server.
    const bool aborts = m_dialect->failedStatementAbortsTransaction();
    const bool guard = guarded && aborts && m_transaction == Transaction::User;
    if (guard)
        plain(QStringLiteral("SAVEPOINT %1").arg(kSavepoint));
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(text)) {
        const QSqlError error = q.lastError();
        q = QSqlQuery();
        if (guard) {
            plain(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(kSavepoint));
            plain(QStringLiteral("RELEASE SAVEPOINT %1").arg(kSavepoint));
        } else if (aborts && m_transaction == Transaction::Read) {
            // A transaction opened only to read is dropped; its readers start again later.
            endTransaction(false);
        }
        throw DbError(serverMessage(error));
    }
    if (guard)
        plain(QStringLiteral("RELEASE SAVEPOINT %1").arg(kSavepoint));
    return q;
}

QString Session::inlineText(const Statement &statement, const Params &params)
{
    QString text;
    prepared(statement, params, true, &text);
    return text;
}

QString Session::nextCursorName()
{
    return QStringLiteral("vorn_c%1").arg(++m_cursorSerial);
}

void Session::ensureReadTransaction()
{
    if (m_transaction != Transaction::None || !m_dialect->cursorsNeedTransaction())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_dialect->begin(db);
    m_transaction = Transaction::Read;
}

void Session::cursorOpened(Cursor *cursor)
{
    if (!m_liveCursors.contains(cursor))
        m_liveCursors << cursor;
}

void Session::cursorFinished(Cursor *cursor)
{
    m_liveCursors.removeAll(cursor);
    // A transaction opened only to read ends with its last reader.
    if (m_transaction == Transaction::Read && m_liveCursors.isEmpty())
        endTransaction(true);
}

void Session::cursorDestroyed(Cursor *cursor)
{
    m_liveCursors.removeAll(cursor);
}

void Session::detachCursors(bool serverClosesThem)
{
    const QList<Cursor *> cursors = m_liveCursors;
    m_liveCursors.clear();
    for (Cursor *c : cursors)
        c->detach(serverClosesThem);
}
