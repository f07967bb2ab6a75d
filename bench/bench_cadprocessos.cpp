// Saving a new dossier in the dossier window (offscreen): the insert, the
// first-move procedure, the commit and the re-read of the list, timed from
// "&Salvar" until the success box shows, on 1,000 dossiers (3,000 moves)
// and again once the tables hold 1,000,000 dossiers (3,000,000 moves), on
// the embedded database and on PostgreSQL (when PGHOST is set, in an empty
// PGDATABASE). Beside each, the same statements through the backend's own
// C library. Medians of kSaves saves. On the big tables, finding a dossier
// by its stored number through the search window, until the grid shows it.
//
//   bench/run.sh     (starts a throwaway PostgreSQL server itself)

#include "BenchSession.h"
#include "DossiersGerados.h"

#include "data/DatabaseAdmin.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/SqliteFunctions.h"
#include "data/UDm.h"
#include "dossier/CadastroProcessos.h"
#include "dossier/UCadProcessos2.h"
#include "search/UpesqPadrao.h"
#include "tests/Controles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace {

// The user the dossier windows work as: staff member 4 of unit 1, profile "G".
SessionContext gerente()
{
    SessionContext contexto;
    contexto.CodUsuario = 4;
    contexto.CodUnidade = 1;
    contexto.Perfil = QStringLiteral("G");
    return contexto;
}

QTextStream out(stdout);
constexpr int kSaves = 101;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The window's saves: each timed until its success box shows.
std::vector<double> pelaJanela(bool postgres, const QString &file, int primeiraSequencia)
{
    TDM dm(benchSettings(postgres, file));
    std::vector<double> ms;
    {
        auto *w = new TFCadProcessos(&dm, gerente());
        w->show();
        w->cadastro().setores->locate(QStringLiteral("CODSETOR"), 6);
        QElapsedTimer t;
        for (int i = 0; i < kSaves; ++i) {
            controle<QAction>(w, "actNovo")->trigger();
            controle<QLineEdit>(w, "MaskEditNrProcesso")->setText(QString::number(primeiraSequencia + i));
            w->cadastro().ASSUNTO->setValue(QStringLiteral("Medida"));
            w->cadastro().ORIGEM->setValue(3);
            w->cadastro().CODCOMEXTERNA->setValue(1);
            controle<QLineEdit>(w, "EditNomeComunidade")->setText(QStringLiteral("Associação de Pais e Mestres"));
            QTimer::singleShot(0, [&] {
                ms.push_back(t.nsecsElapsed() / 1e6);
                if (QWidget *box = QApplication::activeModalWidget())
                    box->close();
            });
            t.start();
            if (w->salva() != TMasterCad::Gravacao::Gravada)
                qFatal("a save was not stored");
        }
        delete w;
    }
    return ms;
}

