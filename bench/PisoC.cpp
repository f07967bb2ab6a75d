/*
 * Times pieces of work in milliseconds and sets the program's record set beside a floor that runs
 * the same statements straight through SQLite or libpq. A piece of work is a closure run once
 * untimed, then timed for each run, and its median is kept. Floor holds one open connection,
 * chosen at construction by backend, and both its work closures and rows go through that handle.
 */
#include "PisoC.h"

#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SqliteFunctions.h"

#include <QElapsedTimer>
#include <algorithm>

Work recordSetWork(Session &s, const QString &sql, const Params &params, const std::optional<CapitalsSearch> &search)
{
    // The session is captured by reference, so it must outlive the closure; the statement,
    // parameters and search are captured by value.
    return [&s, sql, params, search] {
        RecordSet rs(&s);
        rs.setSql(sql);
        rs.setSearch(search);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            rs.setParam(it.key(), it.value());
        rs.open();
        // After open, 99 calls to next.
        for (int i = 1; i < 100; ++i)
            rs.next();
        rs.close();
    };
}

QString translated(Session &s, const QString &sql, const std::optional<CapitalsSearch> &search)
{
    // The optional becomes a pointer to its value or null, and the text is rendered with no
    // parameters.
    return s.translate(sql, search ? &*search : nullptr).text({});
}

double timeMs(const Work &work)
{
    QElapsedTimer t;
    t.start();
    work();
    // Nanoseconds to milliseconds: 2,500,000 ns gives 2.5 ms.
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    // With an even count the upper middle is taken: {1, 2, 3, 4} gives index 2, value 3. Runs must
    // be at least one, since the element at size / 2 is read.
    return times[times.size() / 2];
}

double medianMs(const Work &work, int runs)
{
    // An untimed run first, so the timed runs start from filled caches.
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeMs(work));
    return median(times);
}

std::pair<double, double> mediansSideBySide(const Work &a, const Work &b, int runs)
{
    a();
    b();
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(timeMs(a));
        tb.push_back(timeMs(b));
    }
    return {median(ta), median(tb)};
}

Floor::Floor(bool postgres, const QString &file)
{
    if (postgres) {
        // With an empty connection string libpq takes its settings from the PG environment
        // variables.
        m_pg = PQconnectdb("");
        // Planned as the record set's session plans its cursors.
        PQclear(PQexec(m_pg, "SET cursor_tuple_fraction = 0.5"));
    } else {
        sqlite3_open(file.toUtf8().constData(), &m_sqlite);
        // The program's own functions, which its statements call.
        registerSqliteFunctions(m_sqlite);
        sqlite3_exec(m_sqlite, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, nullptr);
    }
}

Floor::~Floor()
{
    if (m_pg)
        PQfinish(m_pg);
    if (m_sqlite)
        sqlite3_close(m_sqlite);
}

Work Floor::work(const QString &sql) const
{
    if (m_sqlite)
        return [db = m_sqlite, text = sql.toUtf8()] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr);
            // Only a statement with exactly one parameter gets it bound, to 0.
            if (sqlite3_bind_parameter_count(st) == 1)
                sqlite3_bind_int(st, 1, 0);
            // Reading column 1 of each row makes SQLite produce its text, as the record set's read
            // would.
            for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
                sqlite3_column_text(st, 1);
            sqlite3_finalize(st);
        };
    return [c = m_pg, declare = "DECLARE f NO SCROLL CURSOR FOR " + sql.toUtf8()] {
        const char *zero = "0";
        const Oid bigint = 20;
        PQclear(PQexec(c, "BEGIN"));
        // A statement with "$1" is sent with that parameter as a bigint "0"; any other goes as
        // plain text.
        PQclear(declare.contains("$1") ? PQexecParams(c, declare.constData(), 1, &bigint, &zero, nullptr, nullptr, 0)
                                       : PQexec(c, declare.constData()));
        PGresult *r = PQexec(c, "FETCH FORWARD 100 FROM f");
        for (int i = 0; i < PQntuples(r); ++i)
            PQgetvalue(r, i, 1);
        PQclear(r);
        PQclear(PQexec(c, "CLOSE f"));
        PQclear(PQexec(c, "COMMIT"));
    };
}

QList<QStringList> Floor::rows(const QString &sql, const QList<int> &columns, int count) const
{
    QList<QStringList> rows;
    if (m_pg) {
        // On PostgreSQL the count becomes a LIMIT clause; on SQLite stepping stops after count
        // rows.
        PGresult *r = PQexec(m_pg, (sql + QStringLiteral(" LIMIT %1").arg(count)).toUtf8().constData());
        for (int i = 0; i < PQntuples(r); ++i) {
            QStringList row;
            for (int c : columns)
                row << QString::fromUtf8(PQgetvalue(r, i, c));
            rows << row;
        }
        PQclear(r);
        return rows;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(m_sqlite, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < count && sqlite3_step(st) == SQLITE_ROW; ++i) {
        QStringList row;
        for (int c : columns)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        rows << row;
    }
    sqlite3_finalize(st);
    return rows;
}
