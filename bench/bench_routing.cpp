// The look-ups of the routing window and of the movement viewer on
// 1,000,000 dossiers and 3,000,000 moves, on the embedded database and on
// PostgreSQL, through the record set beside the backend's own C library
// running the same statements (the floor). Each look-up is two statements:
//   routing: the dossier by number and year, then its last sector;
//   viewer:  the dossier by short number, then all of its moves.
// Each figure is the median over look-ups of different dossiers. The viewer
// is also timed as a person sees it: the window's look-up, from the click
// until the window has been painted with the dossier and its moves
// (offscreen). The plans show the indexes that serve the views.
//
//   bench/run.sh            (starts a throwaway PostgreSQL server itself)
//   build/bench/bench_routing [--keep FOLDER]   keeps the generated SQLite file

#include "BenchSession.h"
#include "DossiersGerados.h"

#include "data/DatabaseAdmin.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "routing/UpesqProcessos.h"
#include "tests/Controles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

QTextStream out(stdout);
constexpr int kDossiers = 1000000;
constexpr int kLookUps = 301;
constexpr double kTargetMs = 5.0;

// The statements as the windows hold them.
const QString kPorNumeroAno = QStringLiteral("select codprocesso, nomeinteressado, assunto, destino from "
                                             "vorn_vw_processos where numero = :numprocesso and ano = :ano");
const QString kUltimoSetor = QStringLiteral(
    "select setor_atual from vorn_vw_tramitacoes where codprocesso = :codprocesso and rownum <= 1");
const QString kPorNumProcesso = QStringLiteral(
    "select codprocesso, nomeinteressado, assunto, destino from vorn_vw_processos where numprocesso = :numprocesso");
const QString kMovimentos = QStringLiteral(
    "select setor_atual, data_setor from vorn_vw_tramitacoes where codprocesso = :codprocesso");

// Dossier i (1..kDossiers), as geraDossiers makes it: sequence i / 125,
// year 2000 + (i % 125) / 5.
struct Dossier
{
    QString numero, ano;
    QString curto() const { return numero + u'/' + ano; }
};

