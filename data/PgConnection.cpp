#include "PgConnection.h"

#include "DbError.h"

#include <QDateTime>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <libpq-fe.h>
#include <poll.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Type identifiers of the server's built-in types.
enum : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};

// A statement's answer may come a little after the server's own statement
// timeout ends it; only a server silent beyond that is taken for gone.
constexpr std::chrono::milliseconds kGrace{1000};

// Keepalive probes find a peer that vanished without closing the link:
// the first after 10 s of silence, then every 5 s, dropped after 3 lost.
constexpr const char *kKeepalivesIdle = "10";
constexpr const char *kKeepalivesInterval = "5";
constexpr const char *kKeepalivesCount = "3";

// Waits until the socket is ready or the deadline passes; false on the deadline.
bool waitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{socket, events, 0};
        const int r = ::poll(&p, 1, int(std::min<long long>(left, INT_MAX)));
        if (r > 0 || (r < 0 && errno != EINTR))
            return true;  // ready, or an error of the socket that libpq reports next
    }
}

// A notice of the server (or the reason it gives as it ends the session)
// is no failure of a call: the session's state tells.
void ignoreNotice(void *, const char *)
{ }

QString clientMessage(const PGconn *conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

struct Param
{
    QByteArray text;
    Oid type = 0;
    bool null = false;
};

// A value as the server takes it: its text and its type. Whole numbers go
// as bigint, so that a comparison with a code keeps the column's index;
// fractions as numeric; date-times as timestamps; text untyped, so that the
// server reads it as the column it meets, as it would a literal.
Param toParam(const QVariant &value)
{
    Param p;
    if (value.isNull()) {
        p.null = true;
        return p;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        p.text = value.toBool() ? "1" : "0";
        p.type = kInt8;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        p.text = QByteArray::number(value.toLongLong());
        p.type = kInt8;
        break;
    case QMetaType::ULongLong:
        p.text = QByteArray::number(value.toULongLong());
        p.type = kNumeric;
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 9.2e18) {
            p.text = QByteArray::number(qint64(d));
            p.type = kInt8;
        } else {
            p.text = QByteArray::number(d, 'g', 17);
            p.type = kNumeric;
        }
        break;
    }
    case QMetaType::QDateTime:
        p.text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        p.type = kTimestamp;
        break;
    case QMetaType::QDate:
        p.text = value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + " 00:00:00";
        p.type = kTimestamp;
        break;
    default:
        p.text = value.toString().toUtf8();
        break;
    }
    return p;
}

