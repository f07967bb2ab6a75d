// The sector chart on 5,000 and 50,000 sectors, offscreen, each sample in a
// process of its own, on the embedded database:
//   - build: the chart statement read through the record set, the tree built
//     with its index and the tree view filled and painted, as the window does;
//   - floor: the same captions in the same shape put into the same tree view
//     and painted, with nothing read or placed (the view's own cost);
//   - window: the chart window created, shown and painted, and the whole
//     process that does it (start, data module, window, exit);
//   - scan: the build with the parents found by scanning the tree, on 5,000 only.
// Runs alternate between the kinds; medians are reported.
//
//   build/bench/bench_chart [runs]        (bench/run.sh runs it)
//   build/bench/bench_chart --create N FILE        a database of N sectors
//   build/bench/bench_chart --sample KIND FILE     one sample: build, floor, window or scan

#include "chart/UFuncoesTreeView.h"
#include "chart/UOrganograma.h"
#include "data/DatabaseAdmin.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <algorithm>
#include <ctime>
#include <map>

namespace {

QTextStream out(stdout);

// Wall-clock and processor time of one sample: on a loaded machine the
// first grows with the load, the second much less.
struct Tempo
{
    double parede = 0, cpu = 0;
};

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

class Cronometro
{
public:
    void start()
    {
        m_cpu = cpuMs();
        m_parede.start();
    }
    Tempo tempo() const { return {m_parede.nsecsElapsed() / 1e6, cpuMs() - m_cpu}; }

private:
    QElapsedTimer m_parede;
    double m_cpu = 0;
};

ConnectionSettings embedded(const QString &file)
{
    ConnectionSettings s;
    s.backend = ConnectionSettings::Backend::Sqlite;
    s.file = file;
    return s;
}

// A chart of `setores` sectors, breadth first under `topo` top sectors with
// ten children each below, a few with a parent that does not exist, and a
// sector outside the chart for every hundred.
void cria(const QString &file, int setores, int topo)
{
    ConnectionSettings creating = embedded(file);
    creating.mayCreate = true;  // the benchmark makes its own database
    Session s;
    s.setSettings(creating);
    s.setAutoCommit(false);
    s.connect();
    DatabaseAdmin::createSchema(s);
    s.startTransaction();
    const QString insert = QStringLiteral(
        "INSERT INTO VORN_SETORES (CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, SITUACAO, PERTENCE, NIVEL, RAMAL, "
        "SALA, EMAIL) VALUES (:C, :I, :D, '2001-01-02 00:00:00', 'ATIVO', :P, :N, :R, 'Sala 1', "
        "'setor@vorlane.edu.br')");
    QStringList fila;
    for (int i = 1; i <= topo; ++i)
        fila << QStringLiteral("%1.").arg(i);
    int codigo = 0;
    for (int i = 0; codigo < setores; ++i) {
        const QString nivel = i % 200 == 199 ? QStringLiteral("99.%1.").arg(i) : fila.at(i);
        ++codigo;
        s.execute(insert, {{"C", codigo},
                           {"I", QStringLiteral("S%1").arg(codigo)},
                           {"D", QStringLiteral("Setor %1 do Vorlane").arg(codigo)},
                           {"P", QStringLiteral("SIM")},
                           {"N", nivel},
                           {"R", QString::number(codigo % 10000)}});
        for (int filho = 1; filho <= 10 && fila.size() < setores; ++filho)
            fila << fila.at(i) + QStringLiteral("%1.").arg(filho);
        if (codigo % 100 == 0) {
            ++codigo;
            s.execute(insert, {{"C", codigo},
                               {"I", QStringLiteral("O%1").arg(codigo)},
                               {"D", QStringLiteral("Outro setor %1").arg(codigo)},
                               {"P", QStringLiteral("NAO")},
                               {"N", QVariant()},
                               {"R", QString::number(codigo % 10000)}});
        }
    }
    s.commit();
}

RecordSet *consultaDoOrganograma(Session *s, QObject *parent)
{
    auto *q = new RecordSet(s, parent);
    q->setSql(TFOrganograma::kSetoresOrganogramaSql);
    q->setReadOnly(true);
    return q;
}

QTreeWidget *arvoreVisivel()
{
    auto *tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->setIndentation(25);
    tree->resize(600, 260);
    tree->show();
    return tree;
}

void preencheCru(QTreeWidgetItem *item, const ArvoreSetores::No *no)
{
    QList<QTreeWidgetItem *> filhos;
    for (const ArvoreSetores::No *filho : no->filhos) {
        auto *f = new QTreeWidgetItem(QStringList{filho->texto});
        preencheCru(f, filho);
        filhos << f;
    }
    item->addChildren(filhos);
}

// The measured steps, each a function of its own so that the instruction
// count (bench/chart_instructions.sh) can take it alone.
Q_NEVER_INLINE void abreJanela(TDM *dm)
{
    TFOrganograma w(dm);
    w.show();
    w.repaint();
}

Q_NEVER_INLINE void constroi(QTreeWidget *tree, RecordSet *q, ArvoreSetores::Busca busca)
{
    if (busca == ArvoreSetores::Busca::Varredura) {
        ArvoreSetores arvore(busca);
        const int selecionado = MontaOrganograma(arvore, q, QStringLiteral("NIVEL"), QStringLiteral("0. nada"),
                                                 QStringLiteral("DESCRICAO"));
        PreencheOrganograma(tree, arvore, selecionado);
    } else {
        MontaOrganograma(tree, q, QStringLiteral("NIVEL"), QStringLiteral("0. nada"), QStringLiteral("DESCRICAO"));
    }
    tree->topLevelItem(0)->setExpanded(true);
    tree->repaint();
}

Q_NEVER_INLINE void preencheIgual(QTreeWidget *tree, const ArvoreSetores &arvore)
{
    auto *raiz = new QTreeWidgetItem(QStringList{arvore.raiz()->texto});
    preencheCru(raiz, arvore.raiz());
    tree->addTopLevelItem(raiz);
    raiz->setExpanded(true);
    tree->setCurrentItem(raiz);
    tree->repaint();
}

// One sample, in this process.
Tempo mede(const QString &tipo, const QString &file)
{
    Cronometro t;
    if (tipo == QLatin1String("window")) {
        TDM dm(embedded(file));
        t.start();
        abreJanela(&dm);
        return t.tempo();
    }
    Session s;
    s.setSettings(embedded(file));
    s.connect();
    std::unique_ptr<RecordSet> q(consultaDoOrganograma(&s, nullptr));
    std::unique_ptr<QTreeWidget> tree(arvoreVisivel());
    if (tipo == QLatin1String("floor")) {
        ArvoreSetores arvore;
        MontaOrganograma(arvore, q.get(), QStringLiteral("NIVEL"), QStringLiteral("0. nada"),
                         QStringLiteral("DESCRICAO"));
        t.start();
        preencheIgual(tree.get(), arvore);
        return t.tempo();
    }
    t.start();
    constroi(tree.get(), q.get(),
             tipo == QLatin1String("scan") ? ArvoreSetores::Busca::Varredura : ArvoreSetores::Busca::Indice);
    return t.tempo();
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "--create") {
        QCoreApplication app(argc, argv);
        const int n = atoi(argv[2]);
        cria(QString::fromLocal8Bit(argv[3]), n, n / 1000);
        return 0;
    }
    if (argc == 4 && QByteArray(argv[1]) == "--sample") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const Tempo tempo = mede(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        out << tempo.parede << ' ' << tempo.cpu << Qt::endl;
        return 0;
    }

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QList<int> tamanhos{5000, 50000};
    std::map<int, QString> arquivos;
    for (int n : tamanhos) {
        arquivos[n] = dir.filePath(QStringLiteral("chart%1.sqlite").arg(n));
        cria(arquivos[n], n, n / 1000);
    }

