// The registry windows of dossier types and of the external community,
// driven as a person would, on the embedded database and on PostgreSQL.

#include "Controles.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"
#include "TestDatabase.h"

#include "app/UPrincipal.h"
#include "data/ConnectionSettings.h"
#include "data/DbError.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "data/UnitOfWork.h"
#include "registry/RegrasRegistro.h"
#include "registry/UcadComunidade.h"
#include "registry/UcadTiposProcesso.h"
#include "widgets/DBGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The exact texts of the registry windows' Confirm boxes; responde compares a box's text with
// these character for character, so a change to the windows' wording has to be repeated here.
const QString kSalvar = QStringLiteral("Deseja SALVAR?");
const QString kExcluir = QStringLiteral("Deseja realmente EXCLUIR?");
const QString kFim = QStringLiteral("Não há mais registros. Deseja voltar ao início?");

// A simple registry's parts, found by name: the name box, the edit panel
// that holds it, the list and the panel that holds the list.
QLineEdit *campoNome(const QObject *w)
{
    return controle<QLineEdit>(w, "DBEdit1");
}

QFrame *painelDados(const QObject *w)
{
    return controle<QFrame>(w, "PainelDados");
}

// The list is reached both through its model, for row counts and headers, and as the target of key
// presses while browsing.
QTableView *lista(const QObject *w)
{
    return controle<QTableView>(w, "DBGrid1");
}

QFrame *painelLista(const QObject *w)
{
    return controle<QFrame>(w, "PainelGrid");
}

}  // namespace

