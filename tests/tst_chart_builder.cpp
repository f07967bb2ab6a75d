// The sector tree builder without a database: cutting texts, comparing level
// paths, placing sectors, choosing the node to select, and the index giving
// the same tree as the scan of the nodes in display order.

#include "DesenhoDaArvore.h"

#include "chart/UFuncoesTreeView.h"

#include <QRandomGenerator>
#include <QTreeWidget>
#include <QtTest>

namespace {

using Setores = QList<QPair<QString, QString>>;  // level, name, in the order of the rows
using Busca = ArvoreSetores::Busca;

void insere(ArvoreSetores &arvore, const Setores &setores)
{
    for (const auto &s : setores)
        InsereSetor(arvore, s.first, s.second);
}

// The tree in display order, one caption a line, indented by depth.
QStringList desenho(const ArvoreSetores &arvore)
{
    QStringList linhas;
    for (const ArvoreSetores::No *no : arvore.emOrdem()) {
        int profundidade = 0;
        for (const ArvoreSetores::No *p = no->pai; p; p = p->pai)
            ++profundidade;
        linhas << QString(2 * profundidade, u' ') + no->texto;
    }
    return linhas;
}

QString nome(QRandomGenerator &r)
{
    static const char *const nomes[] = {"Reitoria", "Gabinete", "Protocolo", "Arquivo", "reitoria", "Ábaco"};
    return QString::fromUtf8(nomes[r.bounded(6)]);
}

// A level path of random form: components with and without the final full
// stop, spaces, empty levels, lone full stops.
QString nivelAleatorio(QRandomGenerator &r)
{
    static const char *const componentes[] = {"1", "2", "3", "10", "0", "a", "", " 2", "1 "};
    switch (r.bounded(20)) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral(".");
    case 2:
        return QStringLiteral("..");
    default:
        break;
    }
    QString nivel;
    const int n = 1 + r.bounded(4);
    for (int i = 0; i < n; ++i) {
        nivel += QLatin1String(componentes[r.bounded(i == 0 ? 5 : 9)]);
        if (i + 1 < n || r.bounded(5) != 0)
            nivel += u'.';
    }
    return nivel;
}

// Rows as the chart reads them: ordered by level, with duplicates, and a
// few moved out of order.
Setores setoresAleatorios(quint32 semente, int quantidade)
{
    QRandomGenerator r(semente);
    Setores setores;
    for (int i = 0; i < quantidade; ++i) {
        QString nivel;
        const int sorte = r.bounded(20);
        if (setores.isEmpty() || sorte < 8) {
            nivel = nivelAleatorio(r);
        } else {
            nivel = setores.at(r.bounded(int(setores.size()))).first;
            if (sorte > 9)  // a child of an existing level
                nivel += QString::number(r.bounded(12)) + (r.bounded(6) ? QStringLiteral(".") : QString());
        }
        setores << qMakePair(nivel, nome(r));
    }
    std::sort(setores.begin(), setores.end());
    for (int i = 0; i < quantidade / 20; ++i)
        setores.swapItemsAt(r.bounded(quantidade), r.bounded(quantidade));
    return setores;
}

}  // namespace

