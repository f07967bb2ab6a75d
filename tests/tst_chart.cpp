// The sector chart window on the demo data and on small sets of sectors,
// opened from the main menu and driven with the mouse.

#include "Controles.h"
#include "DesenhoDaArvore.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"

#include "app/UPrincipal.h"
#include "chart/UOrganograma.h"
#include "data/ConnectionSettings.h"
#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"

#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

// The grid's visible cells, row by row, columns in the order shown.
QList<QStringList> linhas(QTableView *grid)
{
    // Rows are built by looping over model rows, and inside each row over header positions rather
    // than model columns.
    QList<QStringList> rows;
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int visual = 0; visual < m->columnCount(); ++visual) {
            // The visual position is mapped to its logical column so the cells follow the
            // on-screen order even if header sections were moved. For example, if logical column 2
            // is dragged to the front, visual 0 reads column 2. Hidden columns are skipped, so
            // each row holds only as many strings as there are visible columns.
            const int c = grid->horizontalHeader()->logicalIndex(visual);
            if (!grid->isColumnHidden(c))
                row << m->index(r, c).data().toString();
        }
        rows << row;
    }
    // An empty model gives an empty list; a model with rows but every column hidden gives one
    // empty string list per row.
    return rows;
}

// Searches every level of the tree, comparing column 0's text exactly. value(0) returns nullptr
// when nothing matches, so callers that go on to use the item must pass a name that exists.
QTreeWidgetItem *no(QTreeWidget *tree, const QString &texto)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void clica(QTreeWidget *tree, Qt::MouseButton button, const QPoint &pos)
{
    // The click goes to the viewport with no modifiers, because item views take mouse events
    // there; positions from visualItemRect are already in viewport coordinates.
    QTest::mouseClick(tree->viewport(), button, {}, pos);
}

// The expected drawing of the demo tree: the root at no indent, and each level two spaces deeper.
// The sector whose level breaks the pattern is expected as a direct child of the root, after "4.".
const QStringList kArvoreDemo = {
    "VORLANE",
    "  1. Reitoria",
    "    1.1. Gabinete da Reitoria",
    "    1.2. Pró-Reitoria de Administração",
    "      1.2.1. Departamento de Contabilidade e Finanças",
    "      1.2.2. Departamento de Material e Patrimônio",
    "      1.2.3. Coordenação de Protocolo",
    "    1.3. Pró-Reitoria de Ensino",
    "      1.3.1. Departamento de Registro Escolar",
    "      1.3.2. Departamento Pedagógico",
    "    1.4. Pró-Reitoria de Pesquisa",
    "    1.5. Pró-Reitoria de Extensão",
    "    1.6. Diretoria de Gestão de Pessoas",
    "      1.6.1. Coordenação de Pagamento",
    "    1.7. Diretoria de Tecnologia da Informação",
    "      1.7.1. Coordenação de Suporte",
    "      1.7.2. Coordenação de Sistemas",
    "  2. Direção-Geral do Campus Centro",
    "    2.1. Diretoria de Ensino do Campus Centro",
    "    2.2. Diretoria de Administração do Campus Centro",
    "      2.2.1. Protocolo do Campus Centro",
    "  3. Direção-Geral do Campus Orlim",
    "    3.1. Protocolo do Campus Orlim",
    "  4. Direção-Geral do Campus Serra",
    "  9.x Setor com nível fora do padrão",
};

}  // namespace

