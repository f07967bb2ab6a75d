// Saving a new row in the dossier types registry, the re-read of its list
// included: actNovo, a typed name, actSalvar (insert, commit, list opened
// again and its first rows read for the grid). On a table of 1,000,000 rows
// and on one of 100, on the embedded database and on PostgreSQL, beside the
// same statements sent with the backend's own C library.
//
//   bench/run.sh            (starts a throwaway PostgreSQL server itself)

#include "BenchSession.h"

#include "data/DatabaseAdmin.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "registry/UcadTiposProcesso.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace {

// Shared output stream; each backend writes one summary line to it and flushes it at once.
QTextStream out(stdout);
// medianMs takes 41 timings; throughWindow takes 41 / 6 + 1 = 7 saves per round, so the six rounds
// give 42 timings for each table.
constexpr int kRepeats = 41;
constexpr int kRounds = 6;  // the two tables measured in turns, so that the machine's load falls on both
// Used by the data layer and by both C library floors. Because of the order by, every re-read
// sorts the whole table, so the 1,000,000-row table and the 100-row table can differ.
const char *kSelect = "select * from vorn_tipoprocessos order  by descricao";

// Times each call in milliseconds, read from nanoseconds. The repeat index i is passed to the work
// so that each repeat can save a distinct name.
template <typename F>
std::vector<double> timesMs(F work, int repeats = kRepeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        work(i);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return times;
}

// Takes a copy, sorts it and returns the element at size / 2. With 41 values that is index 20, the
// middle one; with 42 it is index 21, the upper of the two middle values.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <typename F>
double medianMs(F work)
{
    return median(timesMs(work));
}

// For PostgreSQL, where is a database name and that database is created here. For SQLite, where is
// the file path that benchSettings receives.
ConnectionSettings settingsFor(bool postgres, const QString &where)
{
    ConnectionSettings s = benchSettings(postgres, where);
    s.mayCreate = false;  // prepare() creates it, explicitly
    if (postgres) {
        s.database = where;
        DatabaseAdmin::createPostgresDatabase(s, true);
    }
    return s;
}

// The program's schema, with the types table holding this many rows.
void prepare(const ConnectionSettings &settings, bool postgres, int rows)
{
    // Only this session may create the database. Every later session gets settings with mayCreate
    // false and connects to what was built here.
    ConnectionSettings creating = settings;
    creating.mayCreate = true;
    Session s;
    s.setSettings(creating);
    s.setAutoCommit(false);
    s.connect();
    DatabaseAdmin::createSchema(s);
    // SQL expression for the description, so row 7 gets 'TIPO 7'.
    const QString name = QStringLiteral("'TIPO ' || i");
    // PostgreSQL's generate_series and SQLite's recursive CTE both yield i from 1 to rows, which
    // is used as the code.
    QString sql = postgres ? QStringLiteral("INSERT INTO VORN_TIPOPROCESSOS (CODTIPOPROCESSO, DESCRICAO) "
                                            "SELECT i, %1 FROM generate_series(1, %2) i")
                           : QStringLiteral(
                               "INSERT INTO VORN_TIPOPROCESSOS (CODTIPOPROCESSO, DESCRICAO) WITH RECURSIVE n(i) AS "
                               "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) SELECT i, %1 FROM n");
    // Autocommit is off, so the whole fill runs as one explicit transaction with a single commit.
    s.startTransaction();
    s.execute(sql.arg(name).arg(rows));
    s.commit();
    // ANALYZE runs after the commit, so the planner sees statistics for the freshly filled table.
    if (postgres)
        s.execute(QStringLiteral("ANALYZE VORN_TIPOPROCESSOS"));
}

// Each call builds its own TDM and window on the given settings and returns the times of this
// round's saves.
std::vector<double> throughWindow(const ConnectionSettings &settings, int round)
{
    auto dm = std::make_unique<TDM>(settings);
    auto *w = new TFcadTiposProcesso(dm.get());
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qFatal("the registry window was never shown");
    // Lets pending events settle before the first timed save.
    QCoreApplication::processEvents();
    QAction *novo = w->findChild<QAction *>(QStringLiteral("actNovo"));
    QAction *salvar = w->findChild<QAction *>(QStringLiteral("actSalvar"));
    auto *nome = w->findChild<QLineEdit *>(QStringLiteral("DBEdit1"));
    const std::vector<double> ms = timesMs(
        [&](int i) {
            novo->trigger();
            // The round and repeat go into the name, so every row is distinct across rounds; round
            // 2, repeat 5 gives "NOVO 2 5".
            nome->setText(QStringLiteral("NOVO %1 %2").arg(round).arg(i));
            salvar->trigger();
            // Browse state after actSalvar means the save finished; any other state aborts the
            // whole run.
            if (w->query()->state() != RecordSet::State::Browse)
                qFatal("the save did not end");
        },
        kRepeats / kRounds + 1);
    // The window is deleted here, before dm is released at the end of the function, so dm outlives
    // the window built on it.
    delete w;
    return ms;
}

// The same through the data layer alone: no window, no controls.
double throughDataLayer(const ConnectionSettings &settings)
{
    // Same save and re-read as the window, measured on the table it is given.
    Session s;
    s.setSettings(settings);
    s.setAutoCommit(false);
    s.connect();
    RecordSet rs(&s);
    rs.setSql(QString::fromLatin1(kSelect));
    rs.setInsertSql(QStringLiteral("INSERT INTO vorn_tipoprocessos\n  (DESCRICAO, CODTIPOPROCESSO)\nVALUES\n"
                                   "  (:DESCRICAO, :CODTIPOPROCESSO)"));
    Field *descricao = rs.addField(QStringLiteral("d"), QStringLiteral("DESCRICAO"), FieldType::String, 30);
    Field *codigo = rs.addField(QStringLiteral("c"), QStringLiteral("CODTIPOPROCESSO"), FieldType::Float);
    rs.open();
    return medianMs([&](int i) {
        s.beginUnit();
        rs.append();
        // The code is sent as 0, the same value the two C library floors insert.
        codigo->setValue(0.0);
        descricao->setValue(QStringLiteral("D %1").arg(i));
        rs.post();
        // Closing and opening again repeats the list re-read that the window does after saving.
        s.endUnitCommit();
        rs.close();
        rs.open();
    });
}