// Finding a dossier by its stored number through the search window of
// the dossier window, from the search until the grid has painted it.
// Returns the medians of the window and of the C library running the
// statement the search composed.
std::pair<double, double> procura(bool postgres, const QString &file)
{
    TDM dm(benchSettings(postgres, file));
    std::vector<double> janela, biblioteca;
    QStringList comandos;
    {
        auto *w = new TFCadProcessos(&dm, gerente());
        w->show();
        QRandomGenerator random(7);
        QElapsedTimer t;
        for (int k = 0; k < kSaves; ++k) {
            // A dossier of unit 1 (protocol code 54321): i % 5 == 0.
            const int i = 5 * (201 + int(random.bounded(199000)));
            const QString numero = QString::number(54321LL * 1000000 + i / 125);
            QTimer::singleShot(0, [&, numero] {
                auto *f = qobject_cast<TFpesqPadrao *>(QApplication::activeModalWidget());
                if (!f)
                    qFatal("no search window");
                auto *campo = controle<QComboBox>(f, "ComboBox2");
                campo->setCurrentIndex(campo->findText(QStringLiteral("NRPROCESSO")));
                controle<QLineEdit>(f, "Edit2")->setText(numero);
                t.start();
                controle<QAction>(f, "actLocalizar")->trigger();
                controle<QTableView>(f, "DBGrid1")->repaint();
                janela.push_back(t.nsecsElapsed() / 1e6);
                if (w->query()->isEmpty())
                    qFatal("dossier %s not found", qPrintable(numero));
                comandos << w->query()->sql();
                controle<QAction>(f, "actOK")->trigger();
            });
            controle<QAction>(w, "actLocalizar")->trigger();
        }
        delete w;
    }
    // The same statements, their first 100 rows read through the C library.
    QElapsedTimer t;
    if (postgres) {
        PGconn *c = PQconnectdb("");
        for (const QString &sql : comandos) {
            t.start();
            PGresult *r = PQexec(c, (sql + QStringLiteral(" LIMIT 100")).toUtf8().constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                qFatal("%s", PQresultErrorMessage(r));
            PQclear(r);
            biblioteca.push_back(t.nsecsElapsed() / 1e6);
        }
        PQfinish(c);
    } else {
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        registerSqliteFunctions(db);
        createSqliteSessionObjects(db);
        for (const QString &sql : comandos) {
            t.start();
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
            for (int n = 0; n < 100 && sqlite3_step(st) == SQLITE_ROW; ++n)
                ;
            sqlite3_finalize(st);
            biblioteca.push_back(t.nsecsElapsed() / 1e6);
        }
        sqlite3_close(db);
    }
    return {median(janela), median(biblioteca)};
}

const char *const kInsert =
    "INSERT INTO VORN_PROCESSOS (CODSETOR, CODUSUARIO, CODCOMEXTERNA, ORIGEM, DESTINO, NRPROCESSO, ANO, "
    "DATAPROCESSO, ASSUNTO, SITUACAO, CODTIPOPROCESSO, NOMEINTERESSADO, CODUNIDADE) VALUES (NULL, NULL, 1, 3, 0, "
    "54321999000, 2026, '2026-01-02 10:00:00', 'Medida', 'A', NULL, 'Associação de Pais e Mestres', 1)";

// The same statements through the C library: insert, procedure, commit, re-read.
std::vector<double> pelaBiblioteca(bool postgres, const QString &file)
{
    std::vector<double> ms;
    QElapsedTimer t;
    if (postgres) {
        PGconn *c = PQconnectdb("");
        const QByteArray salva = QByteArray("BEGIN; ") + kInsert
                                 + "; CALL VORN_PROC_TRAMITACAO_INICIAL(4, 6); COMMIT; "
                                   "select * from VORN_PROCESSOS WHERE 0=1";
        for (int i = 0; i < kSaves; ++i) {
            t.start();
            PGresult *r = PQexec(c, salva.constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                qFatal("%s", PQresultErrorMessage(r));
            PQclear(r);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        PQfinish(c);
    } else {
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        // The functions, objects and settings the data layer gives every embedded session.
        registerSqliteFunctions(db);
        createSqliteSessionObjects(db);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
        const QByteArray salva = QByteArray("BEGIN IMMEDIATE; ") + kInsert
                                 + "; INSERT INTO VORN_PROC_TRAMITACAO_INICIAL VALUES (4, 6); COMMIT; "
                                   "select * from VORN_PROCESSOS WHERE 0=1";
        for (int i = 0; i < kSaves; ++i) {
            t.start();
            char *erro = nullptr;
            if (sqlite3_exec(db, salva.constData(), nullptr, nullptr, &erro) != SQLITE_OK)
                qFatal("%s", erro);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        sqlite3_close(db);
    }
    return ms;
}

double mede(bool postgres, const QString &file, const QString &tamanho, int primeiraSequencia)
{
    const double janela = median(pelaJanela(postgres, file, primeiraSequencia));
    const double biblioteca = median(pelaBiblioteca(postgres, file));
    out << QStringLiteral("  %1 dossiers: window %2 ms   C library %3 ms   x%4\n")
               .arg(tamanho, 9)
               .arg(janela, 7, 'f', 3)
               .arg(biblioteca, 7, 'f', 3)
               .arg(janela / biblioteca, 0, 'f', 2);
    out.flush();
    return janela;
}

void runBackend(bool postgres, const QString &file)
{
    Session s;
    connectBench(s, postgres, file);
    DatabaseAdmin::createSchema(s);
    DatabaseAdmin::loadDemoData(s);
    out << "\n== " << (postgres ? "PostgreSQL" : "SQLite") << ": saving a new dossier, median of " << kSaves
        << " saves\n";
    geraDossiers(s, postgres, 1, 1000);
    const double pequeno = mede(postgres, file, QStringLiteral("1,000"), 1);
    // The dossiers just saved give way to the generated ones' codes.
    s.execute(QStringLiteral("DELETE FROM VORN_TRAMITACOES WHERE CODPROCESSO > 1100"));
    s.execute(QStringLiteral("DELETE FROM VORN_PROCESSOS WHERE CODPROCESSO > 1100"));
    s.commit();
    QElapsedTimer t;
    t.start();
    geraDossiers(s, postgres, 1001, 1000000);
    out << QStringLiteral("  (999,000 dossiers and their moves added in %1 s)\n").arg(t.elapsed() / 1000);
    const double grande = mede(postgres, file, QStringLiteral("1,000,000"), 1000);
    const auto [achou, bruto] = procura(postgres, file);
    out << QStringLiteral("  found by stored number through the search window: %1 ms   C library %2 ms   %3\n")
               .arg(achou, 0, 'f', 3)
               .arg(bruto, 0, 'f', 3)
               .arg(achou <= 5 ? QStringLiteral("within 5 ms") : QStringLiteral("OVER 5 ms"));
    out << QStringLiteral("  1,000,000 against 1,000: x%1 (at most x2: %2)\n")
               .arg(grande / pequeno, 0, 'f', 2)
               .arg(grande <= 2 * pequeno ? QStringLiteral("met") : QStringLiteral("NOT MET"));
    out.flush();
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    runBackend(false, dir.filePath(QStringLiteral("bench_cadprocessos.sqlite")));
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        runBackend(true, {});
    return 0;
}
