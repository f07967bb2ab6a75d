// The table picker: its search statement, and the window driven as a person
// would with the templates of the dossier origin, on the embedded database
// and on PostgreSQL.

#include "Controles.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"
#include "TestDatabase.h"

#include "data/Errors.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "search/LinhasPesquisaTabela.h"
#include "search/u_PesquisaTabelas.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {

// One column of a template: `modelo` passes the name as the field name, and with "qry" in front as
// the first argument of addField. The label is what the tests later read back in the field list
// and the grid headers.
struct Coluna
{
    const char *nome;
    FieldType tipo;
    // Size given to addField; the numeric columns of these templates pass 0.
    int tamanho;
    // UTF-8 text, turned into a QString with fromUtf8, so accented labels such as "Descrição"
    // survive.
    const char *rotulo;
};

// A template as the dossier window hands it over: a record set of its own,
// never opened, whose fields name the columns. It has no session: the picker
// runs its statement on the data module it was given.
std::unique_ptr<RecordSet> modelo(std::initializer_list<Coluna> colunas)
{
    auto rs = std::make_unique<RecordSet>(nullptr);
    // Fields are added in the order given, and that order counts: the tests show that the first
    // field decides what the value box holds when the picker opens.
    for (const Coluna &c : colunas)
        rs->addField(QStringLiteral("qry") + QLatin1String(c.nome), QLatin1String(c.nome), c.tipo, c.tamanho)
            ->setDisplayLabel(QString::fromUtf8(c.rotulo));
    return rs;
}

std::unique_ptr<RecordSet> qrySetores()
{
    // A text first field, so the picker opens with an empty value box, as
    // opensAsTheOriginPageCallsIt checks.
    return modelo({{"DESCRICAO", FieldType::String, 70, "Descrição"}, {"CODSETOR", FieldType::Float, 0, "Código"}});
}

std::unique_ptr<RecordSet> qryServidores()
{
    // Name, then an integer registration number, then a Float code. The students' view in
    // studentNamesInTheViewsOrder reuses this template, since it has the same columns.
    return modelo({{"NOME", FieldType::String, 40, "Nome"},
                   {"NUMMATRIC", FieldType::Integer, 0, "Matrícula"},
                   {"CODUSUARIO", FieldType::Float, 0, "Código"}});
}

std::unique_ptr<RecordSet> qryComunidade()
{
    // The first label is what a user picks after an invalid default field, in
    // invalidDefaultFieldIsToldOnce.
    return modelo(
        {{"NOME", FieldType::String, 60, "Comunidade Externa"}, {"CODCOMEXTERNA", FieldType::Float, 0, "Código"}});
}

// Students listed by registration number: an integer first field.
std::unique_ptr<RecordSet> alunosPorMatricula()
{
    // The same three columns as qryServidores, with the integer column moved first.
    return modelo({{"NUMMATRIC", FieldType::Integer, 0, "Matrícula"},
                   {"NOME", FieldType::String, 40, "Nome"},
                   {"CODUSUARIO", FieldType::Float, 0, "Código"}});
}

