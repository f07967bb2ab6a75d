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
#include "PisoC.h"

#include "access/ControleAcesso.h"
#include "chart/UOrganograma.h"
#include "data/Connection.h"
#include "data/DatabaseAdmin.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "dossier/UCadProcessos2.h"
#include "dossier/U_EtqProcessos.h"
#include "routing/UcadTramitacoes.h"
#include "routing/UpesqProcessos.h"
#include "search/ComandoPesquisa.h"
#include "tests/Controles.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>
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
    Session *const *sessao;   // whose link's traffic the action counts
    bool novaSessao = false;  // the action makes that session: it counts from nothing
};

void openTypes(Session *sessao)
{
    RecordSet tipos(sessao);
    tipos.setSql(kTipos);
    tipos.open();
}

// The login's work once the staff member has typed the number and password
// and pressed OK: the user, the authorisation, the start of the use.
void login(ControleAcesso &acesso)
{
    acesso.ProcuraUsuario(QStringLiteral("1004"), QStringLiteral("123456"));
    acesso.ProcuraAutorizacao(QStringLiteral("Protocolo.exe"));
    const qint64 usuario = acesso.CodigoDoUsuario();
    acesso.UsoNaoFinalizado(usuario, 7, QStringLiteral("bench"));
    acesso.RegistraUso(usuario, 7, QStringLiteral("bench"));
}

// The search window's statement for a common prefix of the interested
// party's name in the dossier register, its first rows read.
void searchDossiers(Session *sessao)
{
    const CriterioPesquisa criterio{QStringLiteral("NOMEINTERESSADO"), FieldType::String, false, false,
                                    QStringLiteral("m")};
    RecordSet rs(sessao);
    rs.setSql(
        linhasPesquisa({}, QStringLiteral("VORN_PROCESSOS"), QStringLiteral("CODUNIDADE=1"), criterio, QLocale::c())
            .join(u'\n'));
    rs.setSearch(buscaEmMaiusculas(criterio));
    rs.open();
}

template <typename Window, typename... Args>
void openWindow(const Args &...args)
{
    Window window(args...);
    window.show();
    QApplication::processEvents();
}

// One run, timed.
double timed(const Action &action)
{
    QElapsedTimer t;
    t.start();
    action.run();
    return t.nsecsElapsed() / 1e6;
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
    SessionContext gerente;
    gerente.CodUsuario = 4;
    gerente.CodUnidade = 1;
    gerente.Perfil = QStringLiteral("G");
    // The login's session takes the program's settings.
    qputenv("VORN_CONFIG", "/dev/null");
    qputenv("VORN_DB_BACKEND", "postgres");
    qputenv("VORN_DB_HOST", "127.0.0.1");
    qputenv("VORN_DB_NAME", settings.database.toUtf8());
    qputenv("VORN_DB_USER", settings.user.toUtf8());
    out << "action                                   round trip  statements  round trips  median     floor\n";
    for (const int roundTripMs : {0, 10, 50}) {
        DelayProxy proxy(socket, roundTripMs / 2);
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = proxy.port();
        qputenv("VORN_DB_PORT", QByteArray::number(proxy.port()));
        TDM dm(settings);
        // The routing window with a move being entered: the look-up of
        // dossier 000123/2005 as the user types it and presses Enter.
        TFcadTramitacoes routing(&dm, gerente);
        routing.show();
        controle<QAction>(&routing, "actNovo")->trigger();
        if (dm.Conexao->NivelTransacao() != 1) {
            out << "bench_viagens: the routing window began no move\n";
            return 1;
        }
        controle<QLineEdit>(&routing, "Edit1")->setText(QStringLiteral("000123/2005"));
        TFpesqProcessos viewer(&dm, gerente);
        viewer.show();
        controle<QLineEdit>(&viewer, "Edit1")->setText(QStringLiteral("000123/2005"));
        // The login window's own session: made as the window opens (its link:
        // TCP, then the server's start-up; its empty look-ups), then used by
        // the login (the user, the authorisation, the unfinished use, its record).
        std::unique_ptr<ControleAcesso> acesso;
        Session *sessaoDoLogin = nullptr;
        const auto abreSessaoDoLogin = [&] {
            acesso = std::make_unique<ControleAcesso>();
            sessaoDoLogin = acesso->ConexaoSenha;
        };
        Session *const principal = dm.Conexao;
        const std::vector<Action> actions = {
            {QStringLiteral("login window's session (link, look-ups)"), 3, abreSessaoDoLogin, &sessaoDoLogin, true},
            {QStringLiteral("login (check, authorisation, usage audit)"), 4, [&] { login(*acesso); }, &sessaoDoLogin},
            {QStringLiteral("record set opened (dossier types)"), 1, [&] { openTypes(dm.Conexao); }, &principal},
            {QStringLiteral("dossier window opened"), 1, [&] { openWindow<TFCadProcessos>(&dm, gerente); }, &principal},
            {QStringLiteral("routing look-up (number typed, Enter)"), 2, [&] { routing.SpeedButton10Click(); },
             &principal},
            {QStringLiteral("movement viewer look-up"), 2, [&] { viewer.SpeedButton10Click(); }, &principal},
            {QStringLiteral("chart window opened"), 1, [&] { openWindow<TFOrganograma>(&dm); }, &principal},
            {QStringLiteral("labels window opened"), 1, [&] { openWindow<TFormEtqProcessos>(&dm, gerente); },
             &principal},
            {QStringLiteral("search, common prefix of a name"), 1, [&] { searchDossiers(dm.Conexao); }, &principal},
        };
        for (const Action &action : actions) {
            timed(action);  // once first: the server's caches
            const Traffic before = action.novaSessao ? Traffic{} : (*action.sessao)->traffic();
            action.run();
            const Traffic after = (*action.sessao)->traffic();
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
    }
    return 0;
}