// Aborts the run and names the failing step.
void check(bool ok, const char *what)
{
    if (!ok)
        qFatal("%s failed", what);
}

double sqliteFloor(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // As the program's own connection sets it.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON", nullptr, nullptr,
                 nullptr);
    const double ms = medianMs([&](int i) {
        // BEGIN IMMEDIATE takes the write lock when the transaction starts rather than at the
        // insert.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        const QByteArray insert = QStringLiteral("INSERT INTO vorn_tipoprocessos (DESCRICAO, CODTIPOPROCESSO) "
                                                 "VALUES ('C %1', 0)")
                                      .arg(i)
                                      .toUtf8();
        check(sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr) == SQLITE_OK, "insert");
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
        // Steps at most 100 rows, so the sorted query has to produce its first rows, reading
        // column 1 of each.
        for (int r = 0; r < 100 && sqlite3_step(st) == SQLITE_ROW; ++r)
            sqlite3_column_text(st, 1);
        sqlite3_finalize(st);
    });
    sqlite3_close(db);
    return ms;
}

double pgFloor(const ConnectionSettings &settings)
{
    // The two-argument arg fills %3 with the user and %4 with the database name. No password is
    // passed.
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                    .arg(settings.host)
                                    .arg(settings.port)
                                    .arg(settings.user, settings.database)
                                    .toUtf8();
    PGconn *c = PQconnectdb(conninfo.constData());
    // Aborts on any status other than command-OK or tuples-OK. The caller frees each result with
    // PQclear.
    auto run = [c](const QByteArray &sql) {
        PGresult *r = PQexec(c, sql.constData());
        check(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK, sql.constData());
        return r;
    };
    const double ms = medianMs([&](int i) {
        PQclear(run("BEGIN"));
        PQclear(run(QStringLiteral("INSERT INTO vorn_tipoprocessos (DESCRICAO, CODTIPOPROCESSO) VALUES ('C %1', 0)")
                        .arg(i)
                        .toUtf8()));
        PQclear(run("COMMIT"));
        // A cursor without WITH HOLD exists only inside a transaction block, so the read gets its
        // own BEGIN and COMMIT.
        PQclear(run("BEGIN"));
        PQclear(run(QByteArray("DECLARE f NO SCROLL CURSOR FOR ") + kSelect));
        // Fetches at most 100 rows from the cursor.
        PGresult *r = run("FETCH FORWARD 100 FROM f");
        for (int row = 0; row < PQntuples(r); ++row)
            PQgetvalue(r, row, 1);
        PQclear(r);
        PQclear(run("CLOSE f"));
        PQclear(run("COMMIT"));
    });
    PQfinish(c);
    return ms;
}

void runBackend(bool postgres, const QTemporaryDir &dir)
{
    const ConnectionSettings big = settingsFor(postgres, postgres ? QStringLiteral("vorn_bench_big")
                                                                  : dir.filePath(QStringLiteral("big.sqlite")));
    const ConnectionSettings small = settingsFor(postgres, postgres ? QStringLiteral("vorn_bench_small")
                                                                    : dir.filePath(QStringLiteral("small.sqlite")));
    // Both tables are rebuilt on every run.
    prepare(big, postgres, 1000000);
    prepare(small, postgres, 100);

    std::vector<double> bigTimes, smallTimes;
    // Rounds alternate between the big and the small table.
    for (int round = 0; round < kRounds; ++round) {
        for (double t : throughWindow(big, round))
            bigTimes.push_back(t);
        for (double t : throughWindow(small, round))
            smallTimes.push_back(t);
    }
    const double bigMs = median(bigTimes);
    const double smallMs = median(smallTimes);
    // The data layer and the floor run only on the big table, after the window rounds have already
    // added their rows to it.
    const double layerMs = throughDataLayer(big);
    const double floorMs = postgres ? pgFloor(big) : sqliteFloor(big.file);
    // Prints the big/small ratio and the window's time over the C library floor.
    out << (postgres ? "PostgreSQL" : "SQLite    ")
        << QStringLiteral("  save with re-read: 1,000,000 rows %1 ms   100 rows %2 ms   ratio x%3   "
                          "data layer alone %4 ms   C library %5 ms (window x%6)\n")
               .arg(bigMs, 0, 'f', 2)
               .arg(smallMs, 0, 'f', 2)
               .arg(bigMs / smallMs, 0, 'f', 2)
               .arg(layerMs, 0, 'f', 2)
               .arg(floorMs, 0, 'f', 2)
               .arg(bigMs / floorMs, 0, 'f', 2);
    out.flush();
}

}  // namespace

int main(int argc, char *argv[])
{
    // Offscreen is the default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The support settings and no user file: an empty settings file.
    const QString ini = dir.filePath(QStringLiteral("empty.ini"));
    // The temporary QFile creates the empty file and closes it when destroyed.
    QFile(ini).open(QIODevice::WriteOnly);
    // The program under test reads this variable and gets the empty settings file.
    qputenv("VORN_CONFIG", ini.toUtf8());
    runBackend(false, dir);
    // The PostgreSQL pass runs only when PGHOST is set.
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        runBackend(true, dir);
    return 0;
}
