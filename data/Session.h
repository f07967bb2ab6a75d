#pragma once

#include "Connection.h"
#include "ConnectionSettings.h"
#include "Cursor.h"

#include <QHash>
#include <QObject>
#include <memory>

class Dialect;
struct CapitalsSearch;

// One database session (connection) with its transaction. With auto-commit
// on, every statement is committed at once; with it off, a change opens a
// transaction by itself and stays uncommitted until commit, as on the
// institution's server.
//
// A link found lost (a server restart, or one dropped after a timeout) is
// made again on the next action. If a transaction was open, its changes are
// gone: that action fails saying so, and the unit-of-work counter starts
// again from 0.
class Session : public QObject
{
    Q_OBJECT

public:
    explicit Session(QObject *parent = nullptr);
    ~Session() override;

    void setSettings(const ConnectionSettings &settings) { m_settings = settings; }
    const ConnectionSettings &settings() const { return m_settings; }
    void setAutoCommit(bool on) { m_autoCommit = on; }
    bool autoCommit() const { return m_autoCommit; }

    // The staff member on whose behalf the session works from now on, set on
    // the server's side of the link (and of any link made again), where the
    // server records him on the moves written without one. Outside a
    // transaction: set inside one, a rollback would take it back.
    void setUsuario(qint64 codUsuario);

    // Connects without a prompt. Throws DbError with the server's message.
    void connect();
    bool isConnected() const;
    void disconnect();
    const Dialect &dialect() const { return *m_dialect; }

    bool inTransaction() const { return m_transaction == Transaction::User; }
    void startTransaction();
    // Starts a transaction that takes the write lock at once, even where a
    // transaction otherwise waits for its first write: what it reads before
    // writing cannot change under it.
    void startWriteTransaction();
    void commit();
    void rollback();

    // Unit-of-work counter of the registry windows: the first unit starts
    // the transaction, only the outermost one commits or rolls back. Ending
    // a unit counts it down before the commit or rollback, so a failing one
    // still ends it; ending with none open is a UsageError. Windows hold
    // their unit through a UnitOfWork.
    int NivelTransacao() const { return m_nivelTransacao; }
    void beginUnit();
    void endUnitCommit();
    void endUnitRollback();
    void leaveUnit();  // counts a unit down without ending the transaction

    // Runs a statement that returns no rows (DML, a procedure call in
    // "begin NAME(:A, :B); end;" form). Returns the rows affected where known.
    int execute(const QString &sql, const Params &params = {});
    // Runs one such statement once for each set of values, all sent as one
    // group: where the backend can, the server answers them after one wait.
    // A failure of any throws; what the others wrote is then the
    // transaction's to roll back.
    void executeMany(const QString &sql, const QVector<Params> &values);
    // Runs a script of the backend's own DDL and data statements.
    void runScript(const QString &script);
    // Opens a select statement for lazy reading; with the search that its
    // condition makes, for the backend to add what serves it.
    std::unique_ptr<Cursor> openCursor(const QString &sql, const Params &params = {},
                                       const CapitalsSearch *search = nullptr);

    // The statement as the session sends it: the dialect's rewrite, with what
    // serves the search.
    Statement translate(const QString &sql, const CapitalsSearch *search = nullptr);

    // What the session's link has sent since it was made.
    Traffic traffic() const;

    // For cursors: a statement with its values as the backend binds them.
    BoundStatement bind(const Statement &statement, const Params &params) const;
    // For cursors: statements sent as one group in the session's transaction,
    // without waiting; the answer of the last is read by receive(). In the
    // user's transaction the group fails alone; with failsAlone, in a
    // transaction opened only to read too (whose readers then go on).
    SentGroup request(const QVector<BoundStatement> &group, bool failsAlone = false);
    Answer receive(const SentGroup &request);
    // Sends a statement whose answer no one waits for (a cursor's close): a
    // failure of it is reported with the next answer read.
    void post(const BoundStatement &statement);
    // Makes a link found lost again before a cursor reads: the cursors detach.
    void checkLink() { link(); }
    QString nextCursorName();
    void cursorOpened(Cursor *cursor);
    void cursorFinished(Cursor *cursor);
    void cursorDestroyed(Cursor *cursor);
    // Starts the transaction that a cursor reads in, where it needs one and
    // none is open: sent ahead of the cursor's own statements.
    void ensureReadTransaction();

signals:
    // The link went down with a change of the user's transaction: the change
    // is gone on the server, and the units that held it count for nothing.
    void changeLost();

private:
    bool endsLostUnit();  // ends one of the units that a lost link left counted
    enum class Transaction { None, Read, User };

    Connection &link();
    void reconnect();
    // Rolls back what a unit lost with the link wrote on the new one.
    void discardWritesAfterLoss();
    void forgetConnection();
    template <typename F>
    auto onLink(F work);
    void detachCursors(bool serverClosesThem);
    // Before a change: the transaction it belongs to, begun on the server.
    void prepareWrite();
    void endTransaction(bool commit);
    // Begins on the server a user's transaction whose start waited for its first write.
    void beginBeforeWrite();
    // Sends BEGIN, its readers let go first where the transaction would end them.
    void beginOnServer();
    // A change of the user's transaction may be waiting on the server: a
    // window's unit holds the transaction, or the server has answered since
    // its start. (A BEGIN sent ahead and lost with the statement that
    // followed it started nothing else that could be lost.)
    bool changePending() const
    {
        return m_transaction == Transaction::User && m_begunOnServer && (m_nivelTransacao > 0 || m_beginAnswered);
    }

    ConnectionSettings m_settings;
    std::unique_ptr<Dialect> m_dialect;
    std::unique_ptr<Connection> m_connection;  // after the dialect: it goes first
    bool m_open = false;                       // connected by the program and not disconnected
    bool m_autoCommit = true;
    Transaction m_transaction = Transaction::None;
    bool m_begunOnServer = false;  // the transaction's BEGIN has been sent
    bool m_beginAnswered = false;  // and the server has answered since
    int m_nivelTransacao = 0;
    int m_unitsLost = 0;  // units still open in windows when a lost link reset the counter
    int m_cursorSerial = 0;
    QHash<QString, bool> m_walksInOrder;  // "TABLE.COLUMN": its ranges are read in order from an index
    QList<Cursor *> m_liveCursors;
};
