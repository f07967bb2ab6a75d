#pragma once

#include "ConnectionSettings.h"
#include "Cursor.h"
#include "Dialect.h"

#include <QObject>
#include <QSqlDatabase>
#include <memory>

// One database session (connection) with its transaction. With auto-commit
// on, every statement is committed at once; with it off, a change opens a
// transaction by itself and stays uncommitted until commit, as on the
// institution's server.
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

    // Connects without a prompt. Throws DbError with the server's message.
    void connect();
    bool isConnected() const;
    void disconnect();
    const Dialect &dialect() const { return *m_dialect; }

    bool inTransaction() const { return m_transaction == Transaction::User; }
    void startTransaction();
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
    // Runs a script of the backend's own DDL and data statements.
    void runScript(const QString &script);
    // Opens a select statement for lazy reading.
    std::unique_ptr<Cursor> openCursor(const QString &sql, const Params &params = {});

    // For cursors: the statement text with its parameters as the backend takes them.
    QSqlQuery run(const Statement &statement, const Params &params, bool forwardOnly);
    QSqlQuery runText(const QString &text, bool guarded = true);
    QString inlineText(const Statement &statement, const Params &params);
    QString nextCursorName();
    void cursorOpened(Cursor *cursor);
    void cursorFinished(Cursor *cursor);
    void cursorDestroyed(Cursor *cursor);
    void ensureReadTransaction();

private:
    enum class Transaction { None, Read, User };

    QSqlQuery prepared(const Statement &statement, const Params &params, bool forwardOnly,
                       QString *inlineText);
    QSqlQuery runGuarded(const Statement &statement, const Params &params);
    void detachCursors(bool serverClosesThem);
    void endTransaction(bool commit);
    void requireConnection() const;

    ConnectionSettings m_settings;
    std::unique_ptr<Dialect> m_dialect;
    QString m_connectionName;
    bool m_autoCommit = true;
    Transaction m_transaction = Transaction::None;
    int m_nivelTransacao = 0;
    int m_cursorSerial = 0;
    QList<Cursor *> m_liveCursors;
};