    // In-process wall-clock and processor times, and whole-process times, by kind and size.
    std::map<std::pair<QString, int>, std::vector<double>> dentro, cpu, processo;
    const QStringList tipos{"build", "floor", "window", "scan"};
    for (int r = 0; r < runs; ++r) {
        for (int n : tamanhos) {
            for (const QString &tipo : tipos) {
                if (tipo == QLatin1String("scan") && (n > 5000 || r > 0))
                    continue;  // a single sample: it takes long
                QProcess p;
                QElapsedTimer t;
                t.start();
                p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sample"), tipo, arquivos[n]});
                p.waitForFinished(-1);
                processo[{tipo, n}].push_back(t.nsecsElapsed() / 1e6);
                const QList<QByteArray> tempos = p.readAllStandardOutput().trimmed().split(' ');
                dentro[{tipo, n}].push_back(tempos.value(0).toDouble());
                cpu[{tipo, n}].push_back(tempos.value(1).toDouble());
            }
        }
    }

    auto m = [&](const QString &tipo, int n) { return mediana(dentro[{tipo, n}]); };
    auto c = [&](const QString &tipo, int n) { return mediana(cpu[{tipo, n}]); };
    out << "Sector chart, offscreen, embedded database, median of " << runs << " processes per figure\n"
        << "(wall-clock ms / processor ms)\n";
    out << QStringLiteral("%1 %2 %3 %4\n").arg(QString(), -44).arg("5,000", 17).arg("50,000", 17).arg("ratio", 13);
    auto linha = [&](const QString &rotulo, const QString &tipo, bool processoInteiro) {
        const double a = processoInteiro ? mediana(processo[{tipo, 5000}]) : m(tipo, 5000);
        const double b = processoInteiro ? mediana(processo[{tipo, 50000}]) : m(tipo, 50000);
        const QString cpuA = processoInteiro ? QStringLiteral("-") : QString::number(c(tipo, 5000), 'f', 0);
        const QString cpuB = processoInteiro ? QStringLiteral("-") : QString::number(c(tipo, 50000), 'f', 0);
        const QString razao = processoInteiro ? QStringLiteral("x%1").arg(b / a, 0, 'f', 2)
                                              : QStringLiteral("x%1 / x%2")
                                                    .arg(b / a, 0, 'f', 2)
                                                    .arg(c(tipo, 50000) / c(tipo, 5000), 0, 'f', 2);
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(rotulo, -44)
                   .arg(QStringLiteral("%1 / %2").arg(a, 0, 'f', 0).arg(cpuA), 17)
                   .arg(QStringLiteral("%1 / %2").arg(b, 0, 'f', 0).arg(cpuB), 17)
                   .arg(razao, 13);
    };
    linha(QStringLiteral("build: read, place, fill view, paint"), QStringLiteral("build"), false);
    linha(QStringLiteral("floor: same captions into the view, paint"), QStringLiteral("floor"), false);
    linha(QStringLiteral("window: create, show, paint"), QStringLiteral("window"), false);
    linha(QStringLiteral("window: the whole process (wall-clock)"), QStringLiteral("window"), true);
    out << QStringLiteral("build over floor: x%1 / x%2 at 5,000, x%3 / x%4 at 50,000\n")
               .arg(m("build", 5000) / m("floor", 5000), 0, 'f', 2)
               .arg(c("build", 5000) / c("floor", 5000), 0, 'f', 2)
               .arg(m("build", 50000) / m("floor", 50000), 0, 'f', 2)
               .arg(c("build", 50000) / c("floor", 50000), 0, 'f', 2);
    out << QStringLiteral(
               "build by scanning the tree at 5,000 (one sample): %1 / %2 ms, x%3 the build with the index\n")
               .arg(m("scan", 5000), 0, 'f', 0)
               .arg(c("scan", 5000), 0, 'f', 0)
               .arg(c("scan", 5000) / c("build", 5000), 0, 'f', 1);
    out << QStringLiteral("targets: build 50,000 / 5,000 at most x15: x%1 wall-clock, x%2 processor; "
                          "window at 50,000 within 1000 ms: %3 ms wall-clock, %4 ms processor\n")
               .arg(m("build", 50000) / m("build", 5000), 0, 'f', 2)
               .arg(c("build", 50000) / c("build", 5000), 0, 'f', 2)
               .arg(m("window", 50000), 0, 'f', 0)
               .arg(c("window", 50000), 0, 'f', 0);
    return 0;
}
