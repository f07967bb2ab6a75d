// Opening a large statement through the record set: open, read the first 100
// rows, close. On 1,000,000 and 1,000 rows, on the embedded database and on
// PostgreSQL, beside the same done with the backend's own C library (the
// floor). Then the prefix searches of the search windows on 1,000,000 rows,
// whose first 100 rows are checked against those of the statement as written.
//
//   bench/run.sh            (starts a throwaway PostgreSQL server itself)

#include "BenchSession.h"

#include "data/Dialect.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SqliteFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>

namespace {

QTextStream out(stdout);
// Each figure is the best of up to 201 runs (slow work stops after 5 runs
// once 3 s have gone): on a shared machine the other runs measure its load.
constexpr int kRepeats = 201;
constexpr int kFewest = 5;
constexpr qint64 kEnoughMs = 3000;

bool goOn(int runs, const QElapsedTimer &spent)
{
    return runs < kRepeats && (runs < kFewest || spent.elapsed() < kEnoughMs);
}
using Work = std::function<void()>;

double timeMs(const Work &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

double best(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

double bestMs(const Work &work)
{
    std::vector<double> times;
    QElapsedTimer spent;
    spent.start();
    while (goOn(int(times.size()), spent))
        times.push_back(timeMs(work));
    return best(times);
}

// Best times of two pieces of work run in turns, so that both meet the same
// load of a shared machine.
std::pair<double, double> sideBySide(const Work &a, const Work &b)
{
    // One untimed turn first: the first reads of a freshly filled table
    // set its rows' hint bits and fill the caches.
    a();
    b();
    std::vector<double> ta, tb;
    QElapsedTimer spent;
    spent.start();
    while (goOn(int(ta.size()), spent)) {
        ta.push_back(timeMs(a));
        tb.push_back(timeMs(b));
    }
    return {best(ta), best(tb)};
}

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void fill(Session &s, bool postgres, const QString &table, int rows)
{
    s.execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, NOME VARCHAR(60) NOT NULL)").arg(table));
    const QString chr = postgres ? QStringLiteral("chr") : QStringLiteral("char");
    // Names with mixed case: "Ab nome 17", "aQ nome 18", ...
    const QString name = QStringLiteral("%1(CASE WHEN i % 3 = 0 THEN 97 ELSE 65 END + (i % 97) * 7919 % 26) || "
                                        "%1(97 + (i % 89) * 104729 % 26) || ' nome ' || i")
                             .arg(chr);
    QString sql = postgres
                      ? QStringLiteral("INSERT INTO %1 SELECT i, %2 FROM generate_series(1, %3) i")
                      : QStringLiteral("INSERT INTO %1 WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                       "WHERE i < %3) SELECT i, %2 FROM n");
    sql = sql.arg(table, name).arg(rows);
    s.startTransaction();
    s.execute(sql);
    s.execute(QStringLiteral("CREATE INDEX %1_NOME ON %1 (NOME)").arg(table));
    // The search indexes of the schema's searchable columns.
    if (postgres) {
        s.execute(QStringLiteral("CREATE INDEX %1_NOME_P ON %1 (NOME varchar_pattern_ops)").arg(table));
        s.execute(
            QStringLiteral("CREATE INDEX %1_NOME_U ON %1 (upper(NOME) text_pattern_ops) INCLUDE (ID, NOME)").arg(table));
    } else {
        // As the schema writes it: SQLite's own upper, not the statements' UPPER.
        s.runScript(
            QStringLiteral("CREATE INDEX %1_NOME_U ON %1 (upper(replace(replace(NOME, 'ı', 'I'), 'ſ', 'S')), NOME)")
                .arg(table));
    }
    s.commit();
    // As the server's autovacuum leaves a table: analysed, its pages marked
    // visible, so that a search served by a covering index reads the index alone.
    if (postgres)
        s.runScript(QStringLiteral("VACUUM ANALYZE %1").arg(table));
}

// Open, read 100 rows, close, through the record set.
Work recordSet(Session &s, const QString &sql, const Params &params = {},
               const std::optional<CapitalsSearch> &search = std::nullopt)
{
    return [&s, sql, params, search] {
        RecordSet rs(&s);
        rs.setSql(sql);
        rs.setSearch(search);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            rs.setParam(it.key(), it.value());
        rs.open();
        for (int i = 1; i < 100; ++i)
            rs.next();
        rs.close();
    };
}

// The text that the program sends for a statement without parameters,
// after its dialect's rewrite.
QString translated(const Session &s, const QString &sql, const std::optional<CapitalsSearch> &search)
{
    return s.dialect().translate(sql, search ? &*search : nullptr).text({});
}

// The same done with the backend's own C library: the floor. A statement
// takes at most one parameter ("?" or "$1"), bound to 0.
class Floor
{
public:
    Floor(bool postgres, const QString &file)
    {
        if (postgres) {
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
    ~Floor()
    {
        if (m_pg)
            PQfinish(m_pg);
        if (m_sqlite)
            sqlite3_close(m_sqlite);
    }
    Floor(const Floor &) = delete;
    Floor &operator=(const Floor &) = delete;

    Work work(const QString &sql) const { return m_pg ? postgres(sql) : sqlite(sql); }

private:
    Work sqlite(const QString &sql) const
    {
        return [db = m_sqlite, text = sql.toUtf8()] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr);
            if (sqlite3_bind_parameter_count(st) == 1)
                sqlite3_bind_int(st, 1, 0);
            for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
                sqlite3_column_text(st, 1);
            sqlite3_finalize(st);
        };
    }

    Work postgres(const QString &sql) const
    {
        return [c = m_pg, declare = "DECLARE f NO SCROLL CURSOR FOR " + sql.toUtf8()] {
            const char *zero = "0";
            const Oid bigint = 20;
            PQclear(PQexec(c, "BEGIN"));
            PQclear(declare.contains("$1")
                        ? PQexecParams(c, declare.constData(), 1, &bigint, &zero, nullptr, nullptr, 0)
                        : PQexec(c, declare.constData()));
            PGresult *r = PQexec(c, "FETCH FORWARD 100 FROM f");
            for (int i = 0; i < PQntuples(r); ++i)
                PQgetvalue(r, i, 1);
            PQclear(r);
            PQclear(PQexec(c, "CLOSE f"));
            PQclear(PQexec(c, "COMMIT"));
        };
    }

    PGconn *m_pg = nullptr;
    sqlite3 *m_sqlite = nullptr;
};

// The keys of the first 100 rows: through the record set, and as the C
// library reads the statement as written.
QStringList recordSetKeys(Session &s, const QString &sql, const std::optional<CapitalsSearch> &search)
{
    RecordSet rs(&s);
    rs.setSql(sql);
    rs.setSearch(search);
    rs.open();
    QStringList keys;
    for (int i = 0; i < 100 && !rs.isEmpty() && !rs.eof(); ++i, rs.next())
        keys << rs.currentValue(0).toString();
    return keys;
}

QStringList floorKeys(bool postgres, const QString &file, const QString &sql)
{
    QStringList keys;
    if (postgres) {
        PGconn *c = PQconnectdb("");
        PGresult *r = PQexec(c, (sql + QStringLiteral(" LIMIT 100")).toUtf8().constData());
        for (int i = 0; i < PQntuples(r); ++i)
            keys << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        PQfinish(c);
        return keys;
    }
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
        keys << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return keys;
}

// One line: the record set on the big and the small table, and beside it,
// run in turns with it on the big table, the floor.
void row(const QString &what, const Work &big, const Work &small, const Work &floorBig)
{
    const auto [bigMs, floorMs] = sideBySide(big, floorBig);
    const double smallMs = bestMs(small);
    out << qSetFieldWidth(44) << Qt::left << what << qSetFieldWidth(0) << Qt::right
        << QStringLiteral("%1 ms  %2 ms  x%3   floor %4 ms  x%5\n")
               .arg(bigMs, 8, 'f', 3)
               .arg(smallMs, 8, 'f', 3)
               .arg(bigMs / smallMs, 0, 'f', 2)
               .arg(floorMs, 8, 'f', 3)
               .arg(bigMs / floorMs, 0, 'f', 2);
    out.flush();
}

void runBackend(bool postgres, const QString &file)
{
    Session s;
    connectBench(s, postgres, file);
    fill(s, postgres, QStringLiteral("BENCH_BIG"), 1000000);
    fill(s, postgres, QStringLiteral("BENCH_SMALL"), 1000);
    const Floor floor(postgres, file);

    out << "\n== " << (postgres ? "PostgreSQL" : "SQLite")
        << "            1,000,000 rows  1,000 rows  ratio   C library on 1,000,000\n";
    const QString plain = QStringLiteral("select ID, NOME from %1");
    const QString ordered = QStringLiteral("select ID, NOME from %1 order by NOME");
    for (const auto &[label, sql] : {std::pair{QStringLiteral("open, 100 rows, close"), plain},
                                     std::pair{QStringLiteral("same, ordered by an indexed column"), ordered}}) {
        const QString big = sql.arg(QStringLiteral("BENCH_BIG"));
        row(label, recordSet(s, big), recordSet(s, sql.arg(QStringLiteral("BENCH_SMALL"))), floor.work(big));
    }
    // A bound parameter: on PostgreSQL the cursor is declared with it.
    const QString bound = QStringLiteral("select ID, NOME from %1 where ID > %2");
    const Params zero{{QStringLiteral("P"), 0}};
    row(QStringLiteral("same, with a bound parameter"),
        recordSet(s, bound.arg(QStringLiteral("BENCH_BIG"), QStringLiteral(":P")), zero),
        recordSet(s, bound.arg(QStringLiteral("BENCH_SMALL"), QStringLiteral(":P")), zero),
        floor.work(bound.arg(QStringLiteral("BENCH_BIG"), postgres ? QStringLiteral("$1") : QStringLiteral("?"))));

    // Memory: the resident size barely moves when the big statement is opened.
    const long before = rssKb();
    {
        RecordSet rs(&s);
        rs.setSql(plain.arg(QStringLiteral("BENCH_BIG")));
        rs.open();
        out << "   resident memory added by an open 1,000,000-row statement: " << (rssKb() - before) << " kB\n";
    }

    // The search windows' statements, as composed by the generic search,
    // with the comparison in capitals that the window hands over beside them.
    const QString search = QStringLiteral("SELECT \n*\n  FROM BENCH_%1\n WHERE \n(\n%2\n )\n ORDER BY NOME");
    const QString nome = QStringLiteral("NOME");
    const struct
    {
        QString label, condition;
        std::optional<CapitalsSearch> capitals;
    } searches[] = {
        {QStringLiteral("search: UPPER prefix, rare 'ZZ%'"), QStringLiteral("UPPER(NOME) LIKE UPPER('zz%')"),
         CapitalsSearch{nome, QStringLiteral("zz%"), true}},
        {QStringLiteral("search: UPPER prefix, common 'A%'"), QStringLiteral("UPPER(NOME) LIKE UPPER('a%')"),
         CapitalsSearch{nome, QStringLiteral("a%"), true}},
        {QStringLiteral("search: UPPER prefix, empty value"), QStringLiteral("UPPER(NOME) LIKE UPPER('%')"),
         CapitalsSearch{nome, QStringLiteral("%"), true}},
        {QStringLiteral("search: case-sensitive prefix 'Zz%'"), QStringLiteral("NOME LIKE 'Zz%'"), std::nullopt},
        {QStringLiteral("search: exact, ignoring case"), QStringLiteral("UPPER(NOME) = UPPER('zz nome 99')"),
         CapitalsSearch{nome, QStringLiteral("zz nome 99"), false}},
    };
    for (const auto &[label, condition, capitals] : searches) {
        const QString big = search.arg(QStringLiteral("BIG"), condition);
        row(label, recordSet(s, big, {}, capitals),
            recordSet(s, search.arg(QStringLiteral("SMALL"), condition), {}, capitals),
            floor.work(translated(s, big, capitals)));
        if (recordSetKeys(s, big, capitals) != floorKeys(postgres, file, big))
            out << "   NOT the rows of the statement as written\n";
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    runBackend(false, dir.filePath(QStringLiteral("bench.sqlite")));
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        runBackend(true, {});
    return 0;
}