// Each test function, and each data row, gets a new ProgramDataModule and ModalDriver from init,
// and cleanup drops both, so rows and open units never carry over between tests. A box that a
// window raises is answered by a handler queued on the driver before the action that raises it.
// Failures seen inside those handlers are collected in m_falhas and become a test failure only
// when verifica runs.
class TestRegistry : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;
    // Handlers are queued on it before triggering the action, because the action's call returns
    // only after the box it raised has been answered.
    std::unique_ptr<ModalDriver> m_driver;
    // Messages from inside the box handlers, where a QVERIFY could not end the test function;
    // verifica reports all of them at once, one per line.
    QStringList m_falhas;

    Session *db() { return m_fixture->db(); }
    // The nesting depth of units on the windows' connection: 0 with none open, 1 while one window
    // is inserting or editing, 2 when a second registry starts a record inside the first one's
    // change.
    int nivel() { return m_fixture->dm()->Conexao->NivelTransacao(); }
    // The SQL is built by plain substitution, so both arguments are literal SQL;
    // conta("VORN_COMEXTERNA", "1=1") counts every row. It reads through the fixture's scalar,
    // which nestedRegistryJoinsTheOuterUnit shows does not see rows that the windows' connection
    // has posted but not committed.
    int conta(const QString &table, const QString &where)
    {
        return m_fixture->scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }

    template <class W>
    QPointer<W> abre()
    {
        // The window is built on the fixture's data module, so it shares the connection whose
        // nesting depth nivel reports.
        QPointer<W> w = new W(m_fixture->dm());
        w->show();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        // Returned as a QPointer so that tests can wait for !w to see the window actually deleted
        // after it closes.
        return w;
    }

    // The next box: the standard dialog with this title and text, answered
    // with the button of this caption; check runs before the answer.
    void responde(const QString &title, const QString &text, const QString &button, std::function<void()> check = {})
    {
        // Everything is captured by value, because the handler runs later, when the box appears,
        // after this call has returned.
        m_driver->then([this, title, text, button, check](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // A widget that is not a QMessageBox is reported here and then also as having no
            // button, since the loop below runs over an empty list.
            if (!box || box->windowTitle() != title || box->text() != text)
                m_falhas << QStringLiteral("expected \"%1\" \"%2\", got %3").arg(title, text, describe(w));
            // The check runs while the box is still open, so it sees the window's state at the
            // moment of the question, before the answer changes it.
            if (check)
                check();
            // Captions are compared as they stand, mnemonic included: "&Yes" and "&No", but
            // "Cancel".
            for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>())
                if (b->text() == button) {
                    b->click();
                    return;
                }
            m_falhas << QStringLiteral("no button %1 in %2").arg(button, describe(w));
            // When no button matches, the box is rejected so that its modal loop ends and the test
            // does not hang.
            if (box)
                box->reject();
        });
    }

    void verifica()
    {
        // On failure QVERIFY2 returns only from verifica; QtTest records the failure, and the
        // calling test function carries on with its later checks.
        QVERIFY2(m_falhas.isEmpty(), qPrintable(m_falhas.join(u'\n')));
        verifyDriver(*m_driver);
    }

    // Both lists empty: no dossier or move refers to them.
    void esvaziaListas()
    {
        // Moves first, then dossiers, then the two lists: VORN_PROCESSOS holds CODTIPOPROCESSO, as
        // typeInUseIsNotDeleted shows, so the rows that refer to a list are removed before the
        // list itself.
        db()->execute(QStringLiteral("DELETE FROM VORN_TRAMITACOES"));
        db()->execute(QStringLiteral("DELETE FROM VORN_PROCESSOS"));
        db()->execute(QStringLiteral("DELETE FROM VORN_TIPOPROCESSOS"));
        db()->execute(QStringLiteral("DELETE FROM VORN_COMEXTERNA"));
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ProgramDataModule>();
        m_driver = std::make_unique<ModalDriver>();
        m_falhas.clear();
    }

    void cleanup()
    {
        m_fixture.reset();
        m_driver.reset();
    }

    void requiredFieldMessage_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        QTest::newRow("accents untouched")
            << QStringLiteral("Descrição do Tipo")
            << QStringLiteral("O campo DESCRIçãO DO TIPO deve ser preenchido obrigatoriamente!");
        QTest::newRow("field name") << QStringLiteral("CODTIPOPROCESSO")
                                    << QStringLiteral("O campo CODTIPOPROCESSO deve ser preenchido obrigatoriamente!");
    }

    void requiredFieldMessage()
    {
        QFETCH(QString, label);
        QFETCH(QString, message);
        QCOMPARE(mensagemCampoObrigatorio(label), message);
    }

    void supportParagraphFromTheSettings()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("vorn.ini"));
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("suporte/departamento"), QStringLiteral("Coordenação de Informática"));
            s.setValue(QStringLiteral("suporte/sigla"), QStringLiteral("COINF"));
            s.setValue(QStringLiteral("suporte/telefone"), QStringLiteral("(11) 5555-0100"));
            s.setValue(QStringLiteral("suporte/ramais"), QStringLiteral("201/202"));
            s.setValue(QStringLiteral("suporte/site"), QStringLiteral("www.exemplo.org"));
        }
        const QByteArray before = qgetenv("VORN_CONFIG");
        qputenv("VORN_CONFIG", ini.toUtf8());
        const Suporte suporte = Suporte::carrega();
        // The previous value is put back before the comparisons, so a failing compare does not
        // leave the variable pointing at a directory that is about to be deleted.
        qputenv("VORN_CONFIG", before);
        // Traced: the paragraph joins departamento and sigla with " - ", puts telefone after
        // "Fone: ", ramais after " Ramal " and the site after a further " - ".
        QCOMPARE(mensagemErroExcluir(suporte),
                 QStringLiteral("Não foi possível excluir!\nEm algum lugar no sistema este registro está sendo "
                                "utilizado.\nPara que seja possível apagá-lo, é necessário localizar o\nponto do "
                                "sistema que este está sendo utilizado.\n\nPara maiores informações, entre contato "
                                "com a Coordenação de Informática - COINF.\n\nFone: (11) 5555-0100 Ramal 201/202 - "
                                "www.exemplo.org"));
        QVERIFY(mensagemErroSalvar(suporte).startsWith(
            QStringLiteral("Não foi possível salvar!\nOcorreu um erro ao tentar salvar este registro.\n")));
    }

    void actionsFollowTheState_data()
    {
        using S = RecordSet::State;
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<RecordSet::State>("estado");
        QTest::addColumn<bool>("vazio");
        // One character per action, in this order; a letter means enabled and '-' disabled. While
        // inserting, "N-XSC" keeps Novo on (a second Novo is ignored, as
        // newRecordIsSavedInCapitals checks) and turns Editar off.
        QTest::addColumn<QString>("disponiveis");  // novo editar excluir salvar cancelar
        QTest::newRow("closed") << false << S::Inactive << true << "-----";
        QTest::newRow("browsing") << true << S::Browse << false << "NEX--";
        QTest::newRow("browsing empty") << true << S::Browse << true << "NE---";
        QTest::newRow("inserting") << true << S::Insert << false << "N-XSC";
        QTest::newRow("editing") << true << S::Edit << false << "N-XSC";
    }

    void actionsFollowTheState()
    {
        QFETCH(bool, aberto);
        QFETCH(RecordSet::State, estado);
        QFETCH(bool, vazio);
        QFETCH(QString, disponiveis);
        // The second argument is the permission to write: with false, novo, editar, excluir and
        // salvar are all off in every row, while cancelar is not checked in that case.
        const AcoesDisponiveis a = acoesDisponiveis(aberto, true, estado, vazio);
        QString got;
        got += a.novo ? u'N' : u'-';
        got += a.editar ? u'E' : u'-';
        got += a.excluir ? u'X' : u'-';
        got += a.salvar ? u'S' : u'-';
        got += a.cancelar ? u'C' : u'-';
        QCOMPARE(got, disponiveis);
        const AcoesDisponiveis readOnly = acoesDisponiveis(aberto, false, estado, vazio);
        QVERIFY(!readOnly.novo && !readOnly.editar && !readOnly.excluir && !readOnly.salvar);
    }

    void windowLayout()
    {
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Cadastro de Tipos de Processo"));
        QCOMPARE(w->width(), 491);
        // The window's height includes its menu bar, so the bar's height is taken off before
        // comparing with the client area.
        QCOMPARE(w->height() - controle<QMenuBar>(w, "MainMenu")->height(), 285);
        QVERIFY(noMeioDaTela(w));
        QStringList menus;
        for (QAction *a : controle<QMenuBar>(w, "MainMenu")->actions())
            menus << a->text();
        // The first top-level entry has an empty caption and is disabled, as the next check
        // requires.
        QCOMPARE(menus, (QStringList{QString(), "   Ação   ", "   Ajuda   "}));
        QVERIFY(!controle<QMenuBar>(w, "MainMenu")->actions().first()->isEnabled());
        // The Ação menu holds 12 actions, more than the ten checked below by name.
        QCOMPARE(controle<QMenu>(w, "menuAcao")->actions().size(), 12);

        struct Expected
        {
            const char *name, *caption, *hint;
            QList<QKeySequence> keys;
        };
        const Expected actions[] = {
            {"actNovo", "&Novo", "Novo", {QKeySequence("Ctrl+O")}},
            {"actEditar", "&Editar", "Editar", {}},
            {"actExcluir", "Excluir", "Excluir", {}},
            {"actSalvar", "&Salvar", "Salvar", {QKeySequence("Ctrl+B")}},
            {"actCancelar", "&Cancelar", "Cancelar", {}},
            {"actLocalizar", "Localizar...", "Localizar", {QKeySequence("Ctrl+F"), QKeySequence("Ctrl+F3")}},
            {"actLocalizarProxima", "Próximo >", "Localizar Próxima", {QKeySequence("F3")}},
            {"actImprimir", "Imprimir...", "Imprimir", {QKeySequence("Ctrl+P")}},
            {"actAjuda", "Tópicos da Ajuda", "Ajuda", {QKeySequence("F1")}},
            {"actFechar", "Fechar", "Fechar", {}},
        };
        // Each action's caption, tooltip and full shortcut list must match exactly; Localizar
        // carries two shortcuts, and an empty list means the action has none.
        for (const Expected &e : actions) {
            QAction *a = acao(w, e.name);
            QCOMPARE(a->text(), QString::fromUtf8(e.caption));
            QCOMPARE(a->toolTip(), QString::fromUtf8(e.hint));
            QCOMPARE(a->shortcuts(), e.keys);
        }
        const QList<QToolButton *> buttons = controle<QFrame>(w, "PainelDock")->findChildren<QToolButton *>();
        // Eight buttons in the dock, against the ten actions listed above.
        QCOMPARE(buttons.size(), 8);
        for (QToolButton *b : buttons) {
            QCOMPARE(b->size(), QSize(55, 58));
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
            // Its caption shows whole: the style cuts a caption wider than the
            // button inside its frame ("Próximo >" is, in the usual fonts at 8 points).
            const int moldura = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) <= b->width() - 2 * moldura,
                     qPrintable(b->text()));
        }
        QCOMPARE(controle<QFrame>(w, "PainelDock")->height(), 62);

        // Browsing the list, in description order; the edit panel unusable.
        QVERIFY(w->query()->isOpen());
        // Compared as an exact string, including the double space before "by".
        QCOMPARE(w->sqlOrig(), QStringLiteral("select * from vorn_tipoprocessos order  by descricao"));
        // The list holds every row of the table, with no filter.
        QCOMPARE(lista(w)->model()->rowCount(), conta("VORN_TIPOPROCESSOS", "1=1"));
        QCOMPARE(lista(w)->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição do Tipo"));
        QVERIFY(lista(w)->isColumnHidden(1));
        QCOMPARE(lista(w)->columnWidth(0), 473);
        // The name box shows capitals, as it turns what is typed into them.
        QCOMPARE(campoNome(w)->text(), QStringLiteral("APOSENTADORIA"));
        QVERIFY(!painelDados(w)->isEnabled());
        QVERIFY(painelLista(w)->isEnabled());
        QVERIFY(acao(w, "actEditar")->isEnabled());
        QVERIFY(!acao(w, "actSalvar")->isEnabled());
        QVERIFY(acao(w, "actLocalizarProxima")->isEnabled());
        // Printing stays off, since no window has marked its print action (see
        // helpAboutAndPrintHook).
        QVERIFY(!acao(w, "actImprimir")->isEnabled());
        QCOMPARE(w->textoStatus(), QString());
        QCOMPARE(controle<QStatusBar>(w, "StatusBar")->findChildren<QLabel *>().size(), 2);
        w->close();
        // Closing deletes the window, but the deletion can come a little later, so the QPointer is
        // polled until it is null.
        QTRY_VERIFY(!w);
    }

    void helpAboutAndPrintHook()
    {
        QPointer<TFcadComunidade> w = abre<TFcadComunidade>();
        acao(w, "actAjuda")->trigger();  // no topics: nothing opens
        // Queued before the trigger: the About window is found by its class name and closed with
        // Escape.
        m_driver->thenWindow("TFSobre", [](QWidget *sobre) { QTest::keyClick(sobre, Qt::Key_Escape); });
        acao(w, "actSobre")->trigger();
        verifica();
        // A window that prints marks its action; it is offered from the next opening of a list with rows.
        QAction *imprimir = acao(w, "actImprimir");
        QVERIFY(!imprimir->isEnabled());
        // The mark is only a property on the action. Novo followed by Cancelar is enough to make
        // the window open its list again, and only then is the mark honoured.
        imprimir->setProperty("Tag", 1);
        acao(w, "actNovo")->trigger();
        acao(w, "actCancelar")->trigger();
        QVERIFY(imprimir->isEnabled());
    }

    void newRecordIsSavedInCapitals_data()
    {
        QTest::addColumn<bool>("comunidade");
        QTest::newRow("dossier types") << false;
        QTest::newRow("external community") << true;
    }

    void newRecordIsSavedInCapitals()
    {
        QFETCH(bool, comunidade);
        QPointer<TFcadSimples> w = comunidade ? QPointer<TFcadSimples>(abre<TFcadComunidade>())
                                              : QPointer<TFcadSimples>(abre<TFcadTiposProcesso>());
        const QString table = comunidade ? "VORN_COMEXTERNA" : "VORN_TIPOPROCESSOS";
        const QString key = comunidade ? "CODCOMEXTERNA" : "CODTIPOPROCESSO";
        const QString name = comunidade ? "NOME" : "DESCRICAO";
        // The largest code is read before Novo; the saved row must get the next one, so a table
        // whose largest code is 7 saves the new row with 8.
        const int maior = m_fixture->scalar(QStringLiteral("select max(%1) from %2").arg(key, table)).toInt();

        acao(w, "actNovo")->trigger();
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
        QCOMPARE(w->textoStatus(), QStringLiteral("Cadastrando NOVO..."));
        QVERIFY(painelDados(w)->isEnabled());
        QVERIFY(!painelLista(w)->isEnabled());
        QCOMPARE(QApplication::focusWidget(), campoNome(w));
        // While inserting, the key field holds "0"; the real code is assigned only when the row is
        // saved.
        QCOMPARE(w->query()->fieldByName(key)->asString(), QStringLiteral("0"));
        // Novo opens one unit on the connection, which stays open until the record is saved or
        // cancelled.
        QCOMPARE(nivel(), 1);
        QVERIFY(!w->salvo());

        typeText(campoNome(w), QStringLiteral("ação nova"));
        // Typing in lower case with accents gives capitals with accents kept: "ação nova" is shown
        // as "AÇÃO NOVA".
        QCOMPARE(campoNome(w)->text(), QStringLiteral("AÇÃO NOVA"));
        // Another Novo while inserting changes nothing.
        const int rows = w->query()->rowCount();
        acao(w, "actNovo")->trigger();
        QCOMPARE(w->query()->rowCount(), rows);
        QCOMPARE(nivel(), 1);
        QCOMPARE(campoNome(w)->text(), QStringLiteral("AÇÃO NOVA"));

        // Ctrl+B is Salvar's shortcut, sent to the window as a person would press it.
        QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QVERIFY(w->salvo());
        QCOMPARE(nivel(), 0);
        QCOMPARE(w->textoStatus(), QString());
        QVERIFY(!painelDados(w)->isEnabled());
        QVERIFY(painelLista(w)->isEnabled());
        const QString where = QStringLiteral("%1 = 'AÇÃO NOVA'").arg(name);
        QCOMPARE(conta(table, where), 1);
        QCOMPARE(m_fixture->scalar(QStringLiteral("select %1 from %2 where %3").arg(key, table, where)).toInt(),
                 maior + 1);
        // The list was read again, in name order.
        QVERIFY(w->query()->locate(name, QStringLiteral("AÇÃO NOVA")));
        // The key is read back as a float, so the expected code is compared as a double.
        QCOMPARE(w->query()->fieldByName(key)->asFloat(), double(maior + 1));
        verifica();
    }

    // A new row's code is read back only for a window that takes it: opened
    // from the main menu, the registry saves without that read.
    void newCodeIsReadOnlyForAListener_data()
    {
        QTest::addColumn<bool>("ouvinte");
        QTest::newRow("opened from the main menu") << false;
        QTest::newRow("opened to register a code") << true;
    }

    void newCodeIsReadOnlyForAListener()
    {
        QFETCH(bool, ouvinte);
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        // Every read of the generated code resets qryCodigoGerado, so an empty spy means the code
        // was never read back.
        QSignalSpy leituras(controle<RecordSet>(w, "qryCodigoGerado"), &RecordSet::wasReset);
        QList<qint64> codigos;
        if (ouvinte)
            connect(w, &TFcadSimples::codigoIncluido, this, [&codigos](qint64 codigo) { codigos << codigo; });
        acao(w, "actNovo")->trigger();
        typeText(campoNome(w), QStringLiteral("tipo novo"));
        acao(w, "actSalvar")->trigger();
        verifica();
        const qint64 gravado = m_fixture
                                   ->scalar(QStringLiteral(
                                       "select CODTIPOPROCESSO from VORN_TIPOPROCESSOS where DESCRICAO = 'TIPO NOVO'"))
                                   .toLongLong();
        QVERIFY(gravado != 0);
        // The read happens exactly when a listener is connected: none without one, and the
        // listener gets the single saved code.
        QCOMPARE(leituras.isEmpty(), !ouvinte);
        QCOMPARE(codigos, ouvinte ? QList<qint64>{gravado} : QList<qint64>{});
    }

    void requiredFieldEmptyKeepsTheRecord_data()
    {
        QTest::addColumn<bool>("comunidade");
        QTest::addColumn<QString>("message");
        QTest::newRow("dossier types") << false
                                       << QStringLiteral(
                                              "O campo DESCRIçãO DO TIPO deve ser preenchido obrigatoriamente!");
        QTest::newRow("external community")
            << true << QStringLiteral("O campo COMUNIDADE EXTERNA deve ser preenchido obrigatoriamente!");
    }

    void requiredFieldEmptyKeepsTheRecord()
    {
        QFETCH(bool, comunidade);
        QFETCH(QString, message);
        QPointer<TFcadSimples> w = comunidade ? QPointer<TFcadSimples>(abre<TFcadComunidade>())
                                              : QPointer<TFcadSimples>(abre<TFcadTiposProcesso>());
        const QString table = comunidade ? "VORN_COMEXTERNA" : "VORN_TIPOPROCESSOS";
        const int antes = conta(table, "1=1");
        acao(w, "actNovo")->trigger();
        // Novo, then Salvar with nothing typed: the required-field warning is answered with OK,
        // and the record stays in Insert with its unit open.
        responde("Warning", message, "OK");
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
        QCOMPARE(nivel(), 1);
        QVERIFY(!w->salvo());
        QVERIFY(painelDados(w)->isEnabled());

        // Yes at closing tries to save, is refused again, and the window stays.
        responde("Confirm", kSalvar, "&Yes");
        responde("Warning", message, "OK");
        acao(w, "actFechar")->trigger();
        verifica();
        QVERIFY(w && w->isVisible());

        // Something is typed before Cancelar; cancelling still rolls the unit back, and the table
        // keeps its earlier row count.
        typeText(campoNome(w), QStringLiteral("x"));
        acao(w, "actCancelar")->trigger();
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QCOMPARE(nivel(), 0);
        QVERIFY(w->salvo());
        QVERIFY(!painelDados(w)->isEnabled());
        QCOMPARE(conta(table, "1=1"), antes);
    }

    // Editing on an empty list starts a record without its key: its save
    // stops at the key's required-field warning, and "Cancelar" leaves it.
    void editOnAnEmptyListStopsAtTheKey()
    {
        esvaziaListas();
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        // With both lists emptied, Excluir and Próximo are off from the start.
        QVERIFY(w->query()->isEmpty());
        QVERIFY(!acao(w, "actExcluir")->isEnabled());
        QVERIFY(!acao(w, "actLocalizarProxima")->isEnabled());
        acao(w, "actEditar")->trigger();
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
        QCOMPARE(w->textoStatus(), QStringLiteral("Cadastrando NOVO..."));
        typeText(campoNome(w), QStringLiteral("primeiro"));
        // The warning names the key field, not the description, since here the typed description
        // is not the field that is missing.
        responde("Warning", QStringLiteral("O campo CODTIPOPROCESSO deve ser preenchido obrigatoriamente!"), "OK");
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
        acao(w, "actCancelar")->trigger();
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QCOMPARE(nivel(), 0);
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'PRIMEIRO'"), 0);
    }

    void editChangesTheRowRead()
    {
        QPointer<TFcadComunidade> w = abre<TFcadComunidade>();
        // The code is read before editing, so that the same row can be found by its key after its
        // name changes.
        const double codigo = w->QueryCODCOMEXTERNA->asFloat();
        acao(w, "actEditar")->trigger();
        QCOMPARE(w->query()->state(), RecordSet::State::Edit);
        QCOMPARE(w->textoStatus(), QStringLiteral("EDITANDO..."));
        // Selecting all first makes the typed text replace the old name instead of being added to
        // it.
        campoNome(w)->selectAll();
        typeText(campoNome(w), QStringLiteral("outro nome"));
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(m_fixture
                     ->scalar(QStringLiteral("select NOME from VORN_COMEXTERNA where CODCOMEXTERNA = :C"),
                              {{"C", codigo}})
                     .toString(),
                 QStringLiteral("OUTRO NOME"));
    }

    void failedSaveIsCancelledBeforeTheBox()
    {
        // A unique index on DESCRICAO, together with the stored 'Férias' turned into 'FÉRIAS',
        // makes the typed "férias", shown as "FÉRIAS", collide when it is saved.
        db()->execute(QStringLiteral("CREATE UNIQUE INDEX VORN_TESTE_UNICO ON VORN_TIPOPROCESSOS (DESCRICAO)"));
        db()->execute(QStringLiteral("UPDATE VORN_TIPOPROCESSOS SET DESCRICAO = 'FÉRIAS' WHERE DESCRICAO = 'Férias'"));
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        const int linhas = w->query()->rowCount();
        acao(w, "actNovo")->trigger();
        typeText(campoNome(w), QStringLiteral("férias"));
        // The handler checks the window's state at the moment the error box appears: by then the
        // change must already be cancelled, the unit closed and the list read again with its old
        // row count.
        m_driver->then([this, w, linhas](QWidget *box) {
            // Cancelled, the unit rolled back and the list read again before the box shows.
            if (w->query()->state() != RecordSet::State::Browse || nivel() != 0 || !w->query()->isOpen()
                || w->query()->rowCount() != linhas || !w->salvo())
                m_falhas << QStringLiteral("the save error came before the change was cancelled");
            auto *b = qobject_cast<QMessageBox *>(box);
            if (!b || b->windowTitle() != "Error" || !b->text().startsWith("Não foi possível salvar!\n"))
                m_falhas << QStringLiteral("expected the save error, got %1").arg(describe(box));
            if (b)
                b->button(QMessageBox::Ok) ? b->button(QMessageBox::Ok)->click() : b->buttons().first()->click();
        });
        acao(w, "actSalvar")->trigger();
        verifica();
        // After the failed save, the name box shows the current row again, in capitals.
        QCOMPARE(campoNome(w)->text(), w->QueryDESCRICAO->asString().toUpper());
        QVERIFY(!painelDados(w)->isEnabled());
        QVERIFY(painelLista(w)->isEnabled());
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'FÉRIAS'"), 1);
        // The session goes on.
        acao(w, "actNovo")->trigger();
        typeText(campoNome(w), QStringLiteral("depois do erro"));
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'DEPOIS DO ERRO'"), 1);
    }

    // On the embedded database, a record being typed locks nothing: another
    // workstation saves meanwhile at once. While another workstation holds
    // the write lock past the wait, the save says so in the program's words
    // and keeps the record as typed, to be saved once the lock is gone.
    void embeddedWriteLockHeldElsewhere()
    {
        // Skipped on PostgreSQL; only the embedded database has this write lock.
        if (TestDatabase::backend() != ConnectionSettings::Backend::Sqlite)
            QSKIP("the embedded database's write lock");
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        acao(w, "actEditar")->trigger();
        // The text is added after the existing name, giving "APOSENTADORIA REVISTO".
        typeText(campoNome(w), QStringLiteral(" revisto"));
        auto outra = TestDatabase::session(ConnectionSettings::load(), false);
        // The second session opens a unit and writes a row, and so holds the write lock until
        // endUnitCommit.
        outra->beginUnit();
        outra->execute(QStringLiteral("INSERT INTO VORN_TIPOPROCESSOS (DESCRICAO) VALUES ('DE OUTRA ESTACAO')"));

        const QString ocupado = QStringLiteral("Outra estação de trabalho está gravando no banco de dados. "
                                               "Tente novamente em alguns instantes.");
        m_driver->expectBox(QStringLiteral("Warning"), QMessageBox::Warning, ocupado);
        acao(w, "actSalvar")->trigger();
        verifica();
        // The refused save keeps the record in Edit, as typed, with its unit still open (depth 1),
        // so it can be saved again unchanged.
        QCOMPARE(w->query()->state(), RecordSet::State::Edit);
        QCOMPARE(campoNome(w)->text(), QStringLiteral("APOSENTADORIA REVISTO"));
        QCOMPARE(nivel(), 1);

        outra->endUnitCommit();
        // Once the other unit has committed, the same Salvar goes through; the count of 2 covers
        // the other session's row as well as the edited one.
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO IN ('APOSENTADORIA REVISTO', 'DE OUTRA ESTACAO')"), 2);

        // A delete meets the lock the same way: said so, the row kept.
        outra->beginUnit();
        outra->execute(QStringLiteral("INSERT INTO VORN_TIPOPROCESSOS (DESCRICAO) VALUES ('MAIS UMA')"));
        QVERIFY(w->query()->locate(QStringLiteral("DESCRICAO"), QStringLiteral("DE OUTRA ESTACAO")));
        responde("Confirm", kExcluir, "&Yes");
        m_driver->expectBox(QStringLiteral("Warning"), QMessageBox::Warning, ocupado);
        acao(w, "actExcluir")->trigger();
        verifica();
        QCOMPARE(w->QueryDESCRICAO->asString(), QStringLiteral("DE OUTRA ESTACAO"));
        // Unlike a refused save, a refused delete leaves no unit open.
        QCOMPARE(nivel(), 0);
        // Rolling back removes 'MAIS UMA'; the row whose delete was refused is still there.
        outra->endUnitRollback();
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'DE OUTRA ESTACAO'"), 1);
    }

    void typeInUseIsNotDeleted()
    {
        // The smallest type code used by any dossier; the > 0 check makes sure the seed data has
        // such a dossier.
        const double usado = m_fixture->scalar(QStringLiteral("select min(CODTIPOPROCESSO) from VORN_PROCESSOS"))
                                 .toDouble();
        QVERIFY(usado > 0);
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        QVERIFY(w->query()->locate("CODTIPOPROCESSO", usado));
        const int linhas = w->query()->rowCount();
        responde("Confirm", kExcluir, "&Yes");
        // The delete error must carry the support paragraph read from the settings, and by the
        // time it shows, the unit must already be closed.
        m_driver->then([this](QWidget *box) {
            auto *b = qobject_cast<QMessageBox *>(box);
            if (!b || b->windowTitle() != "Error" || !b->text().startsWith("Não foi possível excluir!\n")
                || !b->text().contains(paragrafoSuporte(Suporte::carrega())))
                m_falhas << QStringLiteral("expected the delete error, got %1").arg(describe(box));
            if (nivel() != 0)
                m_falhas << QStringLiteral("unit still open at the delete error");
            if (b)
                b->buttons().first()->click();
        });
        acao(w, "actExcluir")->trigger();
        verifica();
        // QString::arg on the double gives "3" for 3.0, so the where clause compares with a plain
        // number.
        QCOMPARE(conta("VORN_TIPOPROCESSOS", QStringLiteral("CODTIPOPROCESSO = %1").arg(usado)), 1);
        QCOMPARE(w->query()->rowCount(), linhas);
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QCOMPARE(nivel(), 0);

        // No at the question deletes nothing.
        responde("Confirm", kExcluir, "&No");
        acao(w, "actExcluir")->trigger();
        verifica();
        QCOMPARE(w->query()->rowCount(), linhas);
    }

    void deletingTheOnlyRowEmptiesTheList()
    {
        esvaziaListas();
        // The single row is written straight to the table, with code 5, before the window opens,
        // so the window starts with exactly one row.
        db()->execute(QStringLiteral("INSERT INTO VORN_COMEXTERNA (CODCOMEXTERNA, NOME) VALUES (5, 'SOZINHO')"));
        QPointer<TFcadComunidade> w = abre<TFcadComunidade>();
        QCOMPARE(w->query()->rowCount(), 1);
        QVERIFY(acao(w, "actLocalizarProxima")->isEnabled());
        responde("Confirm", kExcluir, "&Yes");
        acao(w, "actExcluir")->trigger();
        verifica();
        // After the only row is deleted, the list stays open, only empty; Excluir and Próximo turn
        // off, and the name box goes blank.
        QVERIFY(w->query()->isOpen());
        QVERIFY(w->query()->isEmpty());
        QCOMPARE(conta("VORN_COMEXTERNA", "1=1"), 0);
        QVERIFY(!acao(w, "actExcluir")->isEnabled());
        QVERIFY(!acao(w, "actLocalizarProxima")->isEnabled());
        QCOMPARE(campoNome(w)->text(), QString());
        QCOMPARE(nivel(), 0);
    }

    void nextAtTheEndAsksEachTime()
    {
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        // Rows are numbered from 0, so ultima is the row count minus one.
        w->query()->last();
        const int ultima = w->query()->recNo();
        responde("Confirm", kFim, "&No");
        // F3 at the last row asks the question; No leaves the position unchanged.
        QTest::keyClick(w, Qt::Key_F3);
        verifica();
        QCOMPARE(w->query()->recNo(), ultima);
        responde("Confirm", kFim, "&Yes");
        acao(w, "actLocalizarProxima")->trigger();
        verifica();
        // Yes wraps to row 0, the first row in description order.
        QCOMPARE(w->query()->recNo(), 0);
        QCOMPARE(w->QueryDESCRICAO->asString(), QStringLiteral("Aposentadoria"));
        // The next step, from the first row, moves to row 1 without asking.
        acao(w, "actLocalizarProxima")->trigger();
        QCOMPARE(w->query()->recNo(), 1);
        verifica();
    }

    void closeQuestion_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<int>("gravados");
        // Cancel keeps the window, with the record still being inserted; No closes it after
        // rolling back; Yes saves and then closes.
        QTest::newRow("Cancel") << "Cancel" << false << 0;
        QTest::newRow("No") << "&No" << true << 0;
        QTest::newRow("Yes") << "&Yes" << true << 1;
    }

    void closeQuestion()
    {
        QFETCH(QString, resposta);
        QFETCH(bool, fecha);
        QFETCH(int, gravados);
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        acao(w, "actNovo")->trigger();
        typeText(campoNome(w), QStringLiteral("ao fechar"));
        responde("Confirm", kSalvar, resposta);
        acao(w, "actFechar")->trigger();
        verifica();
        QCOMPARE(bool(w && w->isVisible()), !fecha);
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'AO FECHAR'"), gravados);
        if (fecha) {
            QCOMPARE(nivel(), 0);
            // The depth being 0 is not enough on its own; the connection must also have no
            // transaction open.
            QVERIFY(!m_fixture->dm()->Conexao->inTransaction());
            QTRY_VERIFY(!w);
        } else {
            QCOMPARE(w->query()->state(), RecordSet::State::Insert);
            QCOMPARE(campoNome(w)->text(), QStringLiteral("AO FECHAR"));
            QCOMPARE(nivel(), 1);
        }
    }

    void escapeClosesThroughTheQuestion()
    {
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        acao(w, "actEditar")->trigger();
        typeText(campoNome(w), QStringLiteral(" mais"));
        responde("Confirm", kSalvar, "Cancel");
        // Escape while editing goes through the same question as Fechar; Cancel keeps the window
        // and the typed text.
        QTest::keyClick(campoNome(w), Qt::Key_Escape);
        verifica();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->query()->state(), RecordSet::State::Edit);
        QCOMPARE(campoNome(w)->text(), QStringLiteral("APOSENTADORIA MAIS"));
        // After the box, the window is made active again and the name box focused, so the second
        // Escape reaches it as a typed key would.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        campoNome(w)->setFocus();
        responde("Confirm", kSalvar, "&No");
        QTest::keyClick(campoNome(w), Qt::Key_Escape);
        verifica();
        QTRY_VERIFY(!w);
        QCOMPARE(nivel(), 0);

        // Browsing, Esc closes without a question.
        QPointer<TFcadComunidade> c = abre<TFcadComunidade>();
        QTest::keyClick(lista(c), Qt::Key_Escape);
        QTRY_VERIFY(!c);
        verifica();
    }

    void enterMovesToTheNextControl()
    {
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        acao(w, "actNovo")->trigger();
        // A second edit box is added to the data panel only to give Return somewhere to move focus
        // to.
        QLineEdit segundo(painelDados(w));
        segundo.setObjectName("segundo");
        segundo.show();
        campoNome(w)->setFocus();
        QTest::keyClick(campoNome(w), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), &segundo);
        // EnterAvanca is true for an edit box and false for the list.
        QVERIFY(TMaster::EnterAvanca(&segundo));
        QVERIFY(!TMaster::EnterAvanca(lista(w)));
        acao(w, "actCancelar")->trigger();
    }

    void nestedRegistryJoinsTheOuterUnit_data()
    {
        QTest::addColumn<bool>("outerSaves");
        QTest::newRow("outer saves") << true;
        QTest::newRow("outer cancels") << false;
    }

    void nestedRegistryJoinsTheOuterUnit()
    {
        QFETCH(bool, outerSaves);
        QPointer<TFcadComunidade> outer = abre<TFcadComunidade>();
        // The outer window's Novo opens depth 1; the inner window's Novo nests inside it at depth
        // 2.
        acao(outer, "actNovo")->trigger();
        typeText(campoNome(outer), QStringLiteral("de fora"));
        QCOMPARE(nivel(), 1);

        QPointer<TFcadTiposProcesso> inner = abre<TFcadTiposProcesso>();
        acao(inner, "actNovo")->trigger();
        QCOMPARE(nivel(), 2);
        typeText(campoNome(inner), QStringLiteral("de dentro"));
        // The inner save only posts inside the outer unit and returns to depth 1: this session
        // finds the row, while conta sees none.
        acao(inner, "actSalvar")->trigger();
        verifica();
        QCOMPARE(nivel(), 1);
        QVERIFY(inner->salvo());
        // Seen by this session at once, not by another one.
        QVERIFY(inner->query()->locate("DESCRICAO", QStringLiteral("DE DENTRO")));
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'DE DENTRO'"), 0);
        // Closing the inner window leaves the outer unit and its transaction open.
        acao(inner, "actFechar")->trigger();
        QTRY_VERIFY(!inner);
        QCOMPARE(nivel(), 1);
        QVERIFY(m_fixture->dm()->Conexao->inTransaction());

        outer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(outer));
        // Both rows follow the outer answer: Salvar commits the inner window's row with the outer
        // one, and Cancelar rolls both back, the inner row included, although the inner window had
        // saved it.
        acao(outer, outerSaves ? "actSalvar" : "actCancelar")->trigger();
        verifica();
        QCOMPARE(nivel(), 0);
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'DE DENTRO'"), outerSaves ? 1 : 0);
        QCOMPARE(conta("VORN_COMEXTERNA", "NOME = 'DE FORA'"), outerSaves ? 1 : 0);
    }

    void failingCommit_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("outermost") << false;
        QTest::newRow("nested") << true;
    }

    void failingCommit()
    {
        QFETCH(bool, nested);
        // A row that the database refuses only when the transaction commits.
        db()->execute(QStringLiteral("CREATE TABLE vorn_teste_pai (K INTEGER PRIMARY KEY)"));
        // With the reference deferred, a child row without a parent is accepted when inserted and
        // refused only at commit.
        db()->execute(QStringLiteral("CREATE TABLE vorn_teste_filho (PAI INTEGER REFERENCES vorn_teste_pai (K) "
                                     "DEFERRABLE INITIALLY DEFERRED)"));
        // Begun only in the nested row; in the outermost row the registry's own unit is the
        // outermost one.
        UnitOfWork dossier(m_fixture->dm()->Conexao);  // the window that opened the registry, in the middle of a change
        if (nested)
            dossier.begin();
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        acao(w, "actNovo")->trigger();
        typeText(campoNome(w), QStringLiteral("nunca gravado"));
        // Written on the windows' connection after Novo, so it belongs to the same transaction as
        // the record being typed.
        m_fixture->dm()->Conexao->execute(QStringLiteral("INSERT INTO vorn_teste_filho (PAI) VALUES (999)"));
        // Only the outermost save commits, and so only that one meets the refusal and shows the
        // error box.
        if (!nested) {
            m_driver->then([this](QWidget *box) {
                auto *b = qobject_cast<QMessageBox *>(box);
                if (!b || !b->text().startsWith("Não foi possível salvar!"))
                    m_falhas << QStringLiteral("expected the save error, got %1").arg(describe(box));
                if (b)
                    b->buttons().first()->click();
            });
        }
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        if (nested) {
            // Posted inside the outer unit: only the outer commit can fail.
            QCOMPARE(nivel(), 1);
            QVERIFY(w->query()->locate("DESCRICAO", QStringLiteral("NUNCA GRAVADO")));
            // The commit of the outer unit throws, and the transaction ends rolled back: the depth
            // is 0 afterwards in both rows.
            QVERIFY_THROWS_EXCEPTION(DbError, dossier.commit());
        } else {
            QVERIFY(!w->query()->locate("DESCRICAO", QStringLiteral("NUNCA GRAVADO")));
        }
        QCOMPARE(nivel(), 0);
        QVERIFY(!m_fixture->dm()->Conexao->inTransaction());
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'NUNCA GRAVADO'"), 0);
        // Neither the typed record nor the child row survives the failed commit.
        QCOMPARE(conta("vorn_teste_filho", "1=1"), 0);
    }

    void windowGoneWithItsUnitOpen_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("outermost") << false;
        QTest::newRow("nested") << true;
    }

    void windowGoneWithItsUnitOpen()
    {
        QFETCH(bool, nested);
        UnitOfWork dossier(m_fixture->dm()->Conexao);
        if (nested) {
            dossier.begin();
            // A row of the outer unit, with code 0, that must survive the nested window's
            // deletion.
            m_fixture->dm()->Conexao->execute(
                QStringLiteral("INSERT INTO VORN_COMEXTERNA (CODCOMEXTERNA, NOME) VALUES (0, 'DO DOSSIÊ')"));
        }
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        acao(w, "actNovo")->trigger();
        QCOMPARE(nivel(), nested ? 2 : 1);
        // Deleting the window while it is inserting gives back exactly its own level: the depth
        // goes from 2 to 1, or from 1 to 0.
        delete w.data();
        QCOMPARE(nivel(), nested ? 1 : 0);
        QCOMPARE(m_fixture->dm()->Conexao->inTransaction(), nested);
        dossier.commit();
        // In the nested row the outer unit's own row still commits; in the outermost row nothing
        // was inserted, so the count is 0.
        QCOMPARE(conta("VORN_COMEXTERNA", "NOME = 'DO DOSSIÊ'"), nested ? 1 : 0);
    }

    // A search asked for while a record is being typed asks first whether
    // to save it: Yes saves and searches, No drops it and searches, Cancel
    // stays with the record as typed.
    void findWhileEditingAsksFirst_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("pesquisa");
        QTest::addColumn<int>("gravados");
        QTest::newRow("Yes") << "&Yes" << true << 1;
        QTest::newRow("No") << "&No" << true << 0;
        QTest::newRow("Cancel") << "Cancel" << false << 0;
    }

    void findWhileEditingAsksFirst()
    {
        QFETCH(QString, resposta);
        QFETCH(bool, pesquisa);
        QFETCH(int, gravados);
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        acao(w, "actNovo")->trigger();
        typeText(campoNome(w), QStringLiteral("pendente"));
        responde("Confirm", kSalvar, resposta);
        // By the time the search window shows, the pending record is settled.
        bool settledFirst = false;
        // The search window is expected only after Yes or No; after Cancel no window handler is
        // queued.
        if (pesquisa)
            m_driver->thenWindow("TFpesqPadrao", [&](QWidget *janela) {
                // Captured by reference and set when the search window appears, so it records the
                // state at that moment: the pending record settled and the unit closed.
                settledFirst = w->query()->state() == RecordSet::State::Browse && nivel() == 0;
                QTest::keyClick(janela, Qt::Key_Escape);
            });
        // Ctrl+F goes to the name box, as a person typing there would send it.
        QTest::keyClick(campoNome(w), Qt::Key_F, Qt::ControlModifier);
        verifica();
        QCOMPARE(settledFirst, pesquisa);
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'PENDENTE'"), gravados);
        if (pesquisa) {
            QCOMPARE(w->query()->state(), RecordSet::State::Browse);
            QCOMPARE(nivel(), 0);
            QVERIFY(w->salvo());
            QVERIFY(!painelDados(w)->isEnabled());
        } else {
            QCOMPARE(w->query()->state(), RecordSet::State::Insert);
            QCOMPARE(campoNome(w)->text(), QStringLiteral("PENDENTE"));
            QCOMPARE(nivel(), 1);
        }
    }

    void searchOpensInTheMiddleOfTheScreen()
    {
        // Wherever the user has moved the registry window.
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        // The registry window is moved to the corner, so a search window that followed it would
        // not be in the middle of the screen.
        w->move(0, 0);
        bool noMeio = false;
        m_driver->thenWindow("TFpesqPadrao", [&](QWidget *pesquisa) {
            noMeio = noMeioDaTela(pesquisa);
            QTest::keyClick(pesquisa, Qt::Key_Escape);
        });
        acao(w, "actLocalizar")->trigger();
        verifica();
        QVERIFY(noMeio);
    }

    void listThatCannotBeOpenedIsReportedOnce()
    {
        // With the table renamed, the list's select fails while the window opens, so the error is
        // expected before abre is called.
        m_fixture->renameTable(QStringLiteral("VORN_TIPOPROCESSOS"), QStringLiteral("VORN_TIPOS_FORA"));
        m_driver->expectError();
        QPointer<TFcadTiposProcesso> w = abre<TFcadTiposProcesso>();
        // Gives the error box time to appear and be answered before the window is activated again.
        QTest::qWait(100);
        // The error box closing makes the window active again: no second attempt, no second box.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        verifica();
        // Only one error was shown, although the window became active again after the box.
        QCOMPARE(m_driver->errors().size(), 1);
        QVERIFY(!w->query()->isOpen());
        // With the list not open, Novo, Editar and Próximo are all off, and Fechar closes the
        // window without leaving a unit open.
        QVERIFY(!acao(w, "actNovo")->isEnabled());
        QVERIFY(!acao(w, "actEditar")->isEnabled());
        QVERIFY(!acao(w, "actLocalizarProxima")->isEnabled());
        acao(w, "actFechar")->trigger();
        QTRY_VERIFY(!w);
        QCOMPARE(nivel(), 0);
    }

    void mainMenuOpensAndForgetsEachWindow()
    {
        TFPrincipal principal(m_fixture->dm(), SessionContext());
        QPointer<QWidget> tipos, comunidade;
        // The handler for the first window triggers the second menu entry from inside it, so the
        // community window opens over the dossier-types one.
        m_driver->thenWindow("TFcadTiposProcesso", [this, &principal, &tipos, &comunidade](QWidget *janela) {
            tipos = janela;
            // The community window opened over it; closing it discards it alone.
            m_driver->thenWindow("TFcadComunidade", [this, &tipos, &comunidade](QWidget *janela) {
                comunidade = janela;
                janela->close();
                // Queued with tipos as its context, so Qt drops the call if that window is already
                // gone; the check flags a community window still alive or the dossier-types window
                // lost.
                QTimer::singleShot(0, tipos, [this, &tipos, &comunidade] {
                    if (comunidade || !tipos)
                        m_falhas << QStringLiteral("closing the community window discarded the wrong window");
                    tipos->close();
                });
            });
            controle<QAction>(&principal, "PRINCIPAL_cadComunidade")->trigger();
        });
        controle<QAction>(&principal, "PRINCIPAL_cadTiposProcesso")->trigger();
        verifica();
        // Both windows end up deleted after closing, not just hidden.
        QTRY_VERIFY(!tipos && !comunidade);
    }
};

// QTEST_MAIN creates the QApplication that the windows need; the moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
