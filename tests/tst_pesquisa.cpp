// The generic search window on a real database, driven as a person would:
// run once on the embedded database and once on PostgreSQL (VORN_TEST_BACKEND).

#include "Controles.h"
#include "ModalDriver.h"
#include "TestDatabase.h"
#include "TextosCortados.h"

#include "data/RecordSet.h"
#include "data/Session.h"
#include "search/UpesqPadrao.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// This is the statement the record set opens with. Tests compare the record set's SQL with it to
// show that a search was undone or never applied.
const QString kTipos = QStringLiteral("select * from VORN_TIPOPROCESSOS order by DESCRICAO");
// Window titles of the message boxes the search window shows, as the driver expects them.
const QString kAviso = QStringLiteral("Warning");
const QString kErro = QStringLiteral("Error");
const QString kInformacao = QStringLiteral("Information");

using Acoes = std::function<void(TFpesqPadrao *)>;

// The box is cleared first, so each call replaces the value. ASCII characters go through keyClick;
// any other character, such as "é" or "ſ", is sent as a key event that carries its text with
// Qt::Key_unknown.
void digita(TFpesqPadrao *f, const QString &valor)
{
    controle<QLineEdit>(f, "Edit2")->clear();
    for (const QChar c : valor) {
        if (c.unicode() < 0x80)
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, controle<QLineEdit>(f, "Edit2"), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
}

// The entry is reached with Down keys, the way a person would change the field. If the current
// index is already at or past the entry, nothing is pressed.
void escolheCampo(TFpesqPadrao *f, int entrada)
{
    controle<QComboBox>(f, "ComboBox2")->setFocus();
    while (controle<QComboBox>(f, "ComboBox2")->currentIndex() < entrada)
        QTest::keyClick(controle<QComboBox>(f, "ComboBox2"), Qt::Key_Down);
}

// A key on a control of the window, back in front as a window manager puts
// it after a message box (so that its shortcuts apply).
void tecla(TFpesqPadrao *f, QWidget *controle, Qt::Key key)
{
    // The test fails here if the window does not become active again, because the key's shortcut
    // would not reach it.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTest::keyClick(controle, key);
}

// A window whose minimum and maximum sizes are equal cannot be resized by the user.
bool bordaFixa(QWidget *w)
{
    return w->minimumSize() == w->maximumSize();
}

}  // namespace