// init and cleanup give every test function, and every data row of fixtures, its own
// ProgramDataModule. Changes made by setores or renameTable therefore never reach the next test.
class TestChart : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;

    // Runs SQL on the fixture's database with no bound values.
    void execute(const QString &sql) { m_fixture->db()->execute(sql); }

    // Only the sectors given, as (level, name, SITUACAO, PERTENCE).
    void setores(const QList<QStringList> &setores)
    {
        // Every existing sector is marked inactive first, so both queries, which need SITUACAO =
        // 'ATIVO', see only the rows inserted below. The demo rows stay in the table but are
        // filtered out.
        execute(QStringLiteral("UPDATE VORN_SETORES SET SITUACAO = 'INATIVO'"));
        int codigo = 100;
        for (const QStringList &s : setores) {
            // codigo is raised before use, so the first sector gets CODSETOR 101, IDENTSETOR
            // "S101" and RAMAL "101", the second 102, and so on.
            ++codigo;
            // Each entry must hold four strings (level, name, SITUACAO, PERTENCE), since at() is
            // read up to index 3. SALA and EMAIL are NULL, the date and CODUNIDADE are fixed, and
            // an empty level is bound as a null QVariant, so NIVEL is NULL.
            m_fixture->db()->execute(
                QStringLiteral("INSERT INTO VORN_SETORES (CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, SITUACAO, "
                               "PERTENCE, NIVEL, RAMAL, SALA, EMAIL, CODUNIDADE) VALUES (:C, :I, :D, :DT, :S, :P, :N, "
                               ":R, NULL, NULL, 1)"),
                {{"C", codigo},
                 {"I", QStringLiteral("S%1").arg(codigo)},
                 {"D", s.at(1)},
                 {"DT", QDateTime(QDate(2024, 5, 6), QTime(0, 0))},
                 {"S", s.at(2)},
                 {"P", s.at(3)},
                 {"N", s.at(0).isEmpty() ? QVariant() : QVariant(s.at(0))},
                 {"R", QString::number(codigo)}});
        }
    }

