// The sector work queue on 1,000,000 dossiers and 3,000,000 moves, on the
// embedded database and on PostgreSQL:
//   - the first page of the queue of a sector holding 10,000 dossiers
//     (target 50 ms), and the count of dossiers per sector for all sectors
//     (target 200 ms), through the program's record set beside the backend's
//     C library running the same statement as the program sends it (after
//     the dialect's rewrite, with its values bound), pairs interleaved;
//   - 1,000 dossiers routed in one batch (one transaction), directly and, on
//     PostgreSQL, through a proxy that adds 10 ms to every round trip
//     (target 1 s at 10 ms).
// Every figure is a median.
//
//   bench/run.sh            (starts a throwaway PostgreSQL server itself)
//   build/bench/bench_fila [--keep FOLDER]   keeps the generated SQLite file

#include "BenchSession.h"
#include "DelayProxy.h"
#include "DossiersGerados.h"

#include "data/DatabaseAdmin.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SqliteFunctions.h"
#include "routing/FilaDoSetor.h"
#include "routing/TramitacaoEmLote.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

QTextStream out(stdout);
constexpr int kDossiers = 1000000;
constexpr int kNoSetor = 10000;  // dossiers sent to the sector of the queue
constexpr int kSetor = 32;       // a sector of its own, beside the demo's 31
constexpr int kPagina = 100;     // the rows a record set reads when it opens
constexpr int kRodadas = 101;
constexpr int kLote = 1000;
constexpr int kRodadasLote = 7;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The C library reading up to `rows` rows of the statement as the program
// sends it; returns how many it read.
using Raw = std::function<int(const BoundStatement &statement, int rows)>;