// Each test opens the search window over a record set on a fresh database. It queues on a
// ModalDriver the actions to take inside the modal window and the boxes expected after them, then
// checks the record set once the window has closed.
class TestPesquisa : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> m_sessao;
    // The dossier types the search acts on. It is reopened for each test and is the one
    // AbrePesquisa rewrites.
    std::unique_ptr<RecordSet> m_tipos;
    ModalDriver *m_driver = nullptr;
    // The title of the last search window shown, captured inside it so it can be checked after it
    // closes.
    QString m_titulo;

    // The dossier types as their registry declares them: the description
    // required and searchable, the code searchable.
    void abreTipos()
    {
        m_tipos = std::make_unique<RecordSet>(m_sessao.get());
        m_tipos->setSql(kTipos);
        // Fields are listed in the field combo in the order they are added here, so the
        // description is entry 0 and the code entry 1.
        Field *descricao = m_tipos->addField(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"),
                                             FieldType::String, 30);
        descricao->Tag = 3;
        descricao->setDisplayLabel(QStringLiteral("Descrição do Tipo"));
        Field *codigo = m_tipos->addField(QStringLiteral("CODTIPOPROCESSO"), QStringLiteral("CODTIPOPROCESSO"),
                                          FieldType::Integer);
        codigo->Tag = 2;
        codigo->setDisplayLabel(QStringLiteral("Código"));
        m_tipos->open();
    }

    // What the test does in the search window once it shows; the boxes it
    // makes appear are queued on the driver after this.
    void naJanela(ModalDriver &driver, Acoes acoes)
    {
        // The handler runs when a widget of this class appears. It records the title, runs the
        // test's actions, and closes the window if they left it open, so the modal call can
        // return.
        driver.thenWindow("TFpesqPadrao", [this, acoes](QWidget *w) {
            auto *f = qobject_cast<TFpesqPadrao *>(w);
            m_titulo = f->windowTitle();
            f->activateWindow();
            // Only a warning here, because the actions still run and their own checks report what
            // goes wrong.
            if (!QTest::qWaitForWindowActive(f))
                qWarning("the search window did not become active");
            acoes(f);
            if (f->isVisible())
                f->close();
        });
    }

    // Opens the search over query; returns when the window has closed.
    void pesquisa(RecordSet *query, const QString &sql, const QString &from, const QString &where, ModalDriver &driver)
    {
        // Runs the search window modally; the driver acts on it meanwhile. Checks made inside the
        // driver's handlers are collected by the driver and reported here, along with any queued
        // step that never ran.
        AbrePesquisa(query, sql, from, {}, where, QStringLiteral("Tipos de Processo"));
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures().join(u'\n')));
        QVERIFY(driver.allHandled());
    }

    void pesquisaTipos(ModalDriver &driver, const QString &where = {})
    {
        pesquisa(m_tipos.get(), kTipos, QStringLiteral("VORN_TIPOPROCESSOS"), where, driver);
    }

    void insereTipos(std::initializer_list<const char *> descricoes)
    {
        // New codes start at 100 and rise by one per description.
        int codigo = 100;
        for (const char *d : descricoes)
            m_sessao->execute(QStringLiteral("INSERT INTO VORN_TIPOPROCESSOS (CODTIPOPROCESSO, DESCRICAO) "
                                             "VALUES (:C, :D)"),
                              {{"C", codigo++}, {"D", QString::fromUtf8(d)}});
    }

    // Sets a search up, runs it with Enter in the value box and confirms the
    // rows found with OK, or answers the nothing-found box; then compares the
    // rows in force with those expected.
    void procura(const Acoes &prepara, const QStringList &encontrados)
    {
        // When no rows are expected, OK is not pressed, the nothing-found box is queued instead,
        // and the row comparison is skipped.
        ModalDriver driver;
        naJanela(driver, [&](TFpesqPadrao *f) {
            prepara(f);
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            if (!encontrados.isEmpty())
                controle<QPushButton>(f, "btnOK")->click();
        });
        if (encontrados.isEmpty())
            driver.expectBox(kInformacao, QMessageBox::Information,
                             QStringLiteral("A pesquisa não encontrou ocorrências!"));
        pesquisaTipos(driver);
        if (!encontrados.isEmpty())
            QCOMPARE(descricoes(), encontrados);
    }

    QStringList descricoes()
    {
        // Every row is fetched before counting, so rowCount covers the whole result. Column 0 is
        // DESCRICAO.
        m_tipos->fetchAll();
        QStringList found;
        for (int i = 0; i < m_tipos->rowCount(); ++i)
            found << m_tipos->value(i, 0).toString();
        return found;
    }