private slots:
    void init() { m_fixture = std::make_unique<ProgramDataModule>(); }

    void cleanup() { m_fixture.reset(); }

    // The window is built but not shown, so only its static setup is checked. Equal minimum and
    // maximum sizes mean it cannot be resized, and only the close button is allowed among the
    // title-bar hints.
    void layout()
    {
        TFOrganograma w(m_fixture->dm());
        QCOMPARE(w.windowTitle(), QStringLiteral("Setores do Vorlane"));
        QCOMPARE(w.size(), QSize(620, 498));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(controle<QLabel>(&w, "Image1")->geometry(), QRect(0, 0, 620, 49));
        QCOMPARE(controle<QLabel>(&w, "Image1")->pixmap().size(), QSize(620, 49));
        QCOMPARE(controle<QLabel>(&w, "Label1")->text(), QStringLiteral("Setores pertencentes ao organograma"));
        QCOMPARE(controle<QLabel>(&w, "Label1")->pos(), QPoint(16, 51));
        QVERIFY(controle<QLabel>(&w, "Label1")->font().bold());
        QCOMPARE(controle<QFrame>(&w, "Panel1")->geometry(), QRect(11, 72, 600, 260));
        // The tree must sit inside Panel1, so its own geometry is relative to that frame and is
        // not compared here.
        QCOMPARE(controle<QTreeWidget>(&w, "Organograma")->parentWidget(), controle<QFrame>(&w, "Panel1"));
        QCOMPARE(controle<QTreeWidget>(&w, "Organograma")->indentation(), 25);
        QCOMPARE(controle<QTreeWidget>(&w, "Organograma")->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(controle<QLabel>(&w, "Label2")->text(), QStringLiteral("Setores não pertencentes ao organograma"));
        QCOMPARE(controle<QLabel>(&w, "Label2")->pos(), QPoint(17, 346));
        QCOMPARE(controle<QFrame>(&w, "Panel2")->geometry(), QRect(12, 367, 601, 110));
        QCOMPARE(controle<QTableView>(&w, "DBGrid1")->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(controle<QTableView>(&w, "DBGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(controle<QStatusBar>(&w, "StatusBar1")->geometry(), QRect(0, 480, 620, 18));
        QVERIFY(controle<QStatusBar>(&w, "StatusBar1")->currentMessage().isEmpty());
        // Both query texts are compared verbatim, missing spaces after commas included, so any
        // reformatting of the SQL fails this test. The chart query keeps PERTENCE = 'SIM' rows
        // ordered by NIVEL; the other keeps 'NAO' rows ordered by DESCRICAO.
        QCOMPARE(controle<RecordSet>(&w, "qrySetoresOrganograma")->sql(),
                 QStringLiteral(
                     "select CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, DATAEXCLUSAO, SITUACAO,PERTENCE, "
                     "NIVEL,RAMAL,SALA,"
                     "EMAIL from VORN_SETORES where SITUACAO = 'ATIVO' and PERTENCE = 'SIM' order by NIVEL"));
        QCOMPARE(controle<RecordSet>(&w, "qryOutrosSetores")->sql(),
                 QStringLiteral(
                     "select CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, DATAEXCLUSAO, SITUACAO,PERTENCE, "
                     "NIVEL,RAMAL,SALA,"
                     "EMAIL from VORN_SETORES where SITUACAO = 'ATIVO' and PERTENCE = 'NAO' order by DESCRICAO"));
    }

    // Active chart sectors in the tree, the root selected and open; the
    // inactive ones (1.6.2., 2.3., the archive) in neither part.
    void demoData()
    {
        // Here the window is shown and exposed before anything is read, unlike in fixtures, so
        // widths and item states come from a window on screen.
        TFOrganograma w(m_fixture->dm());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(desenhoDaArvore(controle<QTreeWidget>(&w, "Organograma")), kArvoreDemo);
        QTreeWidgetItem *raiz = controle<QTreeWidget>(&w, "Organograma")->topLevelItem(0);
        QCOMPARE(controle<QTreeWidget>(&w, "Organograma")->currentItem(), raiz);
        QVERIFY(raiz->isSelected());
        QVERIFY(raiz->isExpanded());
        // Only the root starts open; its first-level children stay closed.
        QVERIFY(!no(controle<QTreeWidget>(&w, "Organograma"), QStringLiteral("1. Reitoria"))->isExpanded());

        QStringList titulos;
        QList<int> larguras;
        QList<int> alinhamentos;
        const QAbstractItemModel *m = controle<QTableView>(&w, "DBGrid1")->model();
        // Loops over logical columns and skips hidden ones. Per visible column it records the
        // title, the width, and two alignments: the first data row's cell, then the header, both
        // masked to the horizontal bits.
        for (int c = 0; c < m->columnCount(); ++c) {
            if (controle<QTableView>(&w, "DBGrid1")->isColumnHidden(c))
                continue;
            titulos << m->headerData(c, Qt::Horizontal).toString();
            larguras << controle<QTableView>(&w, "DBGrid1")->columnWidth(c);
            alinhamentos << (m->index(0, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask)
                         << (m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt()
                             & Qt::AlignHorizontal_Mask);
        }
        // Only five columns are visible; the codes, dates, situation, membership and level the
        // query also returns stay hidden.
        QCOMPARE(titulos, (QStringList{"Ident. Setor", "Descrição", "Ramal", "Sala", "Email"}));
        // The first width is not fixed. It only has to exceed the pixel width of its title in the
        // grid's font, while the other four are exact.
        QCOMPARE(larguras.mid(1), (QList<int>{300, 40, 40, 140}));
        QVERIFY(larguras.at(0)
                > controle<QTableView>(&w, "DBGrid1")->fontMetrics().horizontalAdvance(QStringLiteral("Ident. Setor")));
        const int left = Qt::AlignLeft, centre = Qt::AlignHCenter;
        // Pairs run cell then header per column. For example, Ident. Setor gives 0 and left, where
        // 0 means the cell sets no alignment, since an unset role reads as 0. Ramal and Sala are
        // centred in both cell and header.
        QCOMPARE(alinhamentos, (QList<int>{0, left, 0, left, centre, centre, centre, centre, 0, left}));
        // The four sectors outside the chart appear in alphabetical order of Descrição, as the
        // query's order by DESCRICAO gives.
        QCOMPARE(linhas(controle<QTableView>(&w, "DBGrid1")),
                 (QList<QStringList>{
                     {"AUDIT", "Auditoria Interna", "2018", "Sala 118", "audit@vorlane.edu.br"},
                     {"COMIS", "Comissão Permanente de Licitação", "2020", "Sala 120", "comis@vorlane.edu.br"},
                     {"OUV", "Ouvidoria", "2019", "Sala 119", "ouv@vorlane.edu.br"},
                     {"CAIXA", "Tesouraria da Caixa Escolar", "2028", "Sala 128", "caixa@vorlane.edu.br"},
                 }));
    }

    // Each row gives the sectors to insert, the expected tree drawing, the text of the item that
    // must start selected, and the names in the grid's Descrição column, in order.
    void fixtures_data()
    {
        QTest::addColumn<QList<QStringList>>("setores");
        QTest::addColumn<QStringList>("arvore");
        QTest::addColumn<QString>("selecionado");
        QTest::addColumn<QStringList>("outros");

        // A sector outside the chart leaves only the root in the tree, so the root is the one
        // selected.
        QTest::newRow("no chart sector") << QList<QStringList>{QStringList{"1.", "Fora", "ATIVO", "NAO"}}
                                         << QStringList{"VORLANE"} << "VORLANE" << QStringList{"Fora"};
        // Only "ATIVO" counts, as written.
        QTest::newRow("in the chart but not active")
            << QList<QStringList>{{"1.", "Ativo", "ATIVO", "SIM"},
                                  {"1.1.", "Suspenso", "SUSPEN", "SIM"},
                                  {"1.2.", "Minúsculo", "ativo", "SIM"},
                                  {"", "Fora inativo", "INATIVO", "NAO"}}
            << QStringList{"VORLANE", "  1. Ativo"} << "VORLANE" << QStringList{};
        // The sectors are inserted out of order, yet the drawing nests "0.1." under "0." and
        // "0.1.1." under "0.1.". The expected drawing puts the NULL-level sector first, with an
        // empty level before its name. A "0." sector, not the root, must start selected.
        QTest::newRow("level 0. selected, empty level")
            << QList<QStringList>{{"1.", "Um", "ATIVO", "SIM"},
                                  {"0.1.", "Zero um", "ATIVO", "SIM"},
                                  {"0.", "Zero", "ATIVO", "SIM"},
                                  {"", "Sem nível", "ATIVO", "SIM"},
                                  {"0.1.1.", "Neto", "ATIVO", "SIM"}}
            << QStringList{"VORLANE", "   Sem nível", "  0. Zero", "    0.1. Zero um", "      0.1.1. Neto", "  1. Um"}
            << "0. Zero" << QStringList{};
    }

    // The window is never shown, so the tree and grid are expected to be filled as soon as it is
    // constructed.
    void fixtures()
    {
        QFETCH(QList<QStringList>, setores);
        QFETCH(QStringList, arvore);
        QFETCH(QString, selecionado);
        QFETCH(QStringList, outros);
        this->setores(setores);
        TFOrganograma w(m_fixture->dm());
        QCOMPARE(desenhoDaArvore(controle<QTreeWidget>(&w, "Organograma")), arvore);
        QTreeWidgetItem *atual = controle<QTreeWidget>(&w, "Organograma")->currentItem();
        // A current item is required here, since atual is used without a null check.
        QCOMPARE(atual->text(0), selecionado);
        QVERIFY(atual->isSelected());
        QVERIFY(atual->isExpanded());
        // Every ancestor of the selected item must be open, so the selection is visible from the
        // start.
        for (QTreeWidgetItem *acima = atual->parent(); acima; acima = acima->parent())
            QVERIFY(acima->isExpanded());
        QStringList nomes;
        // Column 1 of each visible row is the sector's Descrição.
        for (const QStringList &linha : linhas(controle<QTableView>(&w, "DBGrid1")))
            nomes << linha.at(1);
        QCOMPARE(nomes, outros);
    }

    // Each step starts from the state the one before left behind, so the order of the clicks
    // matters.
    void mouse()
    {
        TFOrganograma w(m_fixture->dm());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget *tree = controle<QTreeWidget>(&w, "Organograma");
        QTreeWidgetItem *reitoria = no(tree, QStringLiteral("1. Reitoria"));
        QTreeWidgetItem *centro = no(tree, QStringLiteral("2. Direção-Geral do Campus Centro"));

        // Right-click over a node selects it, which opens it.
        clica(tree, Qt::RightButton, tree->visualItemRect(reitoria).center());
        QCOMPARE(tree->currentItem(), reitoria);
        QVERIFY(reitoria->isSelected() && reitoria->isExpanded());

        // Selecting another closes the one before, unless it holds the new one.
        QTreeWidgetItem *gabinete = no(tree, QStringLiteral("1.1. Gabinete da Reitoria"));
        clica(tree, Qt::LeftButton, tree->visualItemRect(gabinete).center());
        QCOMPARE(tree->currentItem(), gabinete);
        QVERIFY(reitoria->isExpanded());
        clica(tree, Qt::LeftButton, tree->visualItemRect(centro).center());
        QCOMPARE(tree->currentItem(), centro);
        QVERIFY(centro->isExpanded());
        QVERIFY(reitoria->isExpanded());  // the node before was the cabinet, which had nothing to close
        // Reitoria is selected again; Centro, which was selected before and does not hold
        // Reitoria, is closed.
        clica(tree, Qt::RightButton, tree->visualItemRect(reitoria).center());
        QVERIFY(!centro->isExpanded());

        // A press on a node below the one that closes: the rows move up under
        // the pointer, and a slight move before the release keeps the node pressed.
        QTreeWidgetItem *administracao = no(tree, QStringLiteral("1.2. Pró-Reitoria de Administração"));
        // Administração is a child of Reitoria, so selecting it leaves Reitoria open.
        clica(tree, Qt::LeftButton, tree->visualItemRect(administracao).center());
        QVERIFY(administracao->isExpanded());
        QTreeWidgetItem *pessoas = no(tree, QStringLiteral("1.6. Diretoria de Gestão de Pessoas"));
        const QPoint ponto = tree->visualItemRect(pessoas).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, ponto);
        // The close is checked after the press but before the release, which shows it happens on
        // the press itself.
        QVERIFY(!administracao->isExpanded());
        QTest::mouseMove(tree->viewport(), ponto + QPoint(1, 1));
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, ponto + QPoint(1, 1));
        QCOMPARE(tree->currentItem(), pessoas);
        // Despite the shifted rows, Pessoas ends up as the only selected item.
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{pessoas});
        // Reitoria is selected again to give the next step a known starting state.
        clica(tree, Qt::RightButton, tree->visualItemRect(reitoria).center());

        // Right-click below the last node, and right-click beside a node's
        // row in the empty part below, change nothing.
        const QPoint vazio(tree->viewport()->width() / 2, tree->viewport()->height() - 3);
        QVERIFY(!tree->itemAt(vazio));
        clica(tree, Qt::RightButton, vazio);
        QCOMPARE(tree->currentItem(), reitoria);
        QVERIFY(reitoria->isSelected() && reitoria->isExpanded());
        QCOMPARE(tree->selectedItems().size(), 1);

        // The middle button, pressed or double-clicked on a node, does nothing.
        clica(tree, Qt::MiddleButton, tree->visualItemRect(centro).center());
        QTest::mouseDClick(tree->viewport(), Qt::MiddleButton, {}, tree->visualItemRect(centro).center());
        QCOMPARE(tree->currentItem(), reitoria);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{reitoria});
        QVERIFY(!centro->isExpanded());

        // The selection stays visible without the focus.
        QCOMPARE(tree->palette().color(QPalette::Inactive, QPalette::Highlight),
                 tree->palette().color(QPalette::Active, QPalette::Highlight));
    }

    void openedFromMainMenu()
    {
        // The main window gets the fixture's data module and a default session.
        TFPrincipal main(m_fixture->dm(), SessionContext());
        ModalDriver driver;
        bool modal = false;
        QString titulo;
        // The callback gets the window that appears. It records whether that window is modal and
        // is the chart, keeps its title, and closes it so the test can go on.
        driver.then([&](QWidget *w) {
            modal = w->isModal() && qobject_cast<TFOrganograma *>(w);
            titulo = w->windowTitle();
            w->close();
        });
        QVERIFY(controle<QAction>(&main, "VisualizarSetoresdoVorlane1")->isEnabled());
        controle<QAction>(&main, "VisualizarSetoresdoVorlane1")->trigger();
        verifyDriver(driver);
        QVERIFY(modal);
        QCOMPARE(titulo, QStringLiteral("Setores do Vorlane"));
        // Closed, the window is gone.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFOrganograma *>(w));
    }

    // With the sectors table renamed, the chart's queries cannot find it. Opening the window from
    // the menu must then report an error instead of leaving a chart window behind.
    void databaseErrorShown()
    {
        m_fixture->renameTable(QStringLiteral("VORN_SETORES"), QStringLiteral("VORN_SETORES_AUSENTE"));
        TFPrincipal main(m_fixture->dm(), SessionContext());
        ModalDriver driver;
        driver.expectError();
        controle<QAction>(&main, "VisualizarSetoresdoVorlane1")->trigger();
        verifyDriver(driver);
        // value(0) gives an empty string when no error was caught, so this check also fails if
        // nothing was reported.
        QVERIFY(!driver.errors().value(0).isEmpty());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFOrganograma *>(w));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