class TestChartBuilder : public QObject
{
    Q_OBJECT

private slots:
    void quebraTexto_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("pecas");
        QTest::newRow("terminated path") << "."
                                         << "1.2." << QStringList{"1", "2", ""};
        QTest::newRow("unterminated path") << "."
                                           << "1.2" << QStringList{"1", "2"};
        QTest::newRow("lone full stop") << "."
                                        << "." << QStringList{"", ""};
        QTest::newRow("empty pieces kept") << "."
                                           << "..1" << QStringList{"", "", "1"};
        QTest::newRow("no separator in text") << "."
                                              << "abc" << QStringList{"abc"};
        QTest::newRow("empty separator") << ""
                                         << "1.2." << QStringList{};
        QTest::newRow("empty text") << "."
                                    << "" << QStringList{};
        QTest::newRow("multi-character separator") << "--"
                                                   << "a--b----c-" << QStringList{"a", "b", "", "c-"};
        QTest::newRow("overlapping separator") << "aa"
                                               << "aaa" << QStringList{"", "a"};
        QTest::newRow("separator longer than text") << "..."
                                                    << "1." << QStringList{"1."};
        QTest::newRow("space") << " "
                               << "1. Reitoria" << QStringList{"1.", "Reitoria"};
    }

    void quebraTexto()
    {
        QFETCH(QString, separador);
        QFETCH(QString, texto);
        QFETCH(QStringList, pecas);
        QCOMPARE(QuebraTexto(separador, texto), pecas);
    }

    void primeiraPalavra_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("palavra");
        QTest::newRow("caption") << "1.2. Pró-Reitoria de Administração"
                                 << "1.2.";
        QTest::newRow("no space") << "1.2."
                                  << "1.2.";
        QTest::newRow("leading space") << " Setor sem nível"
                                       << "";
        QTest::newRow("selection text") << "0. nada"
                                        << "0.";
    }

    void primeiraPalavra()
    {
        QFETCH(QString, texto);
        QFETCH(QString, palavra);
        QCOMPARE(PrimeiraPalavra(texto), palavra);
    }

    void comparaNiveis_data()
    {
        QTest::addColumn<QStringList>("A");
        QTest::addColumn<QStringList>("B");
        QTest::addColumn<bool>("pai");
        QTest::newRow("parent") << QStringList{"1", "2"} << QStringList{"1"} << true;
        QTest::newRow("grandparent's depth") << QStringList{"1", "2", "3"} << QStringList{"1", "2"} << true;
        QTest::newRow("other branch") << QStringList{"1", "2"} << QStringList{"2"} << false;
        QTest::newRow("same depth") << QStringList{"1", "2"} << QStringList{"1", "2"} << false;
        QTest::newRow("two fewer") << QStringList{"1", "2", "3"} << QStringList{"1"} << false;
        QTest::newRow("B empty") << QStringList{"1"} << QStringList{} << false;
        QTest::newRow("both empty") << QStringList{} << QStringList{} << false;
        QTest::newRow("empty pieces") << QStringList{"", ""} << QStringList{""} << true;
        QTest::newRow("space counts") << QStringList{"1", "2"} << QStringList{"1 "} << false;
    }

    void comparaNiveis()
    {
        QFETCH(QStringList, A);
        QFETCH(QStringList, B);
        QFETCH(bool, pai);
        QCOMPARE(ComparaNiveis(A, B), pai);
    }

    void placement_data()
    {
        QTest::addColumn<int>("busca");
        QTest::addColumn<Setores>("setores");
        QTest::addColumn<QStringList>("arvore");
        QTest::addColumn<int>("selecionado");  // for "0. nada"

        struct Caso
        {
            const char *nome;
            Setores setores;
            QStringList arvore;
            int selecionado;
        };
        const Caso casos[] = {
            {"empty result set", {}, {"VORLANE"}, 0},
            {"chart in order",
             {{"1.", "Reitoria"},
              {"1.1.", "Gabinete"},
              {"1.2.", "Administração"},
              {"1.2.1.", "Contabilidade"},
              {"2.", "Campus"}},
             {"VORLANE", "  1. Reitoria", "    1.1. Gabinete", "    1.2. Administração", "      1.2.1. Contabilidade",
              "  2. Campus"},
             0},
            {"parent comes later", {{"1.1.", "Filho"}, {"1.", "Pai"}}, {"VORLANE", "  1. Pai", "  1.1. Filho"}, 0},
            {"parent missing", {{"1.", "A"}, {"2.5.", "Sem pai"}}, {"VORLANE", "  1. A", "  2.5. Sem pai"}, 0},
            // The children of a level go under the node of that level that
            // sorts first, not the one whose row came first.
            {"same level twice",
             {{"1.", "Beta"}, {"1.", "Alfa"}, {"1.1.", "Filho"}},
             {"VORLANE", "  1. Alfa", "    1.1. Filho", "  1. Beta"},
             0},
            {"same caption twice",
             {{"1.", "A"}, {"1.", "A"}, {"1.1.", "B"}},
             {"VORLANE", "  1. A", "    1.1. B", "  1. A"},
             0},
            // "1.2" has one piece left once its last is removed: no parent.
            // "1.2.3" goes under the first node whose level has two pieces, the first being 1.
            {"no final full stop",
             {{"1.", "A"}, {"1.2", "B"}, {"1.2.3", "C"}},
             {"VORLANE", "  1. A", "    1.2.3 C", "  1.2 B"},
             0},
            {"first node of two pieces is unterminated",
             {{"1.2", "B"}, {"1.2.3", "C"}},
             {"VORLANE", "  1.2 B", "    1.2.3 C"},
             0},
            // The whole level places the sector; as a parent, only its first
            // word counts: "1. 2.1." finds no "1. 2." and goes under the root,
            // where it sorts first, so "1.1." takes it for its parent "1.".
            {"space in level",
             {{"1.", "A"}, {"1. 2.", "B"}, {"1. 2.1.", "C"}, {"1.1.", "D"}},
             {"VORLANE", "  1. 2.1. C", "    1.1. D", "  1. A", "    1. 2. B"},
             0},
            // An empty level: under the root, never a parent, nothing breaks later.
            {"empty level first and later",
             {{"", "Vazio"}, {"1.", "A"}, {"", "Outro"}, {"1.1.", "B"}, {".", "Ponto"}, {"..", "Dois pontos"}},
             {"VORLANE", "   Outro", "   Vazio", "  . Ponto", "    .. Dois pontos", "  1. A", "    1.1. B"},
             0},
            {"level 0. selected",
             {{"1.", "A"}, {"1.1.", "B"}, {"0.", "Zero"}, {"0.1.", "Zero um"}},
             {"VORLANE", "  0. Zero", "    0.1. Zero um", "  1. A", "    1.1. B"},
             1},
            {"level ending in 0. not selected", {{"1.", "A"}, {"1.0.", "B"}}, {"VORLANE", "  1. A", "    1.0. B"}, 0},
            {"unterminated 0 not selected",
             {{"0", "Zero"}, {"00.", "Zeros"}},
             {"VORLANE", "  0 Zero", "  00. Zeros"},
             0},
        };
        for (const Caso &c : casos)
            for (Busca busca : {Busca::Varredura, Busca::Indice})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2").arg(QLatin1String(c.nome), busca == Busca::Indice ? "index" : "scan")))
                    << int(busca) << c.setores << c.arvore << c.selecionado;
    }

    void placement()
    {
        QFETCH(int, busca);
        QFETCH(Setores, setores);
        QFETCH(QStringList, arvore);
        QFETCH(int, selecionado);
        ArvoreSetores a{Busca(busca)};
        insere(a, setores);
        QCOMPARE(desenho(a), arvore);
        QCOMPARE(LocalizaNivel(a, QStringLiteral("0. nada")), selecionado);
    }

    void localizaNivel_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("indice");
        // VORLANE, 1. A, 1.1. B, 1.1. C, 2. D
        QTest::newRow("first of two") << "1.1. qualquer" << 2;
        QTest::newRow("text without a space") << "2." << 4;
        QTest::newRow("none") << "3. nada" << 0;
        QTest::newRow("prefix is not a match") << "1 nada" << 0;
    }

    void localizaNivel()
    {
        QFETCH(QString, texto);
        QFETCH(int, indice);
        ArvoreSetores a;
        insere(a, {{"2.", "D"}, {"1.", "A"}, {"1.1.", "C"}, {"1.1.", "B"}});
        QCOMPARE(LocalizaNivel(a, texto), indice);
    }

    void localizaPaiOnlyRoot()
    {
        for (Busca busca : {Busca::Varredura, Busca::Indice}) {
            ArvoreSetores a{busca};
            QVERIFY(!LocalizaPai(a, QStringLiteral("1.1.")));
            InsereSetor(a, QStringLiteral("1."), QStringLiteral("A"));
            QCOMPARE(LocalizaPai(a, QStringLiteral("1.1.")), a.raiz()->filhos.front());
            a.limpa();
            QCOMPARE(a.count(), 1);
            QVERIFY(!LocalizaPai(a, QStringLiteral("1.1.")));
        }
    }

    // The index gives the tree the scan gives, on random charts.
    void indexMatchesScan_data()
    {
        QTest::addColumn<quint32>("semente");
        for (quint32 semente : {1u, 7u, 2026u})
            QTest::addRow("seed %u", semente) << semente;
    }

    void indexMatchesScan()
    {
        QFETCH(quint32, semente);
        const Setores setores = setoresAleatorios(semente, 2500);
        ArvoreSetores varredura(Busca::Varredura), indice(Busca::Indice);
        insere(varredura, setores);
        insere(indice, setores);
        QCOMPARE(desenho(indice), desenho(varredura));
        // The charts are deep enough to exercise the placement.
        QVERIFY(qsizetype(varredura.raiz()->filhos.size()) < setores.size() / 2);
        QRandomGenerator r(semente);
        QStringList textos{QStringLiteral("0. nada"), QString(), QStringLiteral(" x")};
        for (int i = 0; i < 200; ++i)
            textos << setores.at(r.bounded(int(setores.size()))).first + QStringLiteral(" nada");
        for (const QString &texto : std::as_const(textos))
            QCOMPARE(LocalizaNivel(indice, texto), LocalizaNivel(varredura, texto));
    }

    // The view shows the tree as built, in its own order of captions, with
    // the chosen node selected and visible.
    void fillsTheView()
    {
        ArvoreSetores a;
        insere(a, {{"2.", "Campus"},
                   {"1.", "Reitoria"},
                   {"1.2.", "b"},
                   {"1.2.", "B"},
                   {"1.10.", "C"},
                   {"1.2.1.", "Á"},
                   {"1.2.1.", "Z"}});
        QTreeWidget view;
        PreencheOrganograma(&view, a, 3);
        const QStringList esperado = desenho(a);
        QCOMPARE(desenhoDaArvore(&view), esperado);
        // Node 3 in display order: "1.2. B" under the C locale, "1.2. b" under pt_BR.
        QCOMPARE(view.currentItem()->text(0), esperado.at(3).trimmed());
        QVERIFY(view.currentItem()->isSelected());
        QVERIFY(view.currentItem()->parent()->isExpanded());
        view.sortItems(0, Qt::AscendingOrder);
        QCOMPARE(desenhoDaArvore(&view), esperado);

        // Filled again, the view holds the new tree only.
        a.limpa();
        PreencheOrganograma(&view, a, LocalizaNivel(a, QStringLiteral("0. nada")));
        QCOMPARE(desenhoDaArvore(&view), QStringList{"VORLANE"});
        QCOMPARE(view.currentItem(), view.topLevelItem(0));
    }
};

QTEST_MAIN(TestChartBuilder)
#include "tst_chart_builder.moc"