private slots:
    void init()
    {
        // Each test gets a fresh database, so the inserts of one test never reach another.
        m_sessao = std::make_unique<Session>();
        m_sessao->setSettings(TestDatabase::fresh());
        m_sessao->setAutoCommit(false);
        m_sessao->connect();
        abreTipos();
    }

    void cleanup()
    {
        // The record set is released before the session it was built on.
        m_tipos.reset();
        m_sessao.reset();
    }

    void aoAbrir()
    {
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            QCOMPARE(f->size(), QSize(528, 157));
            QVERIFY(noMeioDaTela(f));
            QVERIFY(bordaFixa(f));
            QCOMPARE(controle<QComboBox>(f, "ComboBox2")->count(), 2);
            QCOMPARE(controle<QComboBox>(f, "ComboBox2")->itemText(0), QStringLiteral("Descrição do Tipo"));
            QCOMPARE(controle<QComboBox>(f, "ComboBox2")->itemText(1), QStringLiteral("Código"));
            QVERIFY(controle<QGroupBox>(f, "RadioGroup1")->isEnabled());
            QVERIFY(controle<QRadioButton>(f, "RadioAproximada")->isChecked());
            QVERIFY(!controle<QCheckBox>(f, "Maiuscula")->isChecked());
            QVERIFY(!controle<QPushButton>(f, "btnProxima")->isEnabled());
            QVERIFY(!controle<QPushButton>(f, "SpeedButton4")->isEnabled());
            // The OK caption is compared with its trailing spaces.
            QCOMPARE(controle<QPushButton>(f, "btnOK")->text(), QStringLiteral("OK         "));
            QCOMPARE(f->focusWidget(), controle<QLineEdit>(f, "Edit2"));
        });
        pesquisaTipos(driver);
        // The title is "Localizar - " followed by the caption passed to AbrePesquisa.
        QCOMPARE(m_titulo, QStringLiteral("Localizar - Tipos de Processo"));
    }

    // The statement of the example, with a fixed condition; OK leaves the
    // record set on it at the chosen row.
    void pesquisaComCondicaoFixa()
    {
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            digita(f, QStringLiteral("p"));
            // Enter in the value box runs the search. With rows found, the window grows to 350
            // pixels, becomes resizable and moves focus to the grid.
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            QCOMPARE(f->height(), 350);
            QVERIFY(!bordaFixa(f));
            QVERIFY(controle<QPushButton>(f, "btnProxima")->isEnabled());
            QCOMPARE(controle<QPushButton>(f, "SpeedButton4")->text(), QStringLiteral("Mais Detalhes <<<"));
            QCOMPARE(f->focusWidget(), controle<QTableView>(f, "DBGrid1"));
            QVERIFY2(textosCortados(controle<QTableView>(f, "DBGrid1")).isEmpty(),
                     qPrintable(textosCortados(controle<QTableView>(f, "DBGrid1")).join(u'|')));
            QVERIFY2(legendasEncobertas(f).isEmpty(), qPrintable(legendasEncobertas(f).join(u'\n')));
            // Only one row is found, so Down stays on it and Return confirms row 0.
            QTest::keyClick(controle<QTableView>(f, "DBGrid1"), Qt::Key_Down);
            QTest::keyClick(controle<QTableView>(f, "DBGrid1"), Qt::Key_Return);
            QVERIFY(!f->isVisible());
        });
        pesquisaTipos(driver, QStringLiteral("CODTIPOPROCESSO<>3"));
        // The fixed condition is kept and the typed value is ANDed to it as a prefix LIKE, with
        // both sides upper-cased.
        QCOMPARE(m_tipos->sql(), QStringLiteral("SELECT \n*\n  FROM VORN_TIPOPROCESSOS\n WHERE \nCODTIPOPROCESSO<>3\n"
                                                " AND (\nUPPER(DESCRICAO) LIKE UPPER('p%')\n )\n ORDER BY DESCRICAO"));
        QCOMPARE(descricoes(), QStringList({"Progressão Funcional"}));
        QCOMPARE(m_tipos->recNo(), 0);
    }

    void valorVazio_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("linhas");
        // An empty value finds every row: 9 in the fresh database, or 5 under the fixed condition.
        QTest::newRow("every row") << QString() << 9;
        QTest::newRow("every row of the fixed condition") << QStringLiteral("CODTIPOPROCESSO<=5") << 5;
    }
    void valorVazio()
    {
        QFETCH(QString, where);
        QFETCH(int, linhas);
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            controle<QPushButton>(f, "btnLocalizar")->click();
            controle<QPushButton>(f, "btnOK")->click();
        });
        pesquisaTipos(driver, where);
        QCOMPARE(descricoes().size(), linhas);
    }

    void exataVazia()
    {
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            // An exact search with no value is refused with a warning, the window stays open, and
            // the statement is left untouched.
            controle<QRadioButton>(f, "RadioExata")->click();
            controle<QPushButton>(f, "btnLocalizar")->click();
            QVERIFY(f->isVisible());
        });
        driver.expectBox(kAviso, QMessageBox::Warning, QStringLiteral("Digite algum valor para pesquisa."));
        pesquisaTipos(driver);
        QCOMPARE(m_tipos->sql(), kTipos);
    }

    // A number field takes digits only, and "Tipo" is off while it is chosen.
    void campoNumerico_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("encontrados");
        QTest::newRow("digits") << "4"
                                << "4" << QStringList{"Férias"};
        // The minus sign, separators and letter are dropped as they are typed, leaving "15", which
        // finds no row.
        QTest::newRow("sign, separators and letters dropped") << "-1,.a5"
                                                              << "15" << QStringList();
    }
    void campoNumerico()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, valor);
        QFETCH(QStringList, encontrados);
        procura(
            [&](TFpesqPadrao *f) {
                // "x" is typed before switching to the number field, so the switch must be what
                // empties the box.
                digita(f, QStringLiteral("x"));
                escolheCampo(f, 1);
                QVERIFY(controle<QLineEdit>(f, "Edit2")->text().isEmpty());
                QVERIFY(!controle<QGroupBox>(f, "RadioGroup1")->isEnabled());
                // Disabled, its caption and items stay readable on the panel's grey.
                const int fundo = qGray(controle<QFrame>(f, "PanelCabecalho")->palette().color(QPalette::Window).rgb());
                for (QWidget *texto : {static_cast<QWidget *>(controle<QGroupBox>(f, "RadioGroup1")),
                                       static_cast<QWidget *>(controle<QRadioButton>(f, "RadioExata"))})
                    QVERIFY(
                        std::abs(qGray(texto->palette().color(QPalette::Disabled, QPalette::WindowText).rgb()) - fundo)
                        >= 48);
                QVERIFY(!controle<QPushButton>(f, "SpeedButton4")->isEnabled());
                QVERIFY(std::abs(qGray(controle<QPushButton>(f, "SpeedButton4")
                                           ->palette()
                                           .color(QPalette::Disabled, QPalette::ButtonText)
                                           .rgb())
                                 - fundo)
                        >= 48);
                QTest::keyClicks(controle<QLineEdit>(f, "Edit2"), teclas);
                QCOMPARE(controle<QLineEdit>(f, "Edit2")->text(), valor);
            },
            encontrados);
    }

    // A number as the first field: the window opens on it taking digits only.
    void campoNumericoPrimeiro()
    {
        // A separate record set whose first field is the integer code, so the window opens on a
        // number field.
        RecordSet tipos(m_sessao.get());
        tipos.setSql(kTipos);
        tipos.addField(QStringLiteral("CODTIPOPROCESSO"), QStringLiteral("CODTIPOPROCESSO"), FieldType::Integer)->Tag = 2;
        tipos.addField(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), FieldType::String, 30)->Tag = 3;
        tipos.open();
        ModalDriver driver;
        QString digitado;
        naJanela(driver, [&](TFpesqPadrao *f) {
            QTest::keyClicks(controle<QLineEdit>(f, "Edit2"), QStringLiteral("a4x"));
            digitado = controle<QLineEdit>(f, "Edit2")->text();
        });
        pesquisa(&tipos, kTipos, QStringLiteral("VORN_TIPOPROCESSOS"), {}, driver);
        QCOMPARE(digitado, QStringLiteral("4"));
    }

    // A value that is no number ends in "Valor inválido!"; the field list
    // starts again on its first entry and the value box keeps its text.
    void valorInvalido_data()
    {
        // setText bypasses the key filter, so these values reach the search unfiltered, as pasted
        // text would.
        QTest::addColumn<QString>("colado");
        QTest::newRow("empty") << QString();
        QTest::newRow("pasted letters") << QStringLiteral("4a");
        QTest::newRow("pasted statement") << QStringLiteral("4 OR 1=1");
    }
    void valorInvalido()
    {
        QFETCH(QString, colado);
        ModalDriver driver;
        naJanela(driver, [&](TFpesqPadrao *f) {
            escolheCampo(f, 1);
            controle<QLineEdit>(f, "Edit2")->setText(colado);
            controle<QPushButton>(f, "btnLocalizar")->click();
            // After the error the field combo is back on entry 0, while the box still holds the
            // pasted text.
            QCOMPARE(controle<QComboBox>(f, "ComboBox2")->currentIndex(), 0);
            QCOMPARE(controle<QLineEdit>(f, "Edit2")->text(), colado);
            QVERIFY(f->isVisible());
        });
        driver.expectBox(kErro, QMessageBox::Critical, QStringLiteral("Valor inválido!"));
        pesquisaTipos(driver);
    }

    void nadaEncontrado()
    {
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            // After rows were shown, a search that finds nothing.
            controle<QPushButton>(f, "btnLocalizar")->click();
            escolheCampo(f, 1);
            digita(f, QStringLiteral("99"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            // With nothing found, the window shrinks to a fixed 424 by 158 and "Mais Detalhes"
            // turns off.
            QCOMPARE(f->size(), QSize(424, 158));
            QVERIFY(bordaFixa(f));
            QVERIFY(!controle<QPushButton>(f, "btnProxima")->isEnabled());
            QVERIFY(!controle<QPushButton>(f, "SpeedButton4")->isEnabled());
            QCOMPARE(controle<QPushButton>(f, "SpeedButton4")->text(), QStringLiteral("Mais Detalhes >>>"));
            QCOMPARE(controle<QComboBox>(f, "ComboBox2")->currentIndex(), 0);
            QCOMPARE(controle<QLineEdit>(f, "Edit2")->text(), QStringLiteral("99"));
            // OK without a row is refused.
            controle<QPushButton>(f, "btnOK")->click();
            QVERIFY(f->isVisible());
            // A search with rows makes the window tall and resizable again.
            digita(f, QStringLiteral("m"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            QCOMPARE(f->height(), 350);
            QVERIFY(!bordaFixa(f));
            QVERIFY(controle<QPushButton>(f, "SpeedButton4")->isEnabled());
        });
        // The boxes are expected in the order they appear: the nothing-found box, then the warning
        // for OK without a row.
        driver.expectBox(kInformacao, QMessageBox::Information,
                         QStringLiteral("A pesquisa não encontrou ocorrências!"));
        driver.expectBox(kAviso, QMessageBox::Warning, QStringLiteral("Atenção! É necessário escolher um ítem."));
        pesquisaTipos(driver);
    }

    void okAntesDePesquisar()
    {
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            // OK before any search closes the window and leaves the record set on its original
            // statement, at the row chosen before it opened.
            controle<QPushButton>(f, "btnOK")->click();
            QVERIFY(!f->isVisible());
        });
        m_tipos->moveTo(2);
        pesquisaTipos(driver);
        QCOMPARE(m_tipos->sql(), kTipos);
        QVERIFY(m_tipos->isOpen());
        QCOMPARE(m_tipos->recNo(), 2);
    }

    void escRestauraAposVariasPesquisas()
    {
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            // Of the three searches, only "zz" finds nothing and brings up the one expected box.
            // Escape then restores the original statement and all 9 rows.
            digita(f, QStringLiteral("a"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            digita(f, QStringLiteral("zz"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            digita(f, QStringLiteral("t"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
            QVERIFY(!f->isVisible());
        });
        driver.expectBox(kInformacao, QMessageBox::Information,
                         QStringLiteral("A pesquisa não encontrou ocorrências!"));
        pesquisaTipos(driver);
        QCOMPARE(m_tipos->sql(), kTipos);
        QCOMPARE(descricoes().size(), 9);
    }

    void fecharPelaBarraMantemPesquisa()
    {
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            digita(f, QStringLiteral("f"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            // Closing through the title bar keeps the last search in force, unlike Escape.
            f->close();
        });
        pesquisaTipos(driver);
        QVERIFY(m_tipos->sql().contains(QStringLiteral("UPPER(DESCRICAO) LIKE UPPER('f%')")));
        QCOMPARE(descricoes(), QStringList({"Férias"}));
    }

    void detalhes()
    {
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            controle<QPushButton>(f, "btnLocalizar")->click();
            // With rows shown, the button toggles the window between 178 and 350 pixels high and
            // flips the arrows in its caption.
            controle<QPushButton>(f, "SpeedButton4")->click();
            QCOMPARE(f->height(), 178);
            QCOMPARE(controle<QPushButton>(f, "SpeedButton4")->text(), QStringLiteral("Mais Detalhes >>>"));
            controle<QPushButton>(f, "SpeedButton4")->click();
            QCOMPARE(f->height(), 350);
            QCOMPARE(controle<QPushButton>(f, "SpeedButton4")->text(), QStringLiteral("Mais Detalhes <<<"));
        });
        pesquisaTipos(driver);
    }

    // "Proxima" at the end asks, and asks again after No.
    void proxima()
    {
        ModalDriver driver;
        naJanela(driver, [this](TFpesqPadrao *f) {
            // tecla brings the window back in front before each F3, because the question box took
            // the activation.
            digita(f, QStringLiteral("t"));  // "Transferência de Aluno" alone
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            // The three F3 presses are answered in queue order: No, No, then Yes. After No the row
            // stays at 0, and after Yes the search starts again on row 0.
            tecla(f, controle<QTableView>(f, "DBGrid1"), Qt::Key_F3);
            QCOMPARE(m_tipos->recNo(), 0);
            tecla(f, controle<QTableView>(f, "DBGrid1"), Qt::Key_F3);
            QCOMPARE(m_tipos->recNo(), 0);
            digita(f, QStringLiteral("p"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            tecla(f, controle<QTableView>(f, "DBGrid1"), Qt::Key_F3);
            QCOMPARE(m_tipos->recNo(), 0);
            QCOMPARE(controle<QTableView>(f, "DBGrid1")->currentIndex().row(), 0);
        });
        const QString pergunta = QStringLiteral("Não há mais registros. Deseja voltar ao início?");
        // Queues a handler that clicks the button with the given caption, mnemonic included, on
        // the "Confirm" box with the question. If no such box or button is found, QVERIFY2 fails
        // and returns before the click.
        auto responde = [&driver, pergunta](const char *botao) {
            driver.then([pergunta, botao](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                QAbstractButton *escolhido = nullptr;
                if (box && box->text() == pergunta && box->windowTitle() == QLatin1String("Confirm"))
                    for (QAbstractButton *b : box->buttons())
                        if (b->text() == QLatin1String(botao))
                            escolhido = b;
                QVERIFY2(escolhido, qPrintable(describe(w)));
                escolhido->click();
            });
        };
        responde("&No");
        responde("&No");
        responde("&Yes");
        pesquisaTipos(driver);
    }

    // Typed text is searched as text: it never changes what the statement
    // does, while "%" and "_" keep the meaning LIKE gives them.
    void valoresDigitados_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("exata");
        QTest::addColumn<bool>("maiusculas");
        QTest::addColumn<QStringList>("encontrados");
        QTest::newRow("quote") << "o'b" << false << false << QStringList{"O'Brien"};
        QTest::newRow("quote, exact") << "O'Brien" << true << true << QStringList{"O'Brien"};
        QTest::newRow("condition") << "x' OR '1'='1" << false << false << QStringList();
        QTest::newRow("closing and comment") << "x') OR 1=1 --" << true << false << QStringList();
        QTest::newRow("dashes") << "a--" << false << false << QStringList{"a--b"};
        QTest::newRow("semicolon") << "a;" << false << true << QStringList{"a;b"};
        QTest::newRow("comment opener") << "x/*" << false << false << QStringList{"x/*y*/"};
        QTest::newRow("statement") << "'; DELETE FROM VORN_TIPOPROCESSOS; --" << false << false << QStringList();
        // "%" matches any run of characters, so "50%" also finds "500 cópias".
        QTest::newRow("percent") << "50%" << false << true << QStringList{"50% de desconto", "500 cópias"};
        // "_" matches any one character, so "a;b" is found along with "a_b". The exact row below
        // finds "a_b" alone.
        QTest::newRow("underscore") << "a_b" << false << true << QStringList{"a;b", "a_b"};
        QTest::newRow("backslash") << "c\\" << false << true << QStringList{"c\\d"};
        QTest::newRow("underscore, exact") << "a_b" << true << true << QStringList{"a_b"};
    }
    void valoresDigitados()
    {
        QFETCH(QString, valor);
        QFETCH(bool, exata);
        QFETCH(bool, maiusculas);
        QFETCH(QStringList, encontrados);
        // Nine original rows plus these eight make the 17 counted below, which shows that no typed
        // value deleted or added rows.
        insereTipos({"O'Brien", "a--b", "a;b", "a_b", "x/*y*/", "50% de desconto", "500 cópias", "c\\d"});
        procura(
            [&](TFpesqPadrao *f) {
                (exata ? controle<QRadioButton>(f, "RadioExata") : controle<QRadioButton>(f, "RadioAproximada"))
                    ->click();
                controle<QCheckBox>(f, "Maiuscula")->setChecked(maiusculas);
                digita(f, valor);
            },
            encontrados);
        RecordSet todos(m_sessao.get());
        todos.setSql(QStringLiteral("select count(*) from VORN_TIPOPROCESSOS"));
        todos.open();
        QCOMPARE(todos.currentValue(0).toInt(), 17);
    }

    // Case is ignored over all letters, with the same rows and order on
    // every backend, whatever the embedded database does to find them fast.
    void maiusculasDeTodasAsLetras_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("exata");
        QTest::addColumn<QStringList>("encontrados");
        QTest::newRow("dotless i") << "i" << false << QStringList{"ıris"};
        // Spellings that fold to the same letters come back in the order expected here on every
        // backend.
        QTest::newRow("long s, spellings in order") << "s" << false << QStringList{"SAla", "Sala", "ſala"};
        QTest::newRow("long s, exact") << "SALA" << true << QStringList{"SAla", "Sala", "ſala"};
        QTest::newRow("accent") << "josé" << false << QStringList{"JOSÉ MARIA", "josé"};
        QTest::newRow("accented capital") << "í" << false << QStringList{"Ísis"};
        QTest::newRow("accented first letter, either case") << "É" << false << QStringList{"Évora", "érica"};
    }
    void maiusculasDeTodasAsLetras()
    {
        QFETCH(QString, valor);
        QFETCH(bool, exata);
        QFETCH(QStringList, encontrados);
        insereTipos({"ıris", "Ísis", "ſala", "Sala", "SAla", "josé", "JOSÉ MARIA", "érica", "Évora"});
        procura(
            [&](TFpesqPadrao *f) {
                (exata ? controle<QRadioButton>(f, "RadioExata") : controle<QRadioButton>(f, "RadioAproximada"))
                    ->click();
                digita(f, valor);
            },
            encontrados);
    }

    // The embedded database's search index is built on SQLite's own
    // functions, so a row written by another program is found all the same.
    void arquivoGravadoPorOutroPrograma()
    {
        // The test opens the database file directly with Qt's SQLite driver, so it runs only on
        // the embedded backend.
        if (TestDatabase::backend() != ConnectionSettings::Backend::Sqlite)
            QSKIP("the embedded database only");
        {
            // The inner block ends the connection object and its query before removeDatabase,
            // which Qt expects when a connection is removed.
            auto outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
            outro.setDatabaseName(m_sessao->settings().file);
            QVERIFY(outro.open());
            QSqlQuery q(outro);
            QVERIFY(q.exec(QStringLiteral("INSERT INTO VORN_TIPOPROCESSOS VALUES (50, 'Abono de faltas')")));
            // The check must report "ok" after a write made by a connection without the
            // application's functions.
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));
        ModalDriver driver;
        naJanela(driver, [](TFpesqPadrao *f) {
            // "ab" finds the row written through the other connection.
            digita(f, QStringLiteral("ab"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            controle<QPushButton>(f, "btnOK")->click();
        });
        pesquisaTipos(driver);
        QCOMPARE(descricoes(), QStringList({"Abono de faltas"}));
    }

    // A date is typed in the workstation's short date format; the grid shows
    // only the searchable columns.
    void campoData()
    {
        // Only dossier 5 is given this date, so a search on it finds that row alone.
        m_sessao->execute(QStringLiteral("UPDATE VORN_PROCESSOS SET DATAPROCESSO = '2024-02-05 00:00:00' "
                                         "WHERE CODPROCESSO = 5"));
        const QString sql = QStringLiteral("select * from VORN_PROCESSOS order by CODPROCESSO");
        RecordSet processos(m_sessao.get());
        processos.setSql(sql);
        processos.addField(QStringLiteral("CODPROCESSO"), QStringLiteral("CODPROCESSO"), FieldType::Integer);
        processos.addField(QStringLiteral("DATAPROCESSO"), QStringLiteral("DATAPROCESSO"), FieldType::DateTime)->Tag = 2;
        processos.addField(QStringLiteral("ASSUNTO"), QStringLiteral("ASSUNTO"), FieldType::String, 60)->Tag = 2;
        processos.open();
        // The date is written in the system's short format, so the test runs under any locale.
        const QString data = QLocale::system().toString(QDate(2024, 2, 5), QLocale::ShortFormat);
        ModalDriver driver;
        naJanela(driver, [&](TFpesqPadrao *f) {
            QVERIFY(!controle<QGroupBox>(f, "RadioGroup1")->isEnabled());
            // A text that is no date gives "Valor inválido!" and the window stays open for the
            // next try.
            digita(f, QStringLiteral("2024-99-99"));
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            digita(f, data);
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            // Column 0 has no Tag and is hidden. The two tagged columns stay visible.
            QVERIFY(controle<QTableView>(f, "DBGrid1")->isColumnHidden(0));
            QVERIFY(!controle<QTableView>(f, "DBGrid1")->isColumnHidden(1));
            QVERIFY(!controle<QTableView>(f, "DBGrid1")->isColumnHidden(2));
            controle<QPushButton>(f, "btnOK")->click();
        });
        driver.expectBox(kErro, QMessageBox::Critical, QStringLiteral("Valor inválido!"));
        pesquisa(&processos, sql, QStringLiteral("VORN_PROCESSOS"), {}, driver);
        processos.fetchAll();
        QCOMPARE(processos.rowCount(), 1);
        QCOMPARE(processos.currentValue(0).toInt(), 5);
    }
};

// The search window is a widget, so a full QApplication is created.
QTEST_MAIN(TestPesquisa)
#include "tst_pesquisa.moc"