FieldType fieldTypeOf(Oid type)
{
    switch (type) {
    case kInt2:
    case kInt4:
        return FieldType::Integer;
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldType::Float;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

template <typename T>
T number(const char *s, int len)
{
    T v{};
    std::from_chars(s, s + len, v);
    return v;
}

// "yyyy-mm-dd hh:mi:ss[.ffffff][+hh[:mi]]", as the session's ISO date style writes it.
QVariant timestampOf(const char *s, int len, Oid type)
{
    if (len < 10 || s[4] != '-')
        return QDateTime();  // infinity, or a year beyond four digits
    const QDate date(number<int>(s, 4), number<int>(s + 5, 2), number<int>(s + 8, 2));
    if (type == kDate)
        return date;
    if (len < 19)
        return QDateTime();
    int ms = 0;
    int i = 19;
    if (i < len && s[i] == '.') {
        int scale = 100;
        for (++i; i < len && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10)
            ms += (s[i] - '0') * scale;
    }
    const QTime time(number<int>(s + 11, 2), number<int>(s + 14, 2), number<int>(s + 17, 2), ms);
    if (type != kTimestampTz || i >= len)
        return QDateTime(date, time);
    const int sign = s[i] == '-' ? -1 : 1;
    int offset = number<int>(s + i + 1, 2) * 3600;
    if (i + 5 < len && s[i + 3] == ':')
        offset += number<int>(s + i + 4, 2) * 60;
    return QDateTime(date, time, Qt::OffsetFromUTC, sign * offset).toLocalTime();
}

QVariant valueOf(const char *s, int len, Oid type)
{
    if (type == kBool)
        return len > 0 && s[0] == 't';
    switch (fieldTypeOf(type)) {
    case FieldType::Integer:
        return number<int>(s, len);
    case FieldType::Float:
        return number<double>(s, len);
    case FieldType::DateTime:
        return timestampOf(s, len, type);
    case FieldType::String:
        break;
    }
    return QString::fromUtf8(s, len);
}

// The characters a varchar(n) or char(n) column holds (its type modifier is
// n + 4); 0 for other types and for text without a width.
int textWidth(Oid type, int modifier)
{
    constexpr Oid kBpchar = 1042, kVarchar = 1043;
    return (type == kBpchar || type == kVarchar) && modifier >= 4 ? modifier - 4 : 0;
}

// The rows of one answer, held by the client library and typed as they are read.
class ResultReader : public RowReader
{
public:
    explicit ResultReader(PGresult *result) : m_result(result)
    {
        const int width = PQnfields(result);
        for (int i = 0; i < width; ++i) {
            m_types << PQftype(result, i);
            m_columns << ColumnInfo{QString::fromUtf8(PQfname(result, i)).toUpper(), fieldTypeOf(m_types.last()),
                                    textWidth(m_types.last(), PQfmod(result, i))};
        }
    }
    ~ResultReader() override { PQclear(m_result); }
    ResultReader(const ResultReader &) = delete;
    ResultReader &operator=(const ResultReader &) = delete;

    const QVector<ColumnInfo> &columns() const override { return m_columns; }

    int read(int n, QVector<RowValues> &rows) override
    {
        const int width = int(m_columns.size());
        const int end = std::min(PQntuples(m_result), m_next + n);
        const int from = m_next;
        for (; m_next < end; ++m_next) {
            RowValues row(width);
            for (int i = 0; i < width; ++i) {
                if (!PQgetisnull(m_result, m_next, i))
                    row[i] = valueOf(PQgetvalue(m_result, m_next, i), PQgetlength(m_result, m_next, i), m_types[i]);
            }
            rows << row;
        }
        return m_next - from;
    }

private:
    PGresult *m_result;
    QVector<Oid> m_types;
    QVector<ColumnInfo> m_columns;
    int m_next = 0;
};

}  // namespace

PgConnection::PgConnection(const ConnectionSettings &settings, const QStringList &serverOptions)
    : m_statementTimeout(settings.statementTimeout)
{
    // Date-times are read in the ISO style.
    QByteArray options = "-c DateStyle=ISO ";
    for (const QString &option : serverOptions)
        options += "-c " + option.toUtf8() + ' ';
    const QByteArray host = settings.host.toUtf8();
    const QByteArray port = settings.port > 0 ? QByteArray::number(settings.port) : QByteArray();
    const QByteArray database = settings.database.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray connectTimeout = QByteArray::number(settings.connectTimeout);
    // Data sent and not acknowledged for as long as a statement may take: the link is gone.
    const QByteArray userTimeout = QByteArray::number(settings.statementTimeout * 1000);
    // Empty values fall back to libpq's environment (PGHOST, PGPORT, ...).
    const char *keys[] = {"host",
                          "port",
                          "dbname",
                          "user",
                          "password",
                          "connect_timeout",
                          "client_encoding",
                          "options",
                          "application_name",
                          "keepalives",
                          "keepalives_idle",
                          "keepalives_interval",
                          "keepalives_count",
                          "tcp_user_timeout",
                          nullptr};
    const char *values[] = {host.constData(),
                            port.constData(),
                            database.constData(),
                            user.constData(),
                            password.constData(),
                            connectTimeout.constData(),
                            "UTF8",
                            options.constData(),
                            "vorn",
                            "1",
                            kKeepalivesIdle,
                            kKeepalivesInterval,
                            kKeepalivesCount,
                            userTimeout.constData(),
                            nullptr};
    m_conn = PQconnectStartParams(keys, values, 0);
    if (!m_conn)
        throw DbError(QStringLiteral("Sem memória para conectar ao servidor de banco de dados"));
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);

    // Connecting step by step, so that a server that accepts the link and
    // never answers is given up at the connect timeout.
    const auto deadline = Clock::now() + std::chrono::seconds(settings.connectTimeout);
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(m_conn) != CONNECTION_BAD && state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        if (!waitFor(PQsocket(m_conn), state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
            drop();
            throw DbError::noAnswer(settings.connectTimeout);
        }
        state = PQconnectPoll(m_conn);
    }
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString message = clientMessage(m_conn);
        drop();
        throw DbError(message);
    }
    if (PQsetnonblocking(m_conn, 1) != 0 || !PQenterPipelineMode(m_conn)) {
        const QString message = clientMessage(m_conn);
        drop();
        throw DbError(message);
    }
}

PgConnection::~PgConnection()
{
    drop();
}

