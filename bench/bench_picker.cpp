// The table picker's prefix search over 100,000 students: from the search
// until the grid has painted its first rows, beside the backend's own C
// library running the same statement and reading the same first 100 rows.
// The two run alternately, on the embedded database and on PostgreSQL
// (PGHOST, PGPORT, PGUSER, PGDATABASE); each figure is the median. Beside
// the elapsed time stands this process's processor time, which moves less
// with the load of a shared machine (the server's work is not in it).
//
//   bench/run.sh            (starts a throwaway PostgreSQL server itself)

#include "BenchSession.h"
#include "PisoC.h"

#include "data/DatabaseAdmin.h"
#include "data/Dialect.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "search/u_PesquisaTabelas.h"
#include "tests/Controles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>

namespace {

QTextStream out(stdout);
constexpr int kRuns = 31;
constexpr int kAlunos = 100000;

// First names, then surnames: students are named "first surname surname"
// from them, 8,000 names in all, each about twelve times.
const char *const kNomes[] = {"Ana",    "Bruno",   "Carla",  "Daniel", "Érica",  "Fábio", "Gabriela",
                              "Heitor", "Isabela", "João",   "Karina", "Lucas",  "Maria", "Mariana",
                              "Marcos", "Natália", "Otávio", "Paula",  "Rafael", "Sofia"};
const char *const kSobrenomes[] = {"Almeida", "Barbosa", "Cardoso", "Costa", "Dias",     "Ferreira", "Gomes",
                                   "Lima",    "Martins", "Moreira", "Nunes", "Oliveira", "Pereira",  "Ribeiro",
                                   "Rocha",   "Santos",  "Silva",   "Souza", "Teixeira", "Vieira"};

void fill(Session &s)
{
    DatabaseAdmin::createSchema(s);
    s.startTransaction();
    s.execute(QStringLiteral("CREATE TABLE BENCH_NOMES (N INTEGER, NOME VARCHAR(20))"));
    s.execute(QStringLiteral("CREATE TABLE BENCH_SOBRENOMES (N INTEGER, NOME VARCHAR(20))"));
    for (int i = 0; i < 20; ++i) {
        s.execute(QStringLiteral("INSERT INTO BENCH_NOMES VALUES (:N, :NOME)"),
                  {{"N", i}, {"NOME", QString::fromUtf8(kNomes[i])}});
        s.execute(QStringLiteral("INSERT INTO BENCH_SOBRENOMES VALUES (:N, :NOME)"),
                  {{"N", i}, {"NOME", QString::fromUtf8(kSobrenomes[i])}});
    }
    const bool postgres = s.dialect().backend() == ConnectionSettings::Backend::Postgres;
    const QString numeros = postgres
                                ? QStringLiteral("(SELECT i FROM generate_series(1, %1) i) n").arg(kAlunos)
                                : QStringLiteral(
                                      "(WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                                      "SELECT i FROM c) n")
                                      .arg(kAlunos);
    s.execute(QStringLiteral("INSERT INTO VORN_USUARIOS (CODUSUARIO, NOME, NUMMATRIC) "
                             "SELECT 1000 + n.i, p.NOME || ' ' || a.NOME || ' ' || b.NOME, 300000 + n.i FROM %1 "
                             "JOIN BENCH_NOMES p ON p.N = n.i % 20 "
                             "JOIN BENCH_SOBRENOMES a ON a.N = (n.i / 20) % 20 "
                             "JOIN BENCH_SOBRENOMES b ON b.N = (n.i / 400) % 20")
                  .arg(numeros));
    s.execute(QStringLiteral("INSERT INTO VORN_ALUNOS (CODALUNO) SELECT CODUSUARIO FROM VORN_USUARIOS"));
    s.commit();
    if (postgres)
        vacuumAtRest(s, QStringLiteral("VORN_USUARIOS, VORN_ALUNOS"));
    else
        s.execute(QStringLiteral("ANALYZE"));
}

struct Tempo
{
    double wall, cpu;
};

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

Tempo timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    work();
    return {t.nsecsElapsed() / 1e6, cpuMs() - cpu};
}

