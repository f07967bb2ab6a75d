// Opening a large statement through the record set: open, read the first 100
// rows, close. On 1,000,000 and 1,000 rows, on the embedded database and on
// PostgreSQL, beside the same done with the backend's own C library (the
// floor). The search windows' searches are timed by bench_pesquisa.
//
//   bench/run.sh            (starts a throwaway PostgreSQL server itself)

#include "BenchSession.h"
#include "PisoC.h"

#include "data/RecordSet.h"
#include "data/Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

QTextStream out(stdout);
// Each figure is the median of 101 runs, the record set's and the floor's in turns.
constexpr int kRuns = 101;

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
    s.commit();
    if (postgres)
        vacuumAtRest(s, table);
}

// One line: the record set on the big and the small table, and beside it,
// run in turns with it on the big table, the floor.
void row(const QString &what, const Work &big, const Work &small, const Work &floorBig)
{
    const auto [bigMs, floorMs] = mediansSideBySide(big, floorBig, kRuns);
    const double smallMs = medianMs(small, kRuns);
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
        row(label, recordSetWork(s, big), recordSetWork(s, sql.arg(QStringLiteral("BENCH_SMALL"))), floor.work(big));
    }
    // A bound parameter: on PostgreSQL the cursor is declared with it.
    const QString bound = QStringLiteral("select ID, NOME from %1 where ID > %2");
    const Params zero{{QStringLiteral("P"), 0}};
    row(QStringLiteral("same, with a bound parameter"),
        recordSetWork(s, bound.arg(QStringLiteral("BENCH_BIG"), QStringLiteral(":P")), zero),
        recordSetWork(s, bound.arg(QStringLiteral("BENCH_SMALL"), QStringLiteral(":P")), zero),
        floor.work(bound.arg(QStringLiteral("BENCH_BIG"), postgres ? QStringLiteral("$1") : QStringLiteral("?"))));

    // Memory: the resident size barely moves when the big statement is opened.
    const long before = rssKb();
    {
        RecordSet rs(&s);
        rs.setSql(plain.arg(QStringLiteral("BENCH_BIG")));
        rs.open();
        out << "   resident memory added by an open 1,000,000-row statement: " << (rssKb() - before) << " kB\n";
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
