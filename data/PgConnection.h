#pragma once

#include "Connection.h"
#include "ConnectionSettings.h"

#include <QStringList>

struct pg_conn;
struct pg_result;

// A session on the PostgreSQL server through libpq. Statements go with
// their values apart (PQsendQueryParams); every wait for the server is
// bounded: connecting by the connect timeout, a statement by the statement
// timeout (which the server also applies itself). A server that does not
// answer in time gets its link dropped, and the session reports it lost.
class PgConnection : public Connection
{
public:
    // serverOptions: "name=value" settings of the server's session, sent as it starts.
    PgConnection(const ConnectionSettings &settings, const QStringList &serverOptions);
    ~PgConnection() override;
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    bool isLost() const override;
    void begin() override;
    void commit() override;
    void rollback() override;
    int execute(const BoundStatement &statement) override;
    std::unique_ptr<RowReader> select(const BoundStatement &statement) override;
    void runScript(const QString &script) override;

private:
    template <typename Send>
    pg_result *exchange(Send send);
    [[noreturn]] void fail();
    [[noreturn]] void timedOut();
    void drop();

    pg_conn *m_conn = nullptr;
    int m_statementTimeout;
};