void PgConnection::drop()
{
    for (const Reply &reply : std::as_const(m_replies))
        PQclear(reply.result);
    m_replies.clear();
    PQclear(std::exchange(m_unreported, nullptr));
    m_awaited.clear();
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
}

bool PgConnection::isLost() const
{
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD)
        return true;
    // Between statements the server sends nothing unasked but notices and,
    // when it ends the session (a restart), its reason and the link's end.
    // Reading what is there tells.
    for (int i = 0; i < 8; ++i) {
        pollfd p{PQsocket(m_conn), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !PQconsumeInput(m_conn))
            break;
    }
    return PQstatus(m_conn) == CONNECTION_BAD;
}

void PgConnection::fail()
{
    // The link is broken, or its answers no longer match what was sent.
    const QString message = m_conn ? clientMessage(m_conn) : QString();
    drop();
    throw DbError(message.isEmpty() ? QStringLiteral("Conexão com o banco de dados perdida") : message);
}

void PgConnection::timedOut()
{
    // The server may be paused or cut off: nothing can be sent to it that
    // would be answered, so the link is dropped rather than cancelled.
    drop();
    throw DbError::noAnswer(m_statementTimeout);
}

PgConnection::Deadline PgConnection::deadline() const
{
    return Clock::now() + std::chrono::seconds(m_statementTimeout) + kGrace;
}

void PgConnection::flush(Deadline deadline)
{
    for (;;) {
        const int pending = PQflush(m_conn);
        if (pending == 0)
            return;
        if (pending < 0)
            fail();
        if (!waitFor(PQsocket(m_conn), POLLIN | POLLOUT, deadline))
            timedOut();
        if (!PQconsumeInput(m_conn))
            fail();
    }
}

void PgConnection::countWait(int ticket)
{
    // Answers to statements sent before an earlier wait began travel back
    // with that wait's: reading them is no round trip of its own.
    if (ticket <= m_inFlight)
        return;
    ++m_traffic.roundTrips;
    m_inFlight = m_lastTicket;
}

PGresult *PgConnection::nextResult(Deadline deadline)
{
    while (PQisBusy(m_conn)) {
        if (!waitFor(PQsocket(m_conn), POLLIN, deadline))
            timedOut();
        if (!PQconsumeInput(m_conn))
            fail();
    }
    return PQgetResult(m_conn);
}

namespace {

bool failed(const PGresult *r)
{
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR;
}

}  // namespace

void PgConnection::readOne(Deadline deadline)
{
    const Awaited awaited = m_awaited.front();
    if (awaited.ticket < 0) {
        PGresult *r = nextResult(deadline);
        const bool synced = r && PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (!synced)
            fail();
        m_awaited.pop_front();
        m_groupFailure.clear();
        return;
    }
    PGresult *kept = nullptr;
    while (PGresult *r = nextResult(deadline)) {
        if (kept)
            PQclear(r);
        else
            kept = r;
    }
    if (!kept)
        fail();
    m_awaited.pop_front();
    if (PQresultStatus(kept) == PGRES_PIPELINE_ABORTED) {
        PQclear(kept);
        if (awaited.keep)
            m_replies.insert(awaited.ticket, Reply{nullptr, m_groupFailure});
        return;
    }
    if (failed(kept)) {
        m_groupFailure = QString::fromUtf8(PQresultErrorMessage(kept)).trimmed();
        if (PQstatus(m_conn) == CONNECTION_BAD)
            raise(kept);
        if (!awaited.keep) {
            // One refused because an earlier failure spoilt the transaction
            // tells nothing new: that failure is the one reported.
            const bool consequence = qstrcmp(PQresultErrorField(kept, PG_DIAG_SQLSTATE), "25P02") == 0;
            if (m_unreported || consequence)
                PQclear(kept);
            else
                m_unreported = kept;
            return;
        }
    } else if (!awaited.keep) {
        PQclear(kept);
        return;
    }
    m_replies.insert(awaited.ticket, Reply{kept, {}});
}

void PgConnection::raise(PGresult *failure)
{
    const QString message = QString::fromUtf8(PQresultErrorMessage(failure)).trimmed();
    const bool cancelled = qstrcmp(PQresultErrorField(failure, PG_DIAG_SQLSTATE), "57014") == 0;
    PQclear(failure);
    if (cancelled)  // the server's own statement timeout
        throw DbError::noAnswer(m_statementTimeout);
    if (PQstatus(m_conn) == CONNECTION_BAD)
        drop();
    throw DbError(message);
}

