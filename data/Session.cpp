#include "Session.h"

#include "Connection.h"
#include "DbError.h"
#include "Dialect.h"
#include "Errors.h"
#include "OrderedRanges.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kSavepoint = QStringLiteral("vorn_stmt");

Params upperKeys(const Params &params)
{
    Params out;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

// A value that every backend stores as it is, or none.
const QVariant &checked(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        if (value.toString().contains(QChar(0)))
            throw ValidationError(QStringLiteral("Texto com caractere nulo não pode ser gravado"));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        if (!value.isNull() && !std::isfinite(value.toDouble()))
            throw ValidationError(QStringLiteral("Valor numérico inválido"));
        break;
    default:
        break;
    }
    return value;
}

}  // namespace

Session::Session(QObject *parent) : QObject(parent)
{ }

Session::~Session()
{
    disconnect();
}

void Session::connect()
{
    if (isConnected())
        return;
    forgetConnection();
    m_dialect = Dialect::create(m_settings.backend);
    m_connection = m_dialect->connect(m_settings);
    m_open = true;
}

void Session::setUsuario(qint64 codUsuario)
{
    if (inTransaction())
        throw UsageError(QStringLiteral("Usuário da sessão definido dentro de uma transação"));
    m_settings.codUsuario = codUsuario;
    if (!isConnected())
        return;
    const bool autoCommit = m_autoCommit;
    m_autoCommit = true;
    try {
        execute(m_dialect->sessionUserSql(), {{QStringLiteral("CODUSUARIO"), codUsuario}});
    } catch (...) {
        m_autoCommit = autoCommit;
        throw;
    }
    m_autoCommit = autoCommit;
}

bool Session::isConnected() const
{
    return m_connection && !m_connection->isLost();
}

void Session::disconnect()
{
    m_open = false;
    if (!m_connection)
        return;
    detachCursors(true);
    if (m_transaction != Transaction::None && !m_connection->isLost()) {
        try {
            m_connection->rollback();
        } catch (const DbError &) {
            // Closing the connection ends the transaction anyway.
        }
    }
    m_connection.reset();
    m_transaction = Transaction::None;
}

// Lets go of a lost link: its cursors and transaction went with it.
void Session::forgetConnection()
{
    const bool changeWasOpen = changePending();
    if (changeWasOpen) {
        m_unitsLost += m_nivelTransacao;
        m_nivelTransacao = 0;
    }
    detachCursors(true);
    m_connection.reset();
    m_transaction = Transaction::None;
    m_begunOnServer = false;
    if (changeWasOpen)
        emit changeLost();
}

Connection &Session::link()
{
    if (!m_open)
        throw UsageError(QStringLiteral("Sessão não conectada ao banco de dados"));
    if (!m_connection || m_connection->isLost())
        reconnect();
    return *m_connection;
}

void Session::reconnect()
{
    const bool changesLost = changePending();
    forgetConnection();
    try {
        m_connection = m_dialect->connect(m_settings);
    } catch (const DbError &e) {
        if (changesLost)
            throw ChangeLostError(e.message());
        throw;
    }
    if (changesLost)
        throw ChangeLostError();
}

// Runs work on the link; a call that finds the link lost lets go of it, to
// be made again on the next action.
template <typename F>
auto Session::onLink(F work)
{
    Connection &connection = link();
    try {
        return work(connection);
    } catch (const DbError &e) {
        if (!m_connection || !m_connection->isLost())
            throw;
        const bool changesLost = changePending();
        forgetConnection();
        if (changesLost)
            throw ChangeLostError(e.message());
        throw;
    }
}

// Where a failed statement spoils the whole transaction, a group of the
// user's transaction runs inside a savepoint, so that it fails alone and the
// transaction goes on, as on the institution's server. The savepoint and its
// release travel with the group: no round trip of their own.
SentGroup Session::request(const QVector<BoundStatement> &group, bool failsAlone)
{
    const bool guard = m_dialect->failedStatementAbortsTransaction()
                       && (m_transaction == Transaction::User || (failsAlone && m_transaction == Transaction::Read));
    return onLink([&](Connection &c) {
        SentGroup r{-1, guard};
        if (guard)
            c.send(BoundStatement(QStringLiteral("SAVEPOINT %1").arg(kSavepoint)), false);
        for (int i = 0; i < group.size(); ++i)
            r.ticket = c.send(group.at(i), i == group.size() - 1);
        if (guard)
            c.send(BoundStatement(QStringLiteral("RELEASE SAVEPOINT %1").arg(kSavepoint)), false);
        c.endGroup();
        return r;
    });
}