// Types the text key by key; letters outside ASCII come as the keyboard's text.
void type(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // keyClick with a char only covers ASCII. So a letter such as the "ó" of "pró" goes out as
        // an event with no key code but carrying its text, which a line edit still inserts.
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Reads column `c` of every row of the grid's model as display text. The list is empty when the
// grid has no rows.
QStringList coluna(TfrmPesquisaTabelas *p, int c)
{
    QStringList values;
    const QAbstractItemModel *m = controle<QTableView>(p, "DBGrid1")->model();
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->index(r, c).data().toString();
    return values;
}

// Horizontal header labels of the grid, one per model column, in column order.
QStringList cabecalhos(TfrmPesquisaTabelas *p)
{
    QStringList labels;
    const QAbstractItemModel *m = controle<QTableView>(p, "DBGrid1")->model();
    for (int c = 0; c < m->columnCount(); ++c)
        labels << m->headerData(c, Qt::Horizontal).toString();
    return labels;
}

// Every item text of a combo box, in index order.
QStringList itens(const QComboBox *combo)
{
    QStringList labels;
    for (int i = 0; i < combo->count(); ++i)
        labels << combo->itemText(i);
    return labels;
}

// visualRect gives viewport coordinates. That is why the callers send their clicks to the grid's
// viewport and not to the grid.
QPoint centroDaLinha(TfrmPesquisaTabelas *p, int row)
{
    return controle<QTableView>(p, "DBGrid1")
        ->visualRect(controle<QTableView>(p, "DBGrid1")->model()->index(row, 0))
        .center();
}

// toInt gives 0 for text that is not a number, so any non-numeric cell would show up as 0 in the
// comparisons.
QList<int> inteiros(const QStringList &texts)
{
    QList<int> numbers;
    for (const QString &t : texts)
        numbers << t.toInt();
    return numbers;
}

// Takes the list by value and sorts the copy, so callers can compare the unordered grid codes with
// a sorted expected list.
QList<int> ordenados(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// What the dossier caller ends up with after one picker call: the picker's return value, plus the
// code and name it passed in by reference.
struct Escolha
{
    bool escolheu = false;
    qint64 codigo = 77;  // what the caller held before
    // Sentinel that lets nadaMudou tell an untouched name from one the picker wrote.
    QString nome = QStringLiteral("antes");
};

// A failing check returns from this helper only, but QtTest still records the failure for the
// running test.
void confere(const Escolha &r, qint64 codigo, const QString &nome)
{
    QVERIFY(r.escolheu);
    QCOMPARE(r.codigo, codigo);
    QCOMPARE(r.nome, nome);
}

// The caller's code and name as they were before the picker opened.
void nadaMudou(const Escolha &r)
{
    // Both sentinels must have survived, whichever way the picker was closed.
    QVERIFY(!r.escolheu);
    QCOMPARE(r.codigo, 77);
    QCOMPARE(r.nome, QStringLiteral("antes"));
}

// View and table names handed to the picker as the table to search; renameTable in
// failedSearchShowsTheErrorAndStaysOpen uses kComunidade too.
const QString kSetores = QStringLiteral("VORN_VW_SETORES");
const QString kComunidade = QStringLiteral("VORN_COMEXTERNA");

}  // namespace

// Each test gets a fresh fixture database and data module through init and cleanup. Rows inserted
// and tables renamed by one test therefore never reach the next.
class TestPesquisaTabelas : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDatabase> m_fixture;
    // The data module passed to PesquisaTabela; the picker runs its statement on it, because the
    // templates have no session.
    std::unique_ptr<TDM> m_dm;

    // Counts rows straight on the fixture, so a test can check that a search listed every row of a
    // table.
    int contagem(const QString &sql) { return m_fixture->scalar(sql).toInt(); }

    // Calls the picker as the dossier window does; `act` drives it once it
    // has opened. The picker is cancelled if `act` leaves it open.
    Escolha pesquisa(ModalDriver &driver, RecordSet *modelo, const QString &tabela, const QString &titulo,
                     const QString &chave, const QString &nome, const QString &padrao,
                     const std::function<void(TfrmPesquisaTabelas *)> &act)
    {
        // The handler is queued before PesquisaTabela below is called, because that call only
        // gives back its result once the picker has closed.
        driver.then([act, modelo](QWidget *w) {
            auto *p = qobject_cast<TfrmPesquisaTabelas *>(w);
            // Another window opened instead. It is closed first so that PesquisaTabela can return,
            // and only then is the test failed.
            if (!p) {
                w->close();
                QFAIL(qPrintable(QStringLiteral("expected the picker, got %1").arg(describe(w))));
            }
            // Runs on every exit from this handler, including an early return from the QVERIFY
            // below. A picker left open is rejected, so the call counts as a cancel.
            const auto fecha = qScopeGuard([p] {
                if (p->isVisible())
                    p->reject();
            });
            // The combo gets one item per template field; waiting for that means the picker has
            // finished setting itself up before `act` drives it.
            QVERIFY(
                QTest::qWaitFor([&] { return controle<QComboBox>(p, "ComboBox1")->count() == modelo->fieldCount(); }));
            act(p);
        });
        Escolha r;
        // The code and name are passed by reference, so they keep 77 and "antes" unless the picker
        // writes them; escolheu is the picker's return value.
        r.escolheu = PesquisaTabela(m_dm.get(), r.codigo, r.nome, modelo, tabela, titulo, chave, nome, padrao);
        return r;
    }

    // The origin pages' pickers of sectors and of the external community.
    Escolha setores(ModalDriver &driver, const std::function<void(TfrmPesquisaTabelas *)> &act)
    {
        // The template must outlive the call: the picker only receives a raw pointer to it.
        const auto modelo = qrySetores();
        return pesquisa(driver, modelo.get(), kSetores, QStringLiteral("Tabela de Setores"), QStringLiteral("CODSETOR"),
                        QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), act);
    }

    // `nome` and `padrao` can be overridden. Tests pass an empty name field, or a default field
    // ("DESCRICAO") that is not in this template.
    Escolha comunidade(ModalDriver &driver, const std::function<void(TfrmPesquisaTabelas *)> &act,
                       const QString &nome = QStringLiteral("NOME"), const QString &padrao = QStringLiteral("NOME"))
    {
        const auto modelo = qryComunidade();
        return pesquisa(driver, modelo.get(), kComunidade, QStringLiteral("Tabela de Comunidade"),
                        QStringLiteral("CODCOMEXTERNA"), nome, padrao, act);
    }