Dossier dossier(int i)
{
    return {QStringLiteral("%1").arg(i / 125, 6, 10, QLatin1Char('0')), QString::number(2000 + (i % 125) / 5)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs a statement through a record set and reads all of its rows; returns
// the first column of the first row.
QVariant throughRecordSet(Session &s, const QString &sql, const Params &params)
{
    RecordSet rs(&s);
    rs.setSql(sql);
    rs.setReadOnly(true);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        rs.setParam(it.key(), it.value());
    rs.open();
    rs.fetchAll();
    const QVariant first = rs.isEmpty() ? QVariant() : rs.currentValue(0);
    rs.close();
    return first;
}

// The backend's C library running a statement with ?N or $N parameters, all as text.
using Raw = std::function<QByteArray(const QByteArray &sql, const QList<QByteArray> &params)>;

QByteArray sqliteRun(sqlite3 *db, const QByteArray &sql, const QList<QByteArray> &params)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (int i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, i + 1, params[i].constData(), int(params[i].size()), SQLITE_TRANSIENT);
    QByteArray first;
    for (bool firstRow = true; sqlite3_step(st) == SQLITE_ROW; firstRow = false)
        if (firstRow)
            first = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return first;
}

QByteArray pgRun(PGconn *c, const QByteArray &sql, const QList<QByteArray> &params)
{
    std::vector<const char *> values;
    for (const QByteArray &p : params)
        values.push_back(p.constData());
    PGresult *r = PQexecParams(c, sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        qFatal("%s", PQresultErrorMessage(r));
    const QByteArray first = PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    PQclear(r);
    return first;
}

// The same statements in the backend's own dialect with positional parameters.
struct RawStatements
{
    QByteArray porNumeroAno, ultimoSetor, porNumProcesso, movimentos;
};

RawStatements rawStatements(bool postgres)
{
    auto p = [postgres](int n) { return (postgres ? QStringLiteral("$") : QStringLiteral("?")) + QString::number(n); };
    QString porNumeroAno = kPorNumeroAno, ultimoSetor = kUltimoSetor, porNumProcesso = kPorNumProcesso,
            movimentos = kMovimentos;
    porNumeroAno.replace(QLatin1String(":numprocesso"), p(1)).replace(QLatin1String(":ano"), p(2));
    ultimoSetor.replace(QLatin1String(":codprocesso and rownum <= 1"), p(1) + QStringLiteral(" LIMIT 1"));
    porNumProcesso.replace(QLatin1String(":numprocesso"), p(1));
    movimentos.replace(QLatin1String(":codprocesso"), p(1));
    return {porNumeroAno.toUtf8(), ultimoSetor.toUtf8(), porNumProcesso.toUtf8(), movimentos.toUtf8()};
}

// The plan's lines, asked of the C library (a plan is not a cursor's statement).
using Plan = std::function<QStringList(const QByteArray &sql)>;

QStringList sqlitePlan(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN " + sql, -1, &st, nullptr);
    QStringList lines;
    while (sqlite3_step(st) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return lines;
}

QStringList pgPlan(PGconn *c, const QByteArray &sql)
{
    PGresult *r = PQexec(c, "EXPLAIN (COSTS OFF) " + sql);
    QStringList lines;
    for (int i = 0; i < PQntuples(r); ++i)
        lines << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return lines;
}

void report(const QString &what, const std::vector<double> &layer, const std::vector<double> &raw)
{
    const double m = median(layer), f = median(raw);
    out << qSetFieldWidth(36) << Qt::left << what << qSetFieldWidth(0) << Qt::right
        << QStringLiteral("%1 ms   C library %2 ms   x%3   %4\n")
               .arg(m, 7, 'f', 3)
               .arg(f, 7, 'f', 3)
               .arg(m / f, 0, 'f', 2)
               .arg(m <= kTargetMs ? QStringLiteral("within 5 ms") : QStringLiteral("OVER 5 ms"));
    out.flush();
}

void measure(Session &s, bool postgres, const Raw &raw, const Plan &plan, TFpesqProcessos &window)
{
    const RawStatements st = rawStatements(postgres);
    QRandomGenerator random(20031215);  // the same dossiers in every run
    std::vector<double> routing, routingRaw, viewer, viewerRaw, shown;
    for (int n = 0; n < kLookUps; ++n) {
        const Dossier d = dossier(1 + int(random.bounded(kDossiers)));
        QElapsedTimer t;

        t.start();
        QVariant cod = throughRecordSet(s, kPorNumeroAno, {{"numprocesso", d.numero}, {"ano", d.ano}});
        throughRecordSet(s, kUltimoSetor, {{"codprocesso", cod.toDouble()}});
        routing.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        QByteArray rawCod = raw(st.porNumeroAno, {d.numero.toUtf8(), d.ano.toUtf8()});
        raw(st.ultimoSetor, {rawCod});
        routingRaw.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        cod = throughRecordSet(s, kPorNumProcesso, {{"numprocesso", d.curto()}});
        throughRecordSet(s, kMovimentos, {{"codprocesso", cod.toDouble()}});
        viewer.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        rawCod = raw(st.porNumProcesso, {d.curto().toUtf8()});
        raw(st.movimentos, {rawCod});
        viewerRaw.push_back(t.nsecsElapsed() / 1e6);

        controle<QLineEdit>(&window, "Edit1")->setText(d.curto());
        t.start();
        window.SpeedButton10Click();
        window.repaint();
        shown.push_back(t.nsecsElapsed() / 1e6);

        if (cod.isNull() || rawCod.isEmpty())
            qFatal("dossier %s not found", qPrintable(d.curto()));
    }
    report(QStringLiteral("routing: number and year, last sector"), routing, routingRaw);
    report(QStringLiteral("viewer: short number, all moves"), viewer, viewerRaw);
    report(QStringLiteral("viewer window: look-up shown"), shown, viewerRaw);

    out << "   plans:\n";
    const Dossier d = dossier(4242);
    const QByteArray code = QByteArrayLiteral("4342");
    for (const QByteArray &sql : {QByteArray(st.porNumeroAno)
                                      .replace("$1", "'" + d.numero.toUtf8() + "'")
                                      .replace("$2", "'" + d.ano.toUtf8() + "'")
                                      .replace("?1", "'" + d.numero.toUtf8() + "'")
                                      .replace("?2", "'" + d.ano.toUtf8() + "'"),
                                  QByteArray(st.ultimoSetor).replace("$1", code).replace("?1", code),
                                  QByteArray(st.porNumProcesso)
                                      .replace("$1", "'" + d.curto().toUtf8() + "'")
                                      .replace("?1", "'" + d.curto().toUtf8() + "'"),
                                  QByteArray(st.movimentos).replace("$1", code).replace("?1", code)}) {
        for (const QString &line : plan(sql))
            out << "      " << line << '\n';
        out << '\n';
    }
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
        geraDossiers(s, postgres, 1, kDossiers);
    }
    out << "\n== " << (postgres ? "PostgreSQL" : "SQLite") << ": 1,000,000 dossiers, 3,000,000 moves ("
        << (reuse ? QStringLiteral("generated by an earlier run")
                  : QStringLiteral("generated in %1 s").arg(t.elapsed() / 1000))
        << "); median of " << kLookUps << " look-ups of different dossiers\n";
    out.flush();

    // The viewer runs on the program's main session, as at run time.
    TDM dm(benchSettings(postgres, file));
    TFpesqProcessos window(&dm, SessionContext());
    window.show();
    if (postgres) {
        PGconn *c = PQconnectdb("");
        measure(
            s, true, [c](const QByteArray &sql, const QList<QByteArray> &p) { return pgRun(c, sql, p); },
            [c](const QByteArray &sql) { return pgPlan(c, sql); }, window);
        PQfinish(c);
    } else {
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        measure(
            s, false, [db](const QByteArray &sql, const QList<QByteArray> &p) { return sqliteRun(db, sql, p); },
            [db](const QByteArray &sql) { return sqlitePlan(db, sql); }, window);
        sqlite3_close(db);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    runBackend(false, benchFile(app.arguments(), dir.path(), QStringLiteral("bench_routing.sqlite")));
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        runBackend(true, {});
    return 0;
}