Answer Session::receive(const SentGroup &request)
{
    return onLink([&](Connection &c) {
        try {
            Answer answer = c.answer(request.ticket);
            m_beginAnswered = true;
            return answer;
        } catch (const DbError &) {
            if (c.isLost())
                throw;
            m_beginAnswered = true;
            if (request.guarded) {
                // Sent without waiting: the next statement's answer reads theirs.
                c.send(BoundStatement(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(kSavepoint)), false);
                c.send(BoundStatement(QStringLiteral("RELEASE SAVEPOINT %1").arg(kSavepoint)), false);
                c.endGroup();
            } else if (m_dialect->failedStatementAbortsTransaction() && m_transaction == Transaction::Read) {
                // A transaction opened only to read is dropped; its readers start again later.
                endTransaction(false);
            }
            throw;
        }
    });
}

void Session::post(const BoundStatement &statement)
{
    onLink([&](Connection &c) {
        c.send(statement, false);
        c.endGroup();
        return 0;
    });
}

Traffic Session::traffic() const
{
    return m_connection ? m_connection->traffic() : Traffic();
}

void Session::startTransaction()
{
    link();
    if (m_transaction == Transaction::User)
        return;
    if (m_transaction == Transaction::Read) {
        m_transaction = Transaction::User;
        m_begunOnServer = true;
        return;
    }
    if (m_dialect->beginsAtFirstWrite()) {
        m_transaction = Transaction::User;
        m_begunOnServer = false;
        return;
    }
    beginOnServer();
    m_transaction = Transaction::User;
    m_begunOnServer = true;
}

void Session::beginOnServer()
{
    // A reader still open keeps the snapshot it started on, on which no write may start.
    if (m_dialect->cursorsEndWithTransaction())
        detachCursors(false);
    m_beginAnswered = onLink([](Connection &c) { return c.begin(); });
}

void Session::startWriteTransaction()
{
    startTransaction();
    beginBeforeWrite();
}

void Session::beginBeforeWrite()
{
    if (m_transaction != Transaction::User || m_begunOnServer)
        return;
    // When the server refuses (the write lock held too long elsewhere), the
    // transaction stays unbegun and the next write tries again.
    beginOnServer();
    m_begunOnServer = true;
}

void Session::commit()
{
    link();
    if (m_transaction != Transaction::None)
        endTransaction(true);
}

void Session::rollback()
{
    link();
    if (m_transaction != Transaction::None)
        endTransaction(false);
}