private slots:
    // Runs before each test function, and before each data row.
    void init()
    {
        m_fixture = std::make_unique<ProgramDatabase>();
        // The data module is built after the fixture, from the saved connection settings.
        m_dm = std::make_unique<TDM>(ConnectionSettings::load());
        // As at the start of a run: no choice made yet.
        TfrmPesquisaTabelas::CodigoEscolhido = 0;
        TfrmPesquisaTabelas::NomeEscolhido.clear();
    }

    void cleanup()
    {
        // The data module goes first, then the fixture it was pointed at.
        m_dm.reset();
        m_fixture.reset();
    }

    // Text conditions wrap the field in Upper() with two spaces before LIKE, upper-case the value,
    // double every quote and append %. Integer conditions are `field >= n`.
    void statementLines_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("inteiro");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("condicao");
        QTest::newRow("text prefix") << "DESCRICAO" << false << "SEC"
                                     << "Upper(DESCRICAO)  LIKE 'SEC%'";
        QTest::newRow("small letters a to z") << "NOME" << false << "maria"
                                              << "Upper(NOME)  LIKE 'MARIA%'";
        // An empty value leaves only the % wildcard, which matches every row.
        QTest::newRow("empty text: every row") << "NOME" << false << ""
                                               << "Upper(NOME)  LIKE '%'";
        QTest::newRow("quote doubled") << "NOME" << false << "D'ÁVILA"
                                       << "Upper(NOME)  LIKE 'D''ÁVILA%'";
        // Each of the five quotes becomes two, so the whole input stays inside one literal: `X' OR
        // '1'='1` turns into `'X'' OR ''1''=''1%'`.
        QTest::newRow("quotes cannot close the literal") << "NOME" << false << "X' OR '1'='1"
                                                         << "Upper(NOME)  LIKE 'X'' OR ''1''=''1%'";
        // An integer value is compared with >=, so the search lists this number and every one
        // above it.
        QTest::newRow("integer from the number up") << "NUMMATRIC" << true << "1003"
                                                    << "NUMMATRIC >= 1003";
        QTest::newRow("integer zero") << "NUMMATRIC" << true << "0"
                                      << "NUMMATRIC >= 0";
    }

    // Five lines come back: the template columns joined by commas with no spaces, FROM, WHERE on a
    // line of its own, the condition, and ORDER BY the searched field. The picker's sql() later
    // shows them joined by newlines.
    void statementLines()
    {
        QFETCH(QString, campo);
        QFETCH(bool, inteiro);
        QFETCH(QString, valor);
        QFETCH(QString, condicao);
        // The columns and table do not change the condition; the same list serves every row of the
        // data.
        const QStringList colunas{QStringLiteral("NOME"), QStringLiteral("NUMMATRIC"), QStringLiteral("CODUSUARIO")};
        QCOMPARE(linhasPesquisaTabela(colunas, QStringLiteral("VORN_VW_SERVIDORES"), campo, inteiro, valor),
                 QStringList({QStringLiteral("SELECT NOME,NUMMATRIC,CODUSUARIO"),
                              QStringLiteral("  FROM VORN_VW_SERVIDORES"), QStringLiteral(" WHERE "), condicao,
                              QStringLiteral(" ORDER BY ") + campo}));
    }

    // Only digits are written into the statement as a number.
    void numberIsDigitsOnly_data()
    {
        QTest::addColumn<QString>("valor");
        // An empty value is refused as a number, although an empty text value is accepted, as the
        // "empty text: every row" row shows.
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "12A";
        QTest::newRow("a condition") << "0 OR 1=1";
        QTest::newRow("a column") << "CODUSUARIO";
        // A sign and a leading blank are refused too, not only letters.
        QTest::newRow("minus") << "-5";
        QTest::newRow("blank") << " 7";
        // Digits outside ASCII are refused as well.
        QTest::newRow("other digits") << "١٢";
    }

    // Only the value decides here. Each row must throw ValidationError rather than return lines.
    void numberIsDigitsOnly()
    {
        QFETCH(QString, valor);
        QVERIFY_THROWS_EXCEPTION(ValidationError,
                                 linhasPesquisaTabela({QStringLiteral("NUMMATRIC")}, QStringLiteral("VORN_VW_ALUNOS"),
                                                      QStringLiteral("NUMMATRIC"), true, valor));
    }

    void opensAsTheOriginPageCallsIt()
    {
        ModalDriver driver;
        const Escolha r = setores(driver, [](TfrmPesquisaTabelas *p) {
            QCOMPARE(p->windowTitle(), QStringLiteral("Pesquisa - Tabela de Setores"));
            // The window keeps a fixed size of 519 by 304.
            QCOMPARE(p->size(), QSize(519, 304));
            const QPoint centro = p->screen()->availableGeometry().center();
            // Centred on the screen's available area, allowing 2 pixels for rounding.
            QVERIFY((p->geometry().center() - centro).manhattanLength() <= 2);
            // None of the title-bar buttons or menus are offered; the picker's own buttons and Esc
            // are what close it in these tests.
            QVERIFY(!(p->windowFlags()
                      & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                         | Qt::WindowContextHelpButtonHint)));
            QCOMPARE(p->palette().color(QPalette::Window), QColor(120, 160, 200));
            QCOMPARE(controle<QLabel>(p, "Label1")->text(), QStringLiteral("Pesquisar por:"));
            QVERIFY(controle<QLabel>(p, "Label1")->font().bold());
            QCOMPARE(controle<QLabel>(p, "Label2")->text(), QStringLiteral("No Campo:"));
            QVERIFY(controle<QLabel>(p, "Label2")->font().bold());
            QCOMPARE(controle<QLabel>(p, "Panel1")->text(), QStringLiteral("Resultado da Pesquisa"));
            QCOMPARE(controle<QLabel>(p, "Panel1")->font().family(), QStringLiteral("Arial"));
            QCOMPARE(controle<QLabel>(p, "Panel1")->font().pixelSize(), 16);
            QCOMPARE(controle<QLabel>(p, "Panel1")->palette().color(QPalette::WindowText), QColor(Qt::white));
            // The title panel takes its background from the picker's highlight colour, not from a
            // fixed colour.
            QCOMPARE(controle<QLabel>(p, "Panel1")->palette().color(QPalette::Window),
                     p->palette().color(QPalette::Highlight));
            // The & marks the accelerator letters; Alt+E in searchAndChoose relies on the "E" of
            // Escolher.
            QCOMPARE(controle<QToolButton>(p, "ToolButtonEscolher")->text(), QStringLiteral("  &Escolher  "));
            QCOMPARE(controle<QToolButton>(p, "ToolButton2")->text(), QStringLiteral("&Cancelar"));
            QCOMPARE(controle<QToolButton>(p, "SpeedButton1")->toolButtonStyle(), Qt::ToolButtonIconOnly);
            // findChild returns the first child with that name, so getting the same widget back
            // means no earlier child shares its object name.
            for (QWidget *w : {static_cast<QWidget *>(controle<QLineEdit>(p, "Edit1")),
                               static_cast<QWidget *>(controle<QComboBox>(p, "ComboBox1")),
                               static_cast<QWidget *>(controle<QToolButton>(p, "SpeedButton1")),
                               static_cast<QWidget *>(controle<QLabel>(p, "Panel1")),
                               static_cast<QWidget *>(controle<QTableView>(p, "DBGrid1")),
                               static_cast<QWidget *>(controle<QToolButton>(p, "ToolButtonEscolher"))})
                QCOMPARE(p->findChild<QWidget *>(w->objectName()), w);
            // Top to bottom.
            QVERIFY(controle<QLineEdit>(p, "Edit1")->y() < controle<QComboBox>(p, "ComboBox1")->y());
            // "<=" because the search button may sit on the same row as the field list.
            QVERIFY(controle<QComboBox>(p, "ComboBox1")->y() <= controle<QToolButton>(p, "SpeedButton1")->y());
            QVERIFY(controle<QToolButton>(p, "SpeedButton1")->geometry().bottom() < controle<QLabel>(p, "Panel1")->y());
            QVERIFY(controle<QLabel>(p, "Panel1")->geometry().bottom() < controle<QTableView>(p, "DBGrid1")->y());
            QVERIFY(controle<QTableView>(p, "DBGrid1")->geometry().bottom()
                    < controle<QToolButton>(p, "ToolButtonEscolher")->y());

            // The text first field leaves the value box empty; the default
            // field is selected and the focus waits in the value box.
            QCOMPARE(controle<QLineEdit>(p, "Edit1")->text(), QString());
            QCOMPARE(itens(controle<QComboBox>(p, "ComboBox1")),
                     QStringList({QStringLiteral("Descrição"), QStringLiteral("Código")}));
            QCOMPARE(controle<QComboBox>(p, "ComboBox1")->currentIndex(), 0);
            QCOMPARE(p->focusWidget(), controle<QLineEdit>(p, "Edit1"));
            // Choosing stays off until a search has filled the grid.
            QVERIFY(!controle<QAction>(p, "Escolher")->isEnabled());
            QVERIFY(!controle<QToolButton>(p, "ToolButtonEscolher")->isEnabled());
            QVERIFY(controle<QAction>(p, "Pesquisar")->isEnabled());
            // No search runs when the picker opens.
            QCOMPARE(controle<QTableView>(p, "DBGrid1")->model()->rowCount(), 0);

            // Letters become capitals as typed, accented ones too.
            type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("pró-r"));
            // The capitals come from the box itself, as typed, not from the statement later.
            QCOMPARE(controle<QLineEdit>(p, "Edit1")->text(), QStringLiteral("PRÓ-R"));
            // Esc closes the picker with no choice, so `r.escolheu` below must be false.
            QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Escape);
        });
        verifyDriver(driver);
        QVERIFY(!r.escolheu);
    }

    // Each row gives the typed text, the sector codes the search must find (sorted, since the grid
    // is ordered by description) and the way the last row is chosen.
    void searchAndChoose_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QList<int>>("esperados");
        QTest::addColumn<QString>("como");
        QTest::newRow("Escolher button") << "coord" << QList<int>{6, 13, 14, 16, 17} << "button";
        // Typed with a non-ASCII letter, so `type` sends the "ó" as keyboard text.
        QTest::newRow("double click") << "pró" << QList<int>{3, 7, 10, 11} << "double click";
        QTest::newRow("Enter in the grid") << "dir" << QList<int>{12, 15, 21, 22, 23, 26, 29} << "enter";
        QTest::newRow("Alt+E") << "ouv" << QList<int>{19} << "alt+e";
    }

    // Return in the value box searches. The picker stays open, the focus moves to the grid and
    // choosing is enabled; every way of choosing then picks the last row found.
    void searchAndChoose()
    {
        QFETCH(QString, digitado);
        QFETCH(QList<int>, esperados);
        QFETCH(QString, como);
        ModalDriver driver;
        QString comando;
        QStringList descricoes, codigos;
        const Escolha r = setores(driver, [&](TfrmPesquisaTabelas *p) {
            type(controle<QLineEdit>(p, "Edit1"), digitado);
            QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
            QVERIFY(p->isVisible());
            // Read while the picker is still open, since its statement is compared after the call.
            comando = controle<RecordSet>(p, "QryPesquisaTabelas")->sql();
            QCOMPARE(cabecalhos(p), QStringList({QStringLiteral("Descrição"), QStringLiteral("Código")}));
            descricoes = coluna(p, 0);
            codigos = coluna(p, 1);
            QCOMPARE(p->focusWidget(), controle<QTableView>(p, "DBGrid1"));
            QVERIFY(controle<QAction>(p, "Escolher")->isEnabled());
            // The last row found is the one chosen.
            const int ultima = descricoes.size() - 1;
            if (como == QLatin1String("button")) {
                // The first click selects the last row, so the button then chooses that row.
                QTest::mouseClick(controle<QTableView>(p, "DBGrid1")->viewport(), Qt::LeftButton, {},
                                  centroDaLinha(p, ultima));
                QTest::mouseClick(controle<QToolButton>(p, "ToolButtonEscolher"), Qt::LeftButton);
            } else if (como == QLatin1String("double click")) {
                // The first click of the two, then the double click.
                QTest::mouseClick(controle<QTableView>(p, "DBGrid1")->viewport(), Qt::LeftButton, {},
                                  centroDaLinha(p, ultima));
                QTest::mouseDClick(controle<QTableView>(p, "DBGrid1")->viewport(), Qt::LeftButton, {},
                                   centroDaLinha(p, ultima));
            } else if (como == QLatin1String("enter")) {
                // Starting from the first row, `ultima` Down presses reach the last; for a single
                // row there are none.
                for (int i = 0; i < ultima; ++i)
                    QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Down);
                QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
            } else {
                // The accelerator is only handled in the active window. QTRY_VERIFY then waits
                // until the picker has closed.
                QApplication::setActiveWindow(p);
                QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_E, Qt::AltModifier);
                QTRY_VERIFY(!p->isVisible());
            }
        });
        verifyDriver(driver);
        // The statement's lines joined by newlines, with the typed text upper-cased inside the
        // literal.
        QCOMPARE(comando, QStringLiteral("SELECT DESCRICAO,CODSETOR\n  FROM VORN_VW_SETORES\n WHERE \n"
                                         "Upper(DESCRICAO)  LIKE '%1%'\n ORDER BY DESCRICAO")
                              .arg(digitado.toUpper()));
        // Both sides are sorted, so only which codes were found counts here, not their order in
        // the grid.
        QCOMPARE(ordenados(inteiros(codigos)), esperados);
        // The caller gets the code and description of the row chosen, the last one of the grid.
        confere(r, codigos.last().toInt(), descricoes.last());
    }

    // The default field NUMMATRIC is the integer first field, so the value box opens holding 0,
    // and a search from 0 lists every student.
    void integerFirstFieldOpensWithZero()
    {
        ModalDriver driver;
        auto modelo = alunosPorMatricula();
        QList<int> todas, aPartir;
        bool vazioDesabilita = false, vazioNaoPesquisa = false;
        const Escolha r = pesquisa(driver, modelo.get(), QStringLiteral("VORN_VW_ALUNOS"),
                                   QStringLiteral("Tabela de Alunos"), QStringLiteral("CODUSUARIO"),
                                   QStringLiteral("NOME"), QStringLiteral("NUMMATRIC"), [&](TfrmPesquisaTabelas *p) {
                                       QCOMPARE(controle<QLineEdit>(p, "Edit1")->text(), QStringLiteral("0"));
                                       QCOMPARE(p->focusWidget(), controle<QLineEdit>(p, "Edit1"));
                                       QVERIFY(controle<QAction>(p, "Pesquisar")->isEnabled());
                                       // The search is offered only while a value is typed.
                                       controle<QLineEdit>(p, "Edit1")->end(false);
                                       QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Backspace);
                                       // With an integer first field, an empty box turns off both
                                       // the search action and its button.
                                       vazioDesabilita = !controle<QAction>(p, "Pesquisar")->isEnabled()
                                                         && !controle<QToolButton>(p, "SpeedButton1")->isEnabled();
                                       // Return on an empty box runs nothing: the picker's record
                                       // set stays closed and the picker stays open.
                                       QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
                                       vazioNaoPesquisa = !controle<RecordSet>(p, "QryPesquisaTabelas")->isOpen()
                                                          && p->isVisible();

                                       // Typing the 0 back enables the search again.
                                       type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("0"));
                                       QVERIFY(controle<QAction>(p, "Pesquisar")->isEnabled());
                                       QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
                                       todas = inteiros(coluna(p, 0));

                                       // Focus returns to the value box before it is cleared and
                                       // retyped, because the grid had taken it after the search.
                                       controle<QLineEdit>(p, "Edit1")->setFocus();
                                       controle<QLineEdit>(p, "Edit1")->clear();
                                       type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("202305"));
                                       // SpeedButton1 runs the same search as Return.
                                       QTest::mouseClick(controle<QToolButton>(p, "SpeedButton1"), Qt::LeftButton);
                                       aPartir = inteiros(coluna(p, 0));
                                       // Chooses the current row, the first one the search found.
                                       QTest::mouseClick(controle<QToolButton>(p, "ToolButtonEscolher"),
                                                         Qt::LeftButton);
                                   });
        verifyDriver(driver);
        QVERIFY(vazioDesabilita);
        QVERIFY(vazioNaoPesquisa);
        // ">= 0" must have listed every row of the view.
        QCOMPARE(todas.size(), contagem(QStringLiteral("select count(*) from VORN_VW_ALUNOS")));
        // Rows come in ascending numeric order, the ORDER BY of the integer field.
        QCOMPARE(todas, ordenados(todas));
        // The view's numbers from 202305 upward, in order.
        QCOMPARE(aPartir, QList<int>({202305, 202306, 202307, 202308, 202309}));
        // The name comes from the NOME field named in the call, even though the grid's first
        // column is the number.
        confere(r, 25, QStringLiteral("Sofia Ribeiro"));
    }

    // With a text first field an empty box still offers the search. The search's `LIKE '%'` then
    // lists every row, and Cancelar closes with no choice.
    void emptyTextValueListsEveryRow()
    {
        ModalDriver driver;
        QStringList nomes;
        const Escolha r = comunidade(driver, [&](TfrmPesquisaTabelas *p) {
            QVERIFY(controle<QLineEdit>(p, "Edit1")->text().isEmpty());
            QVERIFY(controle<QAction>(p, "Pesquisar")->isEnabled());
            QTest::mouseClick(controle<QToolButton>(p, "SpeedButton1"), Qt::LeftButton);
            nomes = coluna(p, 0);
            QTest::mouseClick(controle<QToolButton>(p, "ToolButton2"), Qt::LeftButton);
        });
        verifyDriver(driver);
        QCOMPARE(nomes.size(), contagem(QStringLiteral("select count(*) from VORN_COMEXTERNA")));
        QVERIFY(!r.escolheu);
    }

    void quotesAreSearchedLiterally_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QStringList>("nomes");
        // Parameters of the two inserts below. A name with a quote must be found whether the quote
        // sits inside the typed text or at its end.
        QTest::newRow("a quote inside") << "d'á" << QStringList{QStringLiteral("D'Ávila & Filhos")};
        QTest::newRow("a quote last") << "d'" << QStringList{QStringLiteral("D'Ávila & Filhos")};
        // Typed text that would close the literal is searched as plain characters, and finds no
        // name.
        QTest::newRow("a quote closing the literal") << "x' or 'a'='a" << QStringList();
        // Two quotes in a row only match a name that has two, and there is none.
        QTest::newRow("two quotes") << "d''" << QStringList();
    }

    void quotesAreSearchedLiterally()
    {
        QFETCH(QString, digitado);
        QFETCH(QStringList, nomes);
        // Bound parameters store the quote as written.
        m_fixture->db()->execute(QStringLiteral("INSERT INTO VORN_COMEXTERNA (CODCOMEXTERNA, NOME) VALUES (7, :N)"),
                                 {{"N", QStringLiteral("D'Ávila & Filhos")}});
        // A name that has a blank where the other has the quote; the rows with a quote must not
        // find it.
        m_fixture->db()->execute(QStringLiteral("INSERT INTO VORN_COMEXTERNA (CODCOMEXTERNA, NOME) VALUES (8, :N)"),
                                 {{"N", QStringLiteral("D Avila")}});
        ModalDriver driver;
        QStringList achados;
        const Escolha r = comunidade(driver, [&](TfrmPesquisaTabelas *p) {
            type(controle<QLineEdit>(p, "Edit1"), digitado);
            QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
            achados = coluna(p, 0);
            // Return in the grid chooses the current row when there is one. When the search found
            // nothing the picker stays open, and the scope guard in pesquisa rejects it.
            QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
        });
        verifyDriver(driver);
        QCOMPARE(achados, nomes);
        // A choice is made exactly when some name was found.
        QCOMPARE(r.escolheu, !nomes.isEmpty());
        if (r.escolheu)
            QCOMPARE(r.codigo, 7);
    }

    void staffTemplateSearchesItsNumericColumn()
    {
        ModalDriver driver;
        auto modelo = qryServidores();
        QString digitado, comando, sobrou;
        QList<int> matriculas;
        bool aberturaDeTexto = false, voltouAoPadrao = false;
        const Escolha r = pesquisa(driver, modelo.get(), QStringLiteral("VORN_VW_SERVIDORES"),
                                   QStringLiteral("Tabela de Servidores"), QStringLiteral("CODUSUARIO"),
                                   QStringLiteral("NOME"), QStringLiteral("NOME"), [&](TfrmPesquisaTabelas *p) {
                                       // The first field (the name) decides the opening value and the search button.
                                       aberturaDeTexto = controle<QLineEdit>(p, "Edit1")->text().isEmpty()
                                                         && controle<QAction>(p, "Pesquisar")->isEnabled();
                                       // A name typed before the number field is chosen
                                       // keeps its digits only, and can still be edited.
                                       type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("ana1"));
                                       // Down on the focused combo moves from the first field to
                                       // the second, the integer Matrícula.
                                       controle<QComboBox>(p, "ComboBox1")->setFocus();
                                       QTest::keyClick(controle<QComboBox>(p, "ComboBox1"), Qt::Key_Down);
                                       QCOMPARE(controle<QComboBox>(p, "ComboBox1")->currentText(),
                                                QStringLiteral("Matrícula"));
                                       // Switching to the integer field kept only the digits of
                                       // "ana1", leaving "1".
                                       sobrou = controle<QLineEdit>(p, "Edit1")->text();
                                       // The Backspace removes that "1". The box then keeps only
                                       // the digits of "10a0x 3.-", giving "1003".
                                       QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Backspace);
                                       type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("10a0x 3.-"));
                                       digitado = controle<QLineEdit>(p, "Edit1")->text();
                                       // Searches NUMMATRIC >= 1003, ordered by NUMMATRIC.
                                       QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
                                       comando = controle<RecordSet>(p, "QryPesquisaTabelas")->sql();
                                       // Column 1 of this template is NUMMATRIC.
                                       matriculas = inteiros(coluna(p, 1));

                                       // Nothing typed: the search is still offered, and refused.
                                       controle<QLineEdit>(p, "Edit1")->clear();
                                       // Unlike an integer first field, an integer field picked
                                       // from the list keeps the search enabled on an empty box;
                                       // it is refused when it runs.
                                       QVERIFY(controle<QAction>(p, "Pesquisar")->isEnabled());
                                       // The error box is expected before the click that raises
                                       // it.
                                       driver.expectError();
                                       QTest::mouseClick(controle<QToolButton>(p, "SpeedButton1"), Qt::LeftButton);
                                       // The box over the picker closed: the picker opens its fields afresh.
                                       voltouAoPadrao = controle<QComboBox>(p, "ComboBox1")->currentIndex() == 0
                                                        && controle<QLineEdit>(p, "Edit1")->text().isEmpty();
                                       // Back on the text field, "car" searches names. Return in
                                       // the grid then chooses the first row found.
                                       type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("car"));
                                       QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
                                       QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
                                   });
        verifyDriver(driver);
        QVERIFY(aberturaDeTexto);
        QCOMPARE(sobrou, QStringLiteral("1"));
        QCOMPARE(digitado, QStringLiteral("1003"));
        QCOMPARE(comando, QStringLiteral("SELECT NOME,NUMMATRIC,CODUSUARIO\n  FROM VORN_VW_SERVIDORES\n WHERE \n"
                                         "NUMMATRIC >= 1003\n ORDER BY NUMMATRIC"));
        QCOMPARE(matriculas, QList<int>({1003, 1004, 1005, 1006, 1007, 1008}));
        // The refusal is the only error raised during the whole call.
        QCOMPARE(driver.errors(), QStringList{QStringLiteral("Informe um número para pesquisar neste campo.")});
        QVERIFY(voltouAoPadrao);
        confere(r, 3, QStringLiteral("Carla Menezes"));
    }

    // The students' view, whose name is cut to 40 characters: every spelling
    // of the prefix is found, in the order of the name as the view gives it,
    // on every backend, however each reads them: a common prefix in the
    // ranges of its spellings, a long value as written.
    void studentNamesInTheViewsOrder_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("nomes");
        // Whether PostgreSQL's statement has to contain WITH ORDINALITY for that row of data.
        QTest::addColumn<bool>("emFaixas");  // PostgreSQL walks the spellings' ranges
        // Code-point order (beside a student of the fixture); the two long
        // names are equal once cut.
        const QString cortado = "Maria " + QString(34, u'z');
        // Code-point order puts capitals before small letters, so "MARIA B" leads and "maria c"
        // follows "Mariana Costa".
        QTest::newRow("common prefix") << "maria"
                                       << QStringList{"MARIA B", "Maria A", cortado, cortado,
                                                      "Mariana Costa", "maria c", "marıa x"}
                                       << true;
        // Only the two long names start with this value once cut, and they are listed twice, once
        // per row.
        QTest::newRow("long value") << "maria zzzzzz" << QStringList{cortado, cortado} << false;
    }
    void studentNamesInTheViewsOrder()
    {
        QFETCH(QString, valor);
        QFETCH(QStringList, nomes);
        QFETCH(bool, emFaixas);
        // Neither "Mária" nor "MARIB" starts with the prefix. The two long names are 51 and 41
        // characters, and both are cut to `cortado`.
        const QStringList gravados{"marıa x", "Mária", "MARIA B", "maria c", "MARIB", "Maria A",
                                   "Maria " + QString(45, u'z'), "Maria " + QString(34, u'z') + "a"};
        for (int i = 0; i < gravados.size(); ++i) {
            // The same value 900+i serves as user code, registration number and student code.
            const Params p{{"C", 900 + i}, {"N", gravados[i]}};
            m_fixture->db()->execute(
                QStringLiteral("INSERT INTO VORN_USUARIOS (CODUSUARIO, NOME, NUMMATRIC) VALUES (:C, :N, :C)"), p);
            // Each name is entered both as a user and as a student, so it appears in the students'
            // view.
            m_fixture->db()->execute(QStringLiteral("INSERT INTO VORN_ALUNOS (CODALUNO) VALUES (:C)"), p);
        }
        ModalDriver driver;
        auto modelo = qryServidores();
        QStringList achados;
        QString enviado;
        pesquisa(driver, modelo.get(), QStringLiteral("VORN_VW_ALUNOS"), QStringLiteral("Tabela de Alunos"),
                 QStringLiteral("CODUSUARIO"), QStringLiteral("NOME"), QStringLiteral("NOME"),
                 [&](TfrmPesquisaTabelas *p) {
                     type(controle<QLineEdit>(p, "Edit1"), valor);
                     QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
                     achados = coluna(p, 0);
                     const RecordSet *busca = controle<RecordSet>(p, "QryPesquisaTabelas");
                     // Translates the picker's statement and its search the way the backend
                     // receives them, keeping the text that was sent.
                     enviado = m_fixture->db()->translate(busca->sql(), &*busca->search()).text({});
                 });
        verifyDriver(driver);
        QCOMPARE(achados, nomes);
        // The statement is only checked on PostgreSQL; the found names are compared on every
        // backend.
        if (TestDatabase::backend() == ConnectionSettings::Backend::Postgres)
            QVERIFY2(enviado.contains(QLatin1String("WITH ORDINALITY")) == emFaixas, qPrintable(enviado));
    }

    // A code column that is not an integer field is searched by the start of
    // its digits, as any other column: every code that begins with them, in
    // the codes' order (not only the code itself).
    void codeColumnSearchedByItsDigits()
    {
        // Inserted out of order, so the order 30, 31, 300 can only come from the search itself.
        for (const int codigo : {300, 31, 30}) {
            const Params p{{"C", codigo}, {"N", QStringLiteral("Servidor %1").arg(codigo)}};
            m_fixture->db()->execute(
                QStringLiteral("INSERT INTO VORN_USUARIOS (CODUSUARIO, NOME, NUMMATRIC) VALUES (:C, :N, :C)"), p);
            m_fixture->db()->execute(
                QStringLiteral("INSERT INTO VORN_SERVIDORES (CODSERVIDOR, CODUNIDADE) VALUES (:C, 1)"), p);
        }
        ModalDriver driver;
        auto modelo = qryServidores();
        QStringList codigos;
        const Escolha r = pesquisa(driver, modelo.get(), QStringLiteral("VORN_VW_SERVIDORES"),
                                   QStringLiteral("Tabela de Servidores"), QStringLiteral("CODUSUARIO"),
                                   QStringLiteral("NOME"), QStringLiteral("NOME"), [&](TfrmPesquisaTabelas *p) {
                                       // Two Downs move from the first field to the third, the
                                       // Float CODUSUARIO.
                                       controle<QComboBox>(p, "ComboBox1")->setFocus();
                                       QTest::keyClick(controle<QComboBox>(p, "ComboBox1"), Qt::Key_Down);
                                       QTest::keyClick(controle<QComboBox>(p, "ComboBox1"), Qt::Key_Down);
                                       QCOMPARE(controle<QComboBox>(p, "ComboBox1")->currentText(),
                                                QStringLiteral("Código"));
                                       type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("3"));
                                       QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
                                       // Column 2 is CODUSUARIO.
                                       codigos = coluna(p, 2);
                                       // Chooses the first row found, code 3.
                                       QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
                                   });
        verifyDriver(driver);
        // "3" finds 3, 30, 31 and 300 in numeric order.
        QCOMPARE(codigos, QStringList({"3", "30", "31", "300"}));
        confere(r, 3, QStringLiteral("Carla Menezes"));
    }

    void cancelLeavesCodeAndName_data()
    {
        // Whether a search runs first, so that Esc in the grid and Cancelar act with rows listed.
        QTest::addColumn<bool>("depoisDePesquisar");
        QTest::addColumn<QString>("como");
        QTest::newRow("Esc in the value box") << false << "esc value";
        QTest::newRow("Esc in the field list") << false << "esc list";
        QTest::newRow("Esc in the grid") << true << "esc grid";
        QTest::newRow("Cancelar") << true << "button";
    }

    void cancelLeavesCodeAndName()
    {
        QFETCH(bool, depoisDePesquisar);
        QFETCH(QString, como);
        // The static choice is set to other values, to show that a cancel copies neither it nor
        // anything else into the caller's code and name.
        TfrmPesquisaTabelas::CodigoEscolhido = 4;
        TfrmPesquisaTabelas::NomeEscolhido = QStringLiteral("Maria das Graças Silva");
        ModalDriver driver;
        const Escolha r = comunidade(driver, [&](TfrmPesquisaTabelas *p) {
            if (depoisDePesquisar)
                QTest::mouseClick(controle<QToolButton>(p, "SpeedButton1"), Qt::LeftButton);
            if (como == QLatin1String("esc value"))
                QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Escape);
            else if (como == QLatin1String("esc list"))
                QTest::keyClick(controle<QComboBox>(p, "ComboBox1"), Qt::Key_Escape);
            else if (como == QLatin1String("esc grid"))
                QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Escape);
            else
                QTest::mouseClick(controle<QToolButton>(p, "ToolButton2"), Qt::LeftButton);
            // Each way of cancelling closes the picker itself; the scope guard is not needed.
            QVERIFY(!p->isVisible());
        });
        verifyDriver(driver);
        nadaMudou(r);
    }

    void withoutNameFieldTheNameOfThePreviousChoice()
    {
        // Returns a handler that searches the given text and chooses the first row with Return in
        // the grid.
        const auto escolhePrimeira = [](const QString &digitado) {
            return [digitado](TfrmPesquisaTabelas *p) {
                type(controle<QLineEdit>(p, "Edit1"), digitado);
                QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
                QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
            };
        };
        // One driver serves the three calls, whose handlers run in the order the calls are made.
        ModalDriver driver;
        // Before any choice there is no name.
        const Escolha primeira = comunidade(driver, escolhePrimeira(QStringLiteral("pref")), QString());
        // This choice leaves "Ouvidoria" as the picker's static name.
        const Escolha setor = setores(driver, escolhePrimeira(QStringLiteral("ouv")));
        // With no name field the community choice returns the static name from the sector choice
        // before it, not a name of its own.
        const Escolha semNome = comunidade(driver, escolhePrimeira(QStringLiteral("sind")), QString());
        verifyDriver(driver);
        confere(primeira, 5, QString());
        confere(setor, 19, QStringLiteral("Ouvidoria"));
        confere(semNome, 6, QStringLiteral("Ouvidoria"));
    }

    // The default field "DESCRICAO" is not in the community template, which raises the message box
    // checked below, and only once.
    void invalidDefaultFieldIsToldOnce()
    {
        ModalDriver driver;
        bool semSelecao = false;
        // The box carries the application's display name as its title, no icon and this text.
        driver.expectBox(QGuiApplication::applicationDisplayName(), QMessageBox::NoIcon,
                         QStringLiteral("CAMPO DEFAULT INVÁLIDO NA PESQUISA. INFORME SUPORTE TECNICO"));
        const Escolha r = comunidade(
            driver,
            [&](TfrmPesquisaTabelas *p) {
                // After the message no field is selected, and the focus waits in the field list.
                semSelecao = controle<QComboBox>(p, "ComboBox1")->currentIndex() == -1
                             && p->focusWidget() == controle<QComboBox>(p, "ComboBox1");
                // A search without a field is refused; the box closing over the
                // picker does not bring the message back.
                driver.expectError();
                // The picker stays open after the refusal.
                QTest::mouseClick(controle<QToolButton>(p, "SpeedButton1"), Qt::LeftButton);
                QVERIFY(p->isVisible());
                // Down from no selection selects the first field.
                QTest::keyClick(controle<QComboBox>(p, "ComboBox1"), Qt::Key_Down);
                QCOMPARE(controle<QComboBox>(p, "ComboBox1")->currentText(), QStringLiteral("Comunidade Externa"));
                type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("const"));
                QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
                QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
            },
            QStringLiteral("NOME"), QStringLiteral("DESCRICAO"));
        verifyDriver(driver);
        QVERIFY(semSelecao);
        QCOMPARE(driver.errors(), QStringList{QStringLiteral("Escolha o campo da pesquisa.")});
        // The row found for "const", returned with its code and name.
        confere(r, 2, QStringLiteral("Construtora Orlim Ltda."));
    }

    // A choice needs a row: before any search and after one that found
    // nothing the picker stays open, and nothing is returned.
    void choiceWithoutRowIsRefused()
    {
        ModalDriver driver;
        bool antes = false, vazio = false;
        const Escolha r = comunidade(driver, [&](TfrmPesquisaTabelas *p) {
            // Return and a double click on the empty grid before any search; the picker must stay
            // open after both.
            controle<QTableView>(p, "DBGrid1")->setFocus();
            QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
            // (20, 20) lies inside the viewport, where no row is drawn.
            QTest::mouseDClick(controle<QTableView>(p, "DBGrid1")->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            antes = p->isVisible();
            type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("zzz"));
            QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
            QCOMPARE(controle<QTableView>(p, "DBGrid1")->model()->rowCount(), 0);
            // The button, Return and a double click are each tried on the empty result, and none
            // may close the picker.
            QTest::mouseClick(controle<QToolButton>(p, "ToolButtonEscolher"), Qt::LeftButton);
            QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
            QTest::mouseDClick(controle<QTableView>(p, "DBGrid1")->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            vazio = p->isVisible();
            // Esc closes it, so no choice is made.
            QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Escape);
        });
        verifyDriver(driver);
        QVERIFY(antes);
        QVERIFY(vazio);
        nadaMudou(r);
    }

    // The table is renamed while the picker is open, so the next search fails on the database.
    void failedSearchShowsTheErrorAndStaysOpen()
    {
        ModalDriver driver;
        bool aberto = false;
        const Escolha r = comunidade(driver, [&](TfrmPesquisaTabelas *p) {
            // Renamed on the fixture connection, after the picker had opened.
            m_fixture->renameTable(kComunidade, QStringLiteral("VORN_COMEXTERNA_X"));
            type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("pref"));
            driver.expectError();
            QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
            // After the failed search the picker is still open and choosing is still enabled, as
            // this test expects.
            aberto = p->isVisible() && controle<QAction>(p, "Escolher")->isEnabled();
            // Restoring the name lets a later search in the same picker succeed.
            m_fixture->renameTable(QStringLiteral("VORN_COMEXTERNA_X"), kComunidade);
            type(controle<QLineEdit>(p, "Edit1"), QStringLiteral("pref"));
            QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
            // Chooses the current row of that search.
            QTest::mouseClick(controle<QToolButton>(p, "ToolButtonEscolher"), Qt::LeftButton);
        });
        verifyDriver(driver);
        QVERIFY(aberto);
        // One error for the whole call; the second search raised none.
        QCOMPARE(driver.errors().size(), 1);
        // The error must name the missing table, in any case.
        QVERIFY2(driver.errors().first().contains(QLatin1String("vorn_comexterna"), Qt::CaseInsensitive),
                 qPrintable(driver.errors().first()));
        confere(r, 5, QStringLiteral("Prefeitura Municipal"));
    }
};

// Creates the application and runs every private slot of the class, each data row as its own run
// between init and cleanup.
QTEST_MAIN(TestPesquisaTabelas)
#include "tst_pesquisatabelas.moc"
