// What an action costs on a distant PostgreSQL server: each action (the
// program's own window where it has one) run through a proxy that holds every byte for half the round trip in each
// direction (bench/DelayProxy), at 0, 10 and 50 ms round trip. For each,
// the statements and round trips that the session's link counted, and the
// median time of 21 runs beside the floor: one round trip per step that
// needs the answer of the one before.
//
//   eval "$(tests/pg-server.sh start)"; createdb -h "$PGHOST" -p "$PGPORT" -U "$PGUSER" vorn_viagens
//   PGDATABASE=vorn_viagens build/bench/bench_viagens

#include "BenchSession.h"
#include "DelayProxy.h"

#include "data/Connection.h"
#include "data/DatabaseAdmin.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "routing/UcadTramitacoes.h"
#include "tests/Controles.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

QTextStream out(stdout);
constexpr int kRuns = 21;

const QString kTipos = QStringLiteral("select * from vorn_tipoprocessos order by descricao");

struct Action
{
    QString name;
    int steps;  // statements that each need the answer of the one before
    std::function<void()> run;
};

void openTypes()
{
    RecordSet tipos(DM->Conexao);
    tipos.setSql(kTipos);
    tipos.open();
}

// One run, timed.
double timed(const Action &action)
{
    QElapsedTimer t;
    t.start();
    action.run();
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PGHOST") || qEnvironmentVariableIsEmpty("PGDATABASE")) {
        out << "bench_viagens: needs PGHOST (the server's socket folder), PGPORT and PGDATABASE\n";
        return 1;
    }
    ConnectionSettings settings = benchSettings(true, {});
    {
        Session s;
        connectBench(s, true, {});
        DatabaseAdmin::create(s, true);
    }
    const QString socket = QStringLiteral("%1/.s.PGSQL.%2").arg(settings.host).arg(settings.port);
    out << "action                                   round trip  statements  round trips  median     floor\n";
    for (const int roundTripMs : {0, 10, 50}) {
        DelayProxy proxy(socket, roundTripMs / 2);
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = proxy.port();
        TDM dm(settings);
        DM = &dm;
        // The routing window with a move being entered: the look-up of
        // dossier 000123/2005 as the user types it and presses Enter.
        TFcadTramitacoes routing;
        routing.show();
        controle<QAction>(&routing, "actNovo")->trigger();
        if (dm.Conexao->NivelTransacao() != 1) {
            out << "bench_viagens: the routing window began no move\n";
            return 1;
        }
        routing.Edit1->setText(QStringLiteral("000123/2005"));
        const std::vector<Action> actions = {
            {QStringLiteral("record set opened (dossier types)"), 1, openTypes},
            {QStringLiteral("routing look-up (number typed, Enter)"), 2, [&] { routing.SpeedButton10Click(); }},
        };
        for (const Action &action : actions) {
            timed(action);  // once first: the server's caches
            const Traffic before = dm.Conexao->traffic();
            action.run();
            const Traffic after = dm.Conexao->traffic();
            std::vector<double> times;
            for (int i = 0; i < kRuns; ++i)
                times.push_back(timed(action));
            out << qSetFieldWidth(41) << Qt::left << action.name << qSetFieldWidth(0) << Qt::right
                << QStringLiteral("%1 ms  %2  %3  %4 ms  %5 ms\n")
                       .arg(roundTripMs, 4)
                       .arg(after.statements - before.statements, 10)
                       .arg(after.roundTrips - before.roundTrips, 11)
                       .arg(median(times), 7, 'f', 2)
                       .arg(action.steps * roundTripMs, 6);
            out.flush();
        }
        controle<QAction>(&routing, "actCancelar")->trigger();
        DM = nullptr;
    }
    return 0;
}