void Session::endTransaction(bool commit)
{
    // A user's transaction that never wrote has nothing on the server to end.
    if (m_transaction == Transaction::User && !m_begunOnServer) {
        m_transaction = Transaction::None;
        return;
    }
    m_begunOnServer = false;
    if (m_dialect->cursorsEndWithTransaction())
        detachCursors(true);
    if (m_transaction == Transaction::Read) {
        // Only read: its end is sent without waiting, and a failure of it is
        // reported with the next answer.
        m_transaction = Transaction::None;
        post(BoundStatement(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")));
        return;
    }
    try {
        onLink([commit](Connection &c) {
            commit ? c.commit() : c.rollback();
            return 0;
        });
    } catch (const DbError &) {
        // A failed commit leaves nothing half-done: the transaction is dropped.
        if (commit && isConnected()) {
            try {
                m_connection->rollback();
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

// After a lost link has reset the counter, a unit that was open ends with
// its change gone: what it wrote on the new link since is undone too, and its
// commit fails, so that nothing is taken as saved.
void Session::endUnitCommit()
{
    if (endsLostUnit()) {
        discardWritesAfterLoss();
        throw ChangeLostError();
    }
    leaveUnit();
    if (m_nivelTransacao == 0)
        commit();
}

void Session::endUnitRollback()
{
    if (endsLostUnit()) {
        discardWritesAfterLoss();
        return;
    }
    leaveUnit();
    if (m_nivelTransacao == 0)
        rollback();
}

void Session::discardWritesAfterLoss()
{
    if (m_nivelTransacao == 0 && m_transaction == Transaction::User)
        rollback();
}

bool Session::endsLostUnit()
{
    if (m_nivelTransacao > 0 || m_unitsLost == 0)
        return false;
    --m_unitsLost;
    return true;
}

void Session::leaveUnit()
{
    if (endsLostUnit())
        return;
    if (m_nivelTransacao <= 0)
        throw UsageError(QStringLiteral("Nenhuma unidade de trabalho aberta"));
    --m_nivelTransacao;
}

int Session::execute(const QString &sql, const Params &params)
{
    link();
    const BoundStatement statement = bind(m_dialect->translate(sql), params);
    prepareWrite();
    return receive(request({statement})).affected;
}

void Session::prepareWrite()
{
    if (m_autoCommit) {
        if (m_transaction == Transaction::Read)
            endTransaction(true);
    } else if (m_transaction != Transaction::User) {
        startTransaction();
    }
    // An embedded reader keeps an old snapshot, on which no write may start.
    if (m_transaction != Transaction::User && m_dialect->cursorsEndWithTransaction())
        detachCursors(false);
    beginBeforeWrite();
}

void Session::executeMany(const QString &sql, const QVector<Params> &values)
{
    if (values.isEmpty())
        return;
    link();
    const Statement statement = m_dialect->translate(sql);
    QVector<BoundStatement> group;
    group.reserve(values.size());
    for (const Params &params : values)
        group.append(bind(statement, params));
    prepareWrite();
    receive(request(group));
}

void Session::runScript(const QString &script)
{
    beginBeforeWrite();
    onLink([&](Connection &c) {
        c.runScript(script);
        return 0;
    });
}

Statement Session::translate(const QString &sql, const CapitalsSearch *search)
{
    const QString table = search && search->like ? searchedTable(sql) : QString();
    const QString probe = table.isEmpty() ? QString() : m_dialect->orderedRangePlanSql(table, search->column);
    if (probe.isEmpty())
        return m_dialect->translate(sql, search);
    // Asked once per column in a session: the schema does not change under it.
    const QString key = table.toUpper() + u'.' + search->column.toUpper();
    auto known = m_walksInOrder.constFind(key);
    if (known == m_walksInOrder.cend()) {
        // Rows other cursors asked for and have not read yet come first on the
        // link, and waiting for the plan would pass them by: the statement goes
        // as written this time (cursors opened together), and asks next time.
        if (std::any_of(m_liveCursors.cbegin(), m_liveCursors.cend(), [](const Cursor *c) { return c->awaitsRows(); }))
            return m_dialect->translate(sql, search);
        QStringList steps;
        const QString setup = m_dialect->orderedRangePlanSetup(), undo = m_dialect->orderedRangePlanUndo();
        try {
            // Read whole, not through a cursor: a server cursor cannot hold a plan.
            const Params bounds{{QStringLiteral("DE"), QString()}, {QStringLiteral("ATE"), QString()}};
            QVector<BoundStatement> question;
            if (!setup.isEmpty())
                question << BoundStatement(setup);
            question << bind(m_dialect->translate(probe), bounds);
            const Answer plan = receive(request(question, true));
            QVector<RowValues> rows;
            while (plan.rows->read(100, rows) > 0) { }
            for (const RowValues &row : std::as_const(rows))
                steps << row.value(row.size() - 1).toString();
        } catch (const DbError &) {
            // A column the plan cannot be asked about (a select-list alias),
            // or one that the empty texts do not fit: the statement goes as
            // written, and answers for itself. The question failed alone:
            // other readers go on where they are.
            if (!isConnected())
                throw;
            steps.clear();
        }
        // Travels with the next statement.
        if (!undo.isEmpty())
            post(BoundStatement(undo));
        known = m_walksInOrder.insert(key, m_dialect->walksInOrder(steps));
    }
    return m_dialect->translate(sql, search, *known);
}

std::unique_ptr<Cursor> Session::openCursor(const QString &sql, const Params &params, const CapitalsSearch *search)
{
    link();
    const Statement statement = translate(sql, search);
    if (m_dialect->cursorsNeedTransaction())
        return std::make_unique<ServerCursor>(this, statement, params);
    return std::make_unique<QueryCursor>(this, statement, params);
}

BoundStatement Session::bind(const Statement &statement, const Params &params) const
{
    const Params byName = upperKeys(params);
    QVariantHash values;
    for (const QString &name : statement.params) {
        const auto it = byName.constFind(name);
        if (it == byName.cend())
            throw UsageError(QStringLiteral("Parâmetro sem valor: %1").arg(name));
        values.insert(name, m_dialect->toDbValue(checked(it.value())));
    }
    return m_dialect->bind(statement, values);
}

QString Session::nextCursorName()
{
    return QStringLiteral("vorn_c%1").arg(++m_cursorSerial);
}

void Session::ensureReadTransaction()
{
    if (m_transaction != Transaction::None || !m_dialect->cursorsNeedTransaction())
        return;
    m_beginAnswered = onLink([](Connection &c) { return c.begin(); });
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