namespace {

// The values of a statement as libpq takes them.
struct Values
{
    explicit Values(const QVariantList &list)
    {
        for (const QVariant &v : list)
            params.push_back(toParam(v));
        for (const Param &p : params) {
            types.push_back(p.type);
            texts.push_back(p.null ? nullptr : p.text.constData());
        }
    }
    std::vector<Param> params;
    std::vector<Oid> types;
    std::vector<const char *> texts;
};

}  // namespace

int PgConnection::send(const BoundStatement &statement, bool keep)
{
    if (!m_conn)
        fail();
    const QByteArray text = statement.text.toUtf8();
    const Values values(statement.values);
    if (!PQsendQueryParams(m_conn, text.constData(), int(values.texts.size()), values.types.data(), values.texts.data(),
                           nullptr, nullptr, 0))
        fail();
    ++m_traffic.statements;
    m_awaited.push_back(Awaited{++m_lastTicket, keep});
    return m_lastTicket;
}

void PgConnection::endGroup()
{
    if (!m_conn)
        fail();
    if (!PQpipelineSync(m_conn))
        fail();
    m_awaited.push_back(Awaited{});
    // On its way now: what it ends (a reader's transaction) ends on the
    // server without waiting for the next statement.
    if (PQflush(m_conn) < 0)
        fail();
}

Answer PgConnection::answer(int ticket)
{
    if (!m_conn)
        fail();
    if (!m_replies.contains(ticket)) {
        const Deadline until = deadline();
        flush(until);
        countWait(ticket);
        while (!m_replies.contains(ticket)) {
            if (m_awaited.empty() || m_awaited.front().ticket > ticket)
                fail();
            readOne(until);
        }
        // The rest of its group came with it (a savepoint's release, the
        // link's end): the answer is whole only with theirs.
        while (!m_awaited.empty() && m_awaited.front().ticket >= 0)
            readOne(until);
        if (!m_awaited.empty())
            readOne(until);
    }
    // Answers kept for statements sent before it are no longer asked for.
    for (auto it = m_replies.begin(); it != m_replies.end();) {
        if (it.key() < ticket) {
            PQclear(it->result);
            it = m_replies.erase(it);
        } else {
            ++it;
        }
    }
    const Reply reply = m_replies.take(ticket);
    if (m_unreported) {
        PQclear(reply.result);
        PGresult *failure = std::exchange(m_unreported, nullptr);
        raise(failure);
    }
    if (!reply.result)
        throw DbError(reply.skippedBy);
    if (failed(reply.result))
        raise(reply.result);
    Answer a;
    a.affected = QByteArray(PQcmdTuples(reply.result)).toInt();
    if (PQresultStatus(reply.result) == PGRES_TUPLES_OK)
        a.rows = std::make_unique<ResultReader>(reply.result);
    else
        PQclear(reply.result);
    return a;
}

void PgConnection::settle()
{
    const Deadline until = deadline();
    flush(until);
    countWait(m_lastTicket);
    while (!m_awaited.empty())
        readOne(until);
    for (const Reply &reply : std::as_const(m_replies))
        PQclear(reply.result);
    m_replies.clear();
    if (m_unreported)
        raise(std::exchange(m_unreported, nullptr));
}

void PgConnection::runScript(const QString &script)
{
    if (!m_conn)
        fail();
    settle();
    // A script holds several statements: sent as one text, outside the pipeline.
    if (!PQexitPipelineMode(m_conn))
        fail();
    const QByteArray text = script.toUtf8();
    if (!PQsendQuery(m_conn, text.constData()))
        fail();
    ++m_traffic.statements;
    ++m_traffic.roundTrips;
    m_inFlight = m_lastTicket;
    const Deadline until = deadline();
    flush(until);
    // One result per statement; the first error is the one to tell.
    PGresult *kept = nullptr;
    while (PGresult *r = nextResult(until)) {
        if (kept && failed(kept)) {
            PQclear(r);
        } else {
            PQclear(kept);
            kept = r;
        }
    }
    if (!PQenterPipelineMode(m_conn))
        fail();
    if (!kept)
        fail();
    if (failed(kept))
        raise(kept);
    PQclear(kept);
}

bool PgConnection::begin()
{
    // Travels with the statement that follows it.
    send(BoundStatement(QStringLiteral("BEGIN")), false);
    endGroup();
    return false;
}
void PgConnection::commit()
{
    execute(BoundStatement(QStringLiteral("COMMIT")));
}
void PgConnection::rollback()
{
    execute(BoundStatement(QStringLiteral("ROLLBACK")));
}
