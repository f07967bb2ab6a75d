#pragma once

#include "Connection.h"
#include "ConnectionSettings.h"

#include <QHash>
#include <QStringList>
#include <chrono>
#include <deque>

struct pg_conn;
struct pg_result;

// A session on the PostgreSQL server through libpq. Statements go with
// their values apart (PQsendQueryParams), in libpq's pipeline mode: each
// group ends with a sync, so that the server runs it as it would have run
// its statements one by one, and what is sent before a wait travels with it.
// Every wait for the server is bounded: connecting by the connect timeout,
// an answer by the statement timeout (which the server also applies itself).
// A server that does not answer in time gets its link dropped, and the
// session reports it lost.
class PgConnection : public Connection
{
public:
    // serverOptions: "name=value" settings of the server's session, sent as it starts.
    PgConnection(const ConnectionSettings &settings, const QStringList &serverOptions);
    ~PgConnection() override;
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    bool isLost() const override;
    int send(const BoundStatement &statement, bool keep) override;
    void endGroup() override;
    Answer answer(int ticket) override;
    Traffic traffic() const override { return m_traffic; }
    bool begin() override;
    void commit() override;
    void rollback() override;
    void runScript(const QString &script) override;

private:
    // A statement or a group's end on its way, in the order the answers come.
    struct Awaited
    {
        int ticket = -1;  // -1: the group's end
        bool keep = false;
    };
    // The answer read for a kept statement: the server's result, or, for
    // one that its group skipped, the failure that did.
    struct Reply
    {
        pg_result *result = nullptr;
        QString skippedBy;
    };

    using Deadline = std::chrono::steady_clock::time_point;
    Deadline deadline() const;
    void flush(Deadline deadline);
    void countWait(int ticket);
    pg_result *nextResult(Deadline deadline);
    void readOne(Deadline deadline);  // the answer of the first awaited
    void settle();                    // reads every answer outstanding
    [[noreturn]] void raise(pg_result *failed);
    [[noreturn]] void fail();
    [[noreturn]] void timedOut();
    void drop();

    pg_conn *m_conn = nullptr;
    int m_statementTimeout;
    int m_lastTicket = 0;
    int m_inFlight = 0;  // the last ticket sent when the latest wait began
    std::deque<Awaited> m_awaited;
    QHash<int, Reply> m_replies;        // kept answers read, not yet taken
    pg_result *m_unreported = nullptr;  // a failure of a statement no one waits for
    QString m_groupFailure;             // the failure of the group being read
    Traffic m_traffic;
};