Tempo median(std::vector<Tempo> times)
{
    const size_t middle = times.size() / 2;
    auto by = [&](auto member) {
        std::nth_element(times.begin(), times.begin() + long(middle), times.end(),
                         [member](const Tempo &a, const Tempo &b) { return a.*member < b.*member; });
        return times[middle].*member;
    };
    const double wall = by(&Tempo::wall);
    return {wall, by(&Tempo::cpu)};
}

// The floor: the same statement through the backend's C library (bench/PisoC).
void runBackend(const ConnectionSettings &settings, const Floor &floor)
{
    {
        ConnectionSettings creating = settings;
        creating.mayCreate = true;  // the benchmark makes its own database
        Session s;
        s.setSettings(creating);
        s.setAutoCommit(false);
        s.connect();
        fill(s);
    }
    TDM dm(settings);
    // The student template of the dossier origin.
    RecordSet qryAlunos(dm.Conexao);
    qryAlunos.addField(QStringLiteral("qryAlunosCODUSUARIO"), QStringLiteral("CODUSUARIO"), FieldType::Float);
    qryAlunos.addField(QStringLiteral("qryAlunosNUMMATRIC"), QStringLiteral("NUMMATRIC"), FieldType::Integer);
    qryAlunos.addField(QStringLiteral("qryAlunosNOME"), QStringLiteral("NOME"), FieldType::String, 40);
    TfrmPesquisaTabelas picker(&dm, &qryAlunos, QStringLiteral("VORN_VW_ALUNOS"), QStringLiteral("CODUSUARIO"),
                               QStringLiteral("NOME"), QStringLiteral("NOME"));
    picker.show();
    while (controle<QComboBox>(&picker, "ComboBox1")->count() == 0)
        QCoreApplication::processEvents();

    out << "\n== " << ConnectionSettings::backendName(settings.backend) << ", " << kAlunos
        << " students   picker: elapsed (processor)   C library: elapsed (processor)   ratio\n";
    for (const char *typed : {"MARIANA S", "MARIA", "ÉRICA", "A"}) {
        controle<QLineEdit>(&picker, "Edit1")->setText(QString::fromUtf8(typed));
        controle<QAction>(&picker, "Pesquisar")->trigger();
        // The statement as the picker's session sends it.
        const RecordSet *pesquisa = controle<RecordSet>(&picker, "QryPesquisaTabelas");
        const Work raw = floor.work(
            dm.Conexao->translate(pesquisa->sql(), pesquisa->search() ? &*pesquisa->search() : nullptr).text({}));
        std::vector<Tempo> ui, c;
        for (int i = 0; i < kRuns; ++i) {
            ui.push_back(timed([&] {
                controle<QAction>(&picker, "Pesquisar")->trigger();
                controle<QTableView>(&picker, "DBGrid1")->viewport()->repaint();
            }));
            c.push_back(timed(raw));
        }
        const Tempo a = median(ui), b = median(c);
        out << QStringLiteral("   prefix %1").arg(QString::fromUtf8(typed), -12)
            << QStringLiteral("%1 ms (%2 ms)     %3 ms (%4 ms)   x%5\n")
                   .arg(a.wall, 8, 'f', 3)
                   .arg(a.cpu, 7, 'f', 3)
                   .arg(b.wall, 8, 'f', 3)
                   .arg(b.cpu, 7, 'f', 3)
                   .arg(a.wall / b.wall, 0, 'f', 2);
        out.flush();
    }
    controle<RecordSet>(&picker, "QryPesquisaTabelas")->close();
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ConnectionSettings embedded;
    embedded.file = dir.filePath(QStringLiteral("picker.sqlite"));
    runBackend(embedded, Floor(false, embedded.file));
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        runBackend(benchSettings(true, {}), Floor(true, {}));
    return 0;
}