int sqliteRun(sqlite3 *db, const BoundStatement &st, int rows)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, st.text.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    for (int i = 0; i < st.values.size(); ++i) {
        const QVariant &v = st.values.at(i);
        if (v.typeId() == QMetaType::QString)
            sqlite3_bind_text(stmt, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
    }
    int n = 0;
    while (n < rows && sqlite3_step(stmt) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(stmt);
    return n;
}

PGresult *pgExec(PGconn *c, const QByteArray &sql, const QList<QByteArray> &params = {})
{
    std::vector<const char *> values;
    for (const QByteArray &p : params)
        values.push_back(p.constData());
    PGresult *r = PQexecParams(c, sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        qFatal("%s", PQresultErrorMessage(r));
    return r;
}

// As the program reads: a cursor in a transaction, its first fetch.
int pgRun(PGconn *c, const BoundStatement &st, int rows)
{
    QList<QByteArray> params;
    for (const QVariant &v : st.values)
        params << v.toString().toUtf8();
    PQclear(pgExec(c, "BEGIN"));
    PQclear(pgExec(c, "DECLARE c NO SCROLL CURSOR FOR " + st.text.toUtf8(), params));
    PGresult *r = pgExec(c, "FETCH " + QByteArray::number(rows) + " FROM c");
    const int n = PQntuples(r);
    PQclear(r);
    PQclear(pgExec(c, "CLOSE c"));
    PQclear(pgExec(c, "COMMIT"));
    return n;
}

void report(const QString &what, const std::vector<double> &layer, const std::vector<double> &raw, double target)
{
    const double m = median(layer), f = median(raw);
    out << qSetFieldWidth(44) << Qt::left << what << qSetFieldWidth(0) << Qt::right
        << QStringLiteral("%1 ms   C library %2 ms   %3\n")
               .arg(m, 8, 'f', 2)
               .arg(f, 8, 'f', 2)
               .arg(m <= target ? QStringLiteral("within %1 ms").arg(target)
                                : QStringLiteral("OVER %1 ms").arg(target));
    out.flush();
}

void measureReads(Session &s, const Raw &raw)
{
    FilaDoSetor fila(&s);
    const Params porSetor{{QStringLiteral("codsetor"), double(kSetor)}};
    const BoundStatement primeiraPagina = s.bind(s.dialect().translate(
                                                     FilaDoSetor::sqlFila(FilaDoSetor::Desde, false, false)),
                                                 porSetor);
    const BoundStatement contagem = s.bind(s.dialect().translate(FilaDoSetor::kContagemSql), {});
    std::vector<double> pagina, paginaC, porSetores, porSetoresC;
    int linhas = 0, setores = 0;
    for (int n = 0; n < kRodadas; ++n) {
        QElapsedTimer t;
        t.start();
        fila.abreFila(kSetor, QString(), FilaDoSetor::Desde, false);
        linhas = fila.qryFila->rowCount();
        fila.qryFila->close();
        pagina.push_back(ms(t));
        t.start();
        if (raw(primeiraPagina, kPagina) != linhas)
            qFatal("the C library read another page");
        paginaC.push_back(ms(t));

        t.start();
        RecordSet rs(&s);
        rs.setSql(FilaDoSetor::kContagemSql);
        rs.setReadOnly(true);
        rs.open();
        rs.fetchAll();
        setores = rs.rowCount();
        rs.close();
        porSetores.push_back(ms(t));
        t.start();
        if (raw(contagem, 1000) != setores)
            qFatal("the C library counted other sectors");
        porSetoresC.push_back(ms(t));
    }
    report(QStringLiteral("first page (%1 rows) of a %2-dossier sector").arg(linhas).arg(kNoSetor), pagina, paginaC,
           50);
    report(QStringLiteral("count per sector (%1 sectors)").arg(setores), porSetores, porSetoresC, 200);
}

// Routes dossiers first..first+999 to the sector, kRodadasLote times, each
// a day later; returns the median time and the round trips of one batch.
void measureBatch(Session &s, const QString &what, double target)
{
    QVector<TramitacaoEmLote::Item> itens;
    for (int i = 0; i < kLote; ++i)
        itens.append({double(100 + 500000 + i), QString()});
    std::vector<double> tempos;
    Traffic uma;
    for (int n = 0; n < kRodadasLote; ++n) {
        const QDateTime data(QDate(2030, 1, 1).addDays(n), QTime(8, 0));
        const Traffic antes = s.traffic();
        QElapsedTimer t;
        t.start();
        if (!TramitacaoEmLote::grava(s, itens, 1 + n % 31, data, [](int, int) { return true; }))
            qFatal("batch not saved");
        tempos.push_back(ms(t));
        const Traffic depois = s.traffic();
        uma = {depois.statements - antes.statements, depois.roundTrips - antes.roundTrips};
    }
    const double m = median(tempos);
    out << qSetFieldWidth(44) << Qt::left << what << qSetFieldWidth(0) << Qt::right
        << QStringLiteral("%1 ms   %2 statements, %3 round trips   %4\n")
               .arg(m, 8, 'f', 2)
               .arg(uma.statements)
               .arg(uma.roundTrips)
               .arg(m <= target ? QStringLiteral("within %1 ms").arg(target)
                                : QStringLiteral("OVER %1 ms").arg(target));
    out.flush();
}

void runBackend(bool postgres, const QString &file)
{
    Session s;
    connectBench(s, postgres, file);
    // A database generated by an earlier run (--keep, or the same PostgreSQL database) is used again.
    const bool reuse = temDossiers(s, kDossiers);
    QElapsedTimer t;
    t.start();
    if (!reuse) {
        DatabaseAdmin::createSchema(s);
        DatabaseAdmin::loadDemoData(s);
        s.commit();
        geraDossiers(s, postgres, 1, kDossiers);
        // A sector of its own, to which 10,000 dossiers go last (one
        // statement: the server's triggers keep their places).
        s.execute(QStringLiteral("INSERT INTO VORN_SETORES (CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, SITUACAO, "
                                 "PERTENCE, CODUNIDADE) VALUES (:S, 'FILA', 'Setor da Fila', :D, 'ATIVO', 'NAO', 1)"),
                  {{"S", kSetor}, {"D", QDateTime(QDate(2001, 1, 2), QTime(0, 0))}});
        s.execute(QStringLiteral("INSERT INTO VORN_TRAMITACOES (CODPROCESSO, CODSETOR, DATA) "
                                 "SELECT CODPROCESSO, :S, %1 FROM VORN_PROCESSOS "
                                 "WHERE CODPROCESSO BETWEEN 200000 AND :ULTIMO")
                      .arg(postgres ? QStringLiteral("DATAPROCESSO + interval '10 days'")
                                    : QStringLiteral("datetime(DATAPROCESSO, '+10 days')")),
                  {{"S", kSetor}, {"ULTIMO", 200000 + kNoSetor - 1}});
        s.commit();
        s.execute(QStringLiteral("ANALYZE"));
        s.commit();
    }
    out << "\n== " << (postgres ? "PostgreSQL" : "SQLite") << ": 1,000,000 dossiers, "
        << contagem(s, QStringLiteral("select count(*) from VORN_TRAMITACOES")) << " moves ("
        << (reuse ? QStringLiteral("generated by an earlier run")
                  : QStringLiteral("generated in %1 s").arg(t.elapsed() / 1000))
        << "); medians of " << kRodadas << " pairs\n";
    out.flush();

    if (postgres) {
        PGconn *c = PQconnectdb("");
        measureReads(s, [c](const BoundStatement &st, int rows) { return pgRun(c, st, rows); });
        PQfinish(c);
    } else {
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        registerSqliteFunctions(db);
        measureReads(s, [db](const BoundStatement &st, int rows) { return sqliteRun(db, st, rows); });
        sqlite3_close(db);
    }

    measureBatch(s, QStringLiteral("batch of %1, direct").arg(kLote), 1000);
    if (!postgres)
        return;
    ConnectionSettings settings = benchSettings(true, {});
    const QString socket = QStringLiteral("%1/.s.PGSQL.%2").arg(settings.host).arg(settings.port);
    DelayProxy proxy(socket, 5);
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = proxy.port();
    Session distante;
    distante.setSettings(settings);
    distante.setAutoCommit(false);
    distante.connect();
    measureBatch(distante, QStringLiteral("batch of %1, +10 ms round trip").arg(kLote), 1000);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    runBackend(false, benchFile(app.arguments(), dir.path(), QStringLiteral("bench_fila.sqlite")));
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        runBackend(true, {});
    return 0;
}
