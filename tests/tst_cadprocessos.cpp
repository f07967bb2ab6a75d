// The dossier register, driven as a person would, on the embedded database
// and on PostgreSQL: the checks and the save with its first routing, the
// origin pages, the registries opened from the window, the look-up and the
// cover sheet.

#include "Controles.h"
#include "LeituraCodigos.h"
#include "ModalDriver.h"
#include "PdfWords.h"
#include "ProgramDatabase.h"
#include "RespostasDasCaixas.h"
#include "TestDatabase.h"
#include "TextosCortados.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "dossier/CadastroProcessos.h"
#include "dossier/RegrasProcesso.h"
#include "dossier/UCadProcessos2.h"
#include "registry/UcadComunidade.h"
#include "registry/UcadTiposProcesso.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "search/UpesqPadrao.h"
#include "search/u_PesquisaTabelas.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The user the dossier windows work as: staff member 4 of unit 1, profile "G".
SessionContext gerente()
{
    // Every window opened by abre, salvaEMorre and estacao works with this context, so the tests'
    // expectations rest on these values: the window's filter CODUNIDADE=1, unit 1's code 54321 at
    // the start of every stored number, and CODUSUARIO = 4 on the first moves saveNewDossier reads
    // back.
    SessionContext contexto;
    contexto.CodUsuario = 4;
    contexto.CodUnidade = 1;
    contexto.Perfil = QStringLiteral("G");
    return contexto;
}

// The exact refusal texts: rules compares MotivoRecusa's results with them, and saveRefusals,
// closeQuestionAndEmptyNumber and staffChoiceAndPageChange expect them as the text of the window's
// box, so the wording must match character for character.
const QString kSemOrigem = QStringLiteral("ORIGEM DO PROCESSO NÃO INFORMADA");
const QString kSemSetor = QStringLiteral("SETOR PARA TRAMITAÇÃO INICIAL NÃO INFORMADO");

// Replaces a line edit's whole text as a user would: focus, select all, Delete, then typeText with
// the new text. Given an empty text it only clears the box, which is how preenche builds a dossier
// with no sequence for closeQuestionAndEmptyNumber.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

}  // namespace

// Drives TFCadProcessos through its actions, keys and mouse clicks on a new ProgramDataModule per
// test. Answers to modal windows are queued on the ModalDriver or on MessageBox before the step
// that opens them, and each check reads either the window's widgets or the tables through the
// fixture's own queries.
class TestCadProcessos : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;
    // Each then or thenWindow call queues one handler for the next modal window, so it is always
    // queued before the action whose window it answers, never after.
    std::unique_ptr<ModalDriver> m_driver;
    // Failures found inside the driver's callbacks, where a QVERIFY would only leave the callback
    // and not stop the test; verifica reports them together in one QVERIFY2.
    QStringList m_falhas;
    // The boxes expected from MessageBox since the last verifica, in the order they must come,
    // each with its text and icon; the answer for each one is queued with
    // MessageBox::setNextAnswer at the same moment it is added here.
    QList<MessageBox::Caixa> m_caixasEsperadas;  // titles not compared

    Session *db() { return m_fixture->db(); }
    QVariant scalar(const QString &sql) { return m_fixture->scalar(sql); }
    // Counts the rows of `table` matching `where`; both are pasted into the SQL text unquoted, so
    // callers pass literal conditions, and a table list such as "VORN_PROCESSOS P,
    // VORN_TIPOPROCESSOS T" works as a join in registriesOpenedFromTheWindow.
    int conta(const QString &table, const QString &where)
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }

    // The window is shown and awaited active because the tests send key clicks and check
    // QApplication::focusWidget; a window that never activates only gets a warning, and the checks
    // that follow fail instead. The QPointer turns null once the window is deleted, which
    // windowOnOpening waits for.
    QPointer<TFCadProcessos> abre()
    {
        QPointer<TFCadProcessos> w = new TFCadProcessos(m_fixture->dm(), gerente());
        w->show();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        return w;
    }

    // Compares the boxes MessageBox answered since the last call with the ones expected, then
    // clears both sides before failing, so one failing step leaves no stale expectations for the
    // next call in the same test.
    void verifica()
    {
        const QList<MessageBox::Caixa> caixas = MessageBox::caixasRespondidas();
        // Runs up to the longer of the two lists, so a missing box, an extra box, a different text
        // or a different icon each adds one failure. With two expected and one answered, i = 1
        // finds no answered box and records "expected …, no box came"; with none expected and one
        // answered, the answered box is compared with "(none)".
        for (qsizetype i = 0; i < std::max(caixas.size(), m_caixasEsperadas.size()); ++i) {
            const QString esperada = i < m_caixasEsperadas.size() ? m_caixasEsperadas.at(i).texto
                                                                  : QStringLiteral("(none)");
            if (i >= caixas.size())
                m_falhas << QStringLiteral("expected \"%1\", no box came").arg(esperada);
            else if (i >= m_caixasEsperadas.size() || caixas.at(i).texto != esperada
                     || caixas.at(i).icone != m_caixasEsperadas.at(i).icone)
                m_falhas << QStringLiteral("expected \"%1\", got \"%2\"").arg(esperada, caixas.at(i).texto);
        }
        // Cleared before the QVERIFY2 below, because a failing QVERIFY2 returns from verifica and
        // would otherwise leave this test's boxes in the lists.
        m_caixasEsperadas.clear();
        MessageBox::descartaRespostas();
        QVERIFY2(m_falhas.isEmpty(), qPrintable(m_falhas.join(u'\n')));
        verifyDriver(*m_driver);
    }

    // The dossier window's plain box with this text, answered with OK.
    void esperaCaixa(const QString &text)
    {
        // The answer and the expectation are queued together; where two boxes come in one step
        // they are queued in the order they appear, as closeQuestionAndEmptyNumber does with the
        // save question followed by the refusal.
        MessageBox::setNextAnswer(MessageBox::Ok);
        // The title stays empty because verifica never compares titles; the icon is compared, so
        // the dossier's plain boxes must carry no icon at all.
        m_caixasEsperadas.append({QString(), QMessageBox::NoIcon, text});
    }

    // The registry's question "Deseja SALVAR?", answered.
    void esperaPerguntaSalvar(MessageBox::Botao resposta)
    {
        // Queued like a plain box but expected with the question icon, so a plain box with the
        // same text would still be recorded as a failure.
        MessageBox::setNextAnswer(resposta);
        m_caixasEsperadas.append({QString(), QMessageBox::Question, QStringLiteral("Deseja SALVAR?")});
    }

    // The registry's save error box, answered.
    void esperaErroAoSalvar()
    {
        // The save error is not a MessageBox answer but a QMessageBox reached through the driver,
        // so its checks run in the callback and failures go to m_falhas.
        m_driver->then([this](QWidget *win) {
            auto *box = qobject_cast<QMessageBox *>(win);
            // Any other window, a box with another title, or one whose text begins otherwise, is
            // recorded through describe rather than stopping the callback.
            if (!box || box->windowTitle() != QLatin1String("Error")
                || !box->text().startsWith(QStringLiteral("Não foi possível salvar!")))
                m_falhas << describe(win);
            // Closed whatever it was, so the save that opened it can return and the test can go on
            // to verifica.
            win->close();
        });
    }

    // Answers the picker: searches the value in its default field and
    // chooses the first row found.
    void escolheNoPicker(const QString &valor, QString *titulo = nullptr)
    {
        // Runs when the picker window opens; titulo, when given, receives its window title before
        // anything is typed, which sectorNameCutTo60 uses to check the sector picker's title.
        m_driver->thenWindow("TfrmPesquisaTabelas", [this, valor, titulo](QWidget *w) {
            auto *p = qobject_cast<TfrmPesquisaTabelas *>(w);
            if (titulo)
                *titulo = p->windowTitle();
            // The searched value replaces whatever the picker's edit held, and Return there runs
            // the search on the picker's default field.
            retype(controle<QLineEdit>(p, "Edit1"), valor);
            QTest::keyClick(controle<QLineEdit>(p, "Edit1"), Qt::Key_Return);
            // An empty result is recorded as a failure, but the Return in the grid below is still
            // pressed so the picker closes and the window's click returns.
            if (controle<RecordSet>(p, "QryPesquisaTabelas")->isEmpty())
                m_falhas << QStringLiteral("nothing found for %1").arg(valor);
            // The template's columns show their titles and values whole.
            for (const QString &cortado : textosCortados(controle<QTableView>(p, "DBGrid1")))
                m_falhas << QStringLiteral("cut in the picker: %1").arg(cortado);
            // Return in the grid chooses its current row, which after a fresh search is the first
            // row found.
            QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
        });
    }

    // Answers the generic search: the value in the field, exactly; then OK on
    // the first row found, or on the row that escolhida() accepts; or Cancelar.
    void procura(const QString &campo, const QString &valor, bool escolhe = true,
                 const std::function<bool()> &escolhida = {})
    {
        // Queued for the generic search window; it is activated and awaited because its field
        // combo and edit receive real key clicks.
        m_driver->thenWindow("TFpesqPadrao", [this, campo, valor, escolhe, escolhida](QWidget *w) {
            auto *f = qobject_cast<TFpesqPadrao *>(w);
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f))
                qWarning("the search window did not become active");
            controle<QComboBox>(f, "ComboBox2")->setFocus();
            // Steps the field combo down one entry at a time until it shows `campo` or reaches its
            // last entry, so a field name the combo lacks leaves the last field chosen and the
            // search runs on that one.
            while (controle<QComboBox>(f, "ComboBox2")->currentText() != campo
                   && controle<QComboBox>(f, "ComboBox2")->currentIndex()
                          < controle<QComboBox>(f, "ComboBox2")->count() - 1)
                QTest::keyClick(controle<QComboBox>(f, "ComboBox2"), Qt::Key_Down);
            // The value is matched exactly, and Return in the edit runs the search before the grid
            // is inspected.
            retype(controle<QLineEdit>(f, "Edit2"), valor);
            QTest::keyClick(controle<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            // The rows found start on the first column shown (the code before it is hidden).
            QHeaderView *titulos = controle<QTableView>(f, "DBGrid1")->horizontalHeader();
            // Finds the first shown column in visual order: logicalIndex maps each position to its
            // model column and hidden ones are skipped, so with only column 0 hidden, primeira
            // becomes 1.
            int primeira = -1;
            for (int v = 0; primeira < 0 && v < titulos->count(); ++v)
                if (!controle<QTableView>(f, "DBGrid1")->isColumnHidden(titulos->logicalIndex(v)))
                    primeira = titulos->logicalIndex(v);
            // Checked only when rows were found, since an empty grid has no current cell to
            // compare.
            if (controle<QTableView>(f, "DBGrid1")->model()->rowCount() > 0
                && controle<QTableView>(f, "DBGrid1")->currentIndex().column() != primeira)
                m_falhas << QStringLiteral("the search grid's current cell is in column %1, not %2")
                                .arg(controle<QTableView>(f, "DBGrid1")->currentIndex().column())
                                .arg(primeira);
            // Presses Down while escolhida() rejects the current state, at most once per row, so
            // the loop ends even when no row is accepted; escolhida is asked again after each key
            // press.
            for (int i = 0; escolhida && !escolhida() && i < controle<QTableView>(f, "DBGrid1")->model()->rowCount();
                 ++i)
                QTest::keyClick(controle<QTableView>(f, "DBGrid1"), Qt::Key_Down);
            if (escolhida && !escolhida())
                m_falhas << QStringLiteral("the row wanted was not found by %1 = %2").arg(campo, valor);
            // OK takes the chosen dossier into the window; Cancelar closes the search with no
            // choice, which findWhileTypingAsksFirst and lookUpEndingWithoutDossier need.
            if (escolhe)
                controle<QPushButton>(f, "btnOK")->click();
            else
                controle<QPushButton>(f, "btnCancelar")->click();
        });
    }

    // Answers the generic search: the stored number, exactly, then OK.
    void procuraNumero(const QString &numero, bool escolhe = true)
    {
        // NRPROCESSO is searched with the full stored number, such as 54321000123, not the
        // six-digit sequence the window shows.
        procura(QStringLiteral("NRPROCESSO"), numero, escolhe);
    }

    // Moves the initial-sector combo by arrow keys until its current item carries codSetor,
    // pressing at most count() + 1 times; a sector the list lacks ends in the QCOMPARE failing
    // rather than in an endless loop.
    void escolheSetorInicial(TFCadProcessos *w, int codSetor)
    {
        DBLookupComboBox *combo = controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial");
        combo->setFocus();
        for (int i = 0; i < combo->count() + 1 && combo->currentData().toInt() != codSetor; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentData().toInt(), codSetor);
    }

    // A new dossier with the subject typed, the sequence, a community
    // member as origin and, when given, the initial sector.
    void preenche(TFCadProcessos *w, const QString &sequencia, int codSetor)
    {
        // actNovo starts the insert and puts focus on the sequence box, which retype then fills.
        acao(w, "actNovo")->trigger();
        // An empty sequence leaves the box cleared, the case closeQuestionAndEmptyNumber saves to
        // get the conversion error.
        retype(controle<QLineEdit>(w, "MaskEditNrProcesso"), sequencia);
        controle<QPlainTextEdit>(w, "DBMemoAssunto")->setFocus();
        QTest::keyClicks(controle<QPlainTextEdit>(w, "DBMemoAssunto"), QStringLiteral("Pedido de teste"));
        // The community page is made current before its picker button is clicked, so the origin
        // set is the community member's.
        controle<QTabWidget>(w, "PageControlOrigem")->setCurrentWidget(controle<QWidget>(w, "TabSheetComunidade"));
        // Queued before the click that opens the picker; "ASSOC" finds Associação de Pais e
        // Mestres, stored later with CODCOMEXTERNA = 1 as saveNewDossier checks.
        escolheNoPicker(QStringLiteral("ASSOC"));
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButtonPesqComunidade"), Qt::LeftButton);
        // A codSetor of 0 leaves the initial sector unchosen, as no row of the tests uses sector
        // 0.
        if (codSetor)
            escolheSetorInicial(w, codSetor);
    }

    // Types " (revisto)" at the end of the subject.
    void revisaAssunto(TFCadProcessos *w)
    {
        // Ctrl+End moves the caret to the end of the whole subject, so " (revisto)" always ends it
        // and the later checks with LIKE '%(revisto)' match.
        controle<QPlainTextEdit>(w, "DBMemoAssunto")->setFocus();
        QTest::keyClick(controle<QPlainTextEdit>(w, "DBMemoAssunto"), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(controle<QPlainTextEdit>(w, "DBMemoAssunto"), QStringLiteral(" (revisto)"));
    }

    // Finds a dossier by its stored number through the search window.
    void localiza(TFCadProcessos *w, const QString &numero)
    {
        // The search's answer is queued first because actLocalizar opens the search window; the
        // number is taken as the stored NRPROCESSO.
        procuraNumero(numero);
        acao(w, "actLocalizar")->trigger();
        // The dossier window is activated again after the search closes, so later key clicks and
        // focus checks go to it.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

private slots:
    void init()
    {
        // Each test gets a new data module and a new driver, so no window, answer or open list of
        // an earlier test reaches it.
        m_fixture = std::make_unique<ProgramDataModule>();
        m_driver = std::make_unique<ModalDriver>();
        m_falhas.clear();
        m_caixasEsperadas.clear();
        // Queued answers and the record of answered boxes are both emptied before any window
        // opens, so verifica sees only this test's boxes.
        MessageBox::descartaRespostas();
        MessageBox::caixasRespondidas();
    }

    void cleanup()
    {
        // The fixture is released before the driver; a window a test left open is not closed here.
        m_fixture.reset();
        m_driver.reset();
    }

    void rules_data()
    {
        // Each row maps a sequence typed into the window to the number stored with unit 1's code
        // 54321 before it.
        QTest::addColumn<QString>("sequencia");
        QTest::addColumn<QString>("armazenado");
        // "123" is padded to six digits behind the unit code: 54321 followed by 000123 gives
        // 54321000123.
        QTest::newRow("short") << "123"
                               << "54321000123";
        // Leading zeros typed change nothing: "000123" gives the same 54321000123 as "123".
        QTest::newRow("zero-padded") << "000123"
                                     << "54321000123";
        // Zero is a valid sequence and gives 54321000000.
        QTest::newRow("zero") << "0"
                              << "54321000000";
        // Six nines fill the whole sequence: 54321999999.
        QTest::newRow("largest") << "999999"
                                 << "54321999999";
    }

    void rules()
    {
        QFETCH(QString, sequencia);
        QFETCH(QString, armazenado);
        // The stored number is built as text here, the form the window's success box shows it in.
        QCOMPARE(TextoNrProcesso(QStringLiteral("54321"), sequencia), armazenado);
        // An empty sequence throws ConversionError rather than giving 54321000000, which is why
        // closeQuestionAndEmptyNumber expects an error and no dossier.
        QVERIFY_THROWS_EXCEPTION(ConversionError, TextoNrProcesso(QStringLiteral("54321"), QString()));
        // The year comes from the date alone: the last minute of 31 December 2004 still gives
        // 2004.
        QCOMPARE(AnoDoProcesso(QDateTime(QDate(2004, 12, 31), QTime(23, 59))), 2004);
        // A name of 70 characters is stored as its first 60, the same cut sectorNameCutTo60 reads
        // back from the table.
        QCOMPARE(NomeInteressadoGravado(QString(70, u'x')).size(), 60);
        // Only the three combinations shown are fixed: false, false, true gives the origin
        // refusal; true, true, false gives the sector refusal; true, false, false gives no refusal
        // at all.
        QCOMPARE(MotivoRecusa(false, false, true), kSemOrigem);
        QCOMPARE(MotivoRecusa(true, true, false), kSemSetor);
        QVERIFY(MotivoRecusa(true, false, false).isEmpty());
    }

    // On the server the window's first lists (types, unit, its sectors, the
    // dossiers) need nothing from one another: they come in one round trip.
    void openingWaitsOnce()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Postgres)
            QSKIP("the server's round trips");
        // Round trips are counted on the data module's connection before the window opens, so only
        // the opening's own traffic is measured.
        const int before = m_fixture->dm()->Conexao->traffic().roundTrips;
        QPointer<TFCadProcessos> w = abre();
        // Exactly one round trip for all the opening's lists; two would mean one list waited on
        // another.
        QCOMPARE(m_fixture->dm()->Conexao->traffic().roundTrips - before, 1);
        QVERIFY(w->query()->isOpen());
        // No initial sector is chosen on opening: the list has rows but the selector shows none.
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentIndex(), -1);
        w->close();
    }

    void windowOnOpening()
    {
        QPointer<TFCadProcessos> w = abre();
        QCOMPARE(w->objectName(), QStringLiteral("FCadProcessos"));
        QCOMPARE(w->windowTitle(), QStringLiteral("CADASTRO DE PROCESSOS"));
        QVERIFY(noMeioDaTela(w));
        // The four group boxes are stacked without gaps, so each must start where the one above
        // ends: y runs 0, 49, 224 and 337.
        const struct
        {
            QGroupBox *box;
            const char *title;
            int height;
        } grupos[] = {
            {controle<QGroupBox>(w, "GroupBox3"), "DESTINO O PROCESSO ", 49},
            {controle<QGroupBox>(w, "GroupBox1"), "D A D O S    D O     P R O C E S S O", 175},
            {controle<QGroupBox>(w, "GroupBox2"), "O R I G E M", 113},
            {controle<QGroupBox>(w, "GroupBoxTramitacao"), "T R A M I T A Ç Ã O    I N I C I A L:", 46},
        };
        // Running sum of the heights checked so far, the y the next group box must have.
        int y = 0;
        for (const auto &g : grupos) {
            QCOMPARE(g.box->title(), QString::fromUtf8(g.title));
            QCOMPARE(g.box->height(), g.height);
            QCOMPARE(g.box->y(), y);
            QVERIFY(g.box->font().bold());
            y += g.height;
        }
        // The dossier query opens on a condition that is never true, so the window starts open and
        // empty until a search fills it.
        QCOMPARE(w->query()->sql(), QStringLiteral("select * from VORN_PROCESSOS WHERE 0=1"));
        QVERIFY(w->query()->isOpen() && w->query()->isEmpty());
        // The shared units list is narrowed to the session's unit 1 when the window opens, and has
        // that unit's one row.
        QCOMPARE(m_fixture->dm()->QryUnidades->sql(),
                 QStringLiteral("select CODUNIDADE,NOME, SIGLA, COD_UNID_PROTOCOLIZADORA\n"
                                "from VORN_UNIDADES\nWhere CODUNIDADE = 1"));
        QCOMPARE(m_fixture->dm()->QryUnidades->rowCount(), 1);
        // The unit's boxes show its abbreviation and its protocol code, 54321, the prefix of every
        // number this window stores.
        QCOMPARE(controle<QLineEdit>(w, "DBEdit5")->text(), QStringLiteral("REITORIA"));
        QCOMPARE(controle<QLineEdit>(w, "DBEditCodUnidade")->text(), QStringLiteral("54321"));
        QCOMPARE(controle<QTabWidget>(w, "PageControlOrigem")->currentWidget(),
                 controle<QWidget>(w, "TabSheetComunidade"));
        // Page titles are read in tab order: sector, student, staff member, community, the same
        // order as the origin kinds 0 to 3 that the window stores in ORIGEM.
        QStringList paginas;
        for (int i = 0; i < controle<QTabWidget>(w, "PageControlOrigem")->count(); ++i)
            paginas << controle<QTabWidget>(w, "PageControlOrigem")->tabText(i);
        QCOMPARE(paginas, (QStringList{"Setor", "Aluno", "Servidor", "Comunidade Externa"}));
        QCOMPARE(controle<QLineEdit>(w, "EditNomeAluno")->width(), 420);
        QCOMPARE(controle<QToolButton>(w, "SpeedButtonPesqAluno")->size(), QSize(40, 40));
        // The sector's name box is only filled by its picker, while a student's name can be typed,
        // as typedStudentNameKeepsCode does.
        QVERIFY(controle<QLineEdit>(w, "EditNomeSetor")->isReadOnly()
                && !controle<QLineEdit>(w, "EditNomeAluno")->isReadOnly());
        QVERIFY(controle<QGroupBox>(w, "GroupBoxTramitacao")->isVisible()
                && controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->isEnabled());
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentIndex(), -1);
        QVERIFY(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->count() > 0);
        // The cover-sheet button stays disabled until a dossier is shown, here because the list is
        // empty.
        QVERIFY(!controle<QToolButton>(w, "SpeedButtonEtq")->isEnabled());
        QCOMPARE(controle<QToolButton>(w, "SpeedButtonEtq")->text(), QStringLiteral("Imp.Etiqueta"));
        QCOMPARE(controle<QToolButton>(w, "SpeedButtonEtq")->size(), QSize(66, 56));
        // The table name and the unit filter the window gives are checked as exact strings.
        QCOMPARE(w->nomeTabela(), QStringLiteral("VORN_PROCESSOS"));
        QCOMPARE(w->where(), QStringLiteral("CODUNIDADE=1"));

        // The sequence: digits only, six at most.
        acao(w, "actNovo")->trigger();
        QCOMPARE(QApplication::focusWidget(), controle<QLineEdit>(w, "MaskEditNrProcesso"));
        // "12a3-45678" keeps digits only and at most six: 'a' and '-' are refused, 1 to 6 are
        // taken, and 7 and 8 do not fit, leaving "123456".
        typeText(controle<QLineEdit>(w, "MaskEditNrProcesso"), QStringLiteral("12a3-45678"));
        QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(), QStringLiteral("123456"));
        // A new dossier starts with code 0, destination 0, situation "A" and a valid date already
        // set, none of which the user types.
        QCOMPARE(w->cadastro().CODPROCESSO->value().toInt(), 0);
        QCOMPARE(w->cadastro().DESTINO->value().toInt(), 0);
        QCOMPARE(w->cadastro().SITUACAO->asString(), QStringLiteral("A"));
        QVERIFY(w->cadastro().DATAPROCESSO->asDateTime().isValid());
        // DESTINO 0 is no unit of the list: the selector marks nothing, the
        // box laid over it still shows the unit.
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBox2")->currentIndex(), -1);
        QCOMPARE(controle<QLineEdit>(w, "DBEdit5")->geometry().topLeft(),
                 controle<DBLookupComboBox>(w, "DBLookupComboBox2")->geometry().topLeft());
        QCOMPARE(controle<QLineEdit>(w, "DBEdit5")->width(), 446);
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBox2")->width(), 466);
        // Cancelling the insert hides the initial routing group again, since there is no new
        // dossier to route.
        acao(w, "actCancelar")->trigger();
        QVERIFY(!controle<QGroupBox>(w, "GroupBoxTramitacao")->isVisible());

        // Closing goes through actFechar; with nothing pending no question is expected, so
        // verifica below would catch one.
        acao(w, "actFechar")->trigger();
        // Waits until the window is deleted and its QPointer turns null, not just hidden.
        QTRY_VERIFY(!w);
        // Closing the window also closes the shared units list it had narrowed.
        QVERIFY(!m_fixture->dm()->QryUnidades->isOpen());
        verifica();
    }

    void sectorListFollowsTheUnitsList()
    {
        QPointer<TFCadProcessos> w = abre();
        DBLookupComboBox *combo = controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial");
        // The codes are sorted so the comparisons do not depend on the order the combo lists the
        // sectors in.
        auto entradas = [combo] {
            QList<int> codigos;
            for (int i = 0; i < combo->count(); ++i)
                codigos << combo->itemData(i).toInt();
            std::sort(codigos.begin(), codigos.end());
            return codigos;
        };
        const QList<int> daReitoria = entradas();
        // Sector 6 is unit 1's; 21 is one of unit 2's, seen in the cases below; 14 is a sector the
        // list of active sectors lacks, as editFoundDossierCallsProcedureAgain relies on.
        QVERIFY(daReitoria.contains(6) && !daReitoria.contains(14) && !daReitoria.contains(21));
        // A sector chosen before the units list changes, to show whether the choice survives the
        // reopening.
        escolheSetorInicial(w, 8);

        // Another window gives the shared list every unit: it reopens on
        // the same unit, and the sectors and the choice stay.
        RecordSet *unidades = m_fixture->dm()->QryUnidades;
        // The shared list is reopened with every unit, ordered by code, as another window would
        // leave it; it is then still on the first row, unit 1.
        unidades->close();
        unidades->setSql(QStringLiteral("select CODUNIDADE,NOME,SIGLA,COD_UNID_PROTOCOLIZADORA\n"
                                        "from VORN_UNIDADES\norder by CODUNIDADE"));
        unidades->open();
        // Reopened on unit 1, the sector list and the chosen sector 8 are unchanged.
        QCOMPARE(entradas(), daReitoria);
        QCOMPARE(combo->currentData().toInt(), 8);

        // Moving it to another unit offers that unit's active sectors, none chosen.
        const struct
        {
            int unidade;
            QList<int> setores;
            const char *sigla;
            const char *codigo;
        } casos[] = {
            {2, {21, 22, 23, 24}, "CAMPUS-CENTRO", "23456"},
            {3, {26, 27}, "CAMPUS-ORLIM", "23457"},
            {1, daReitoria, "REITORIA", "54321"},
        };
        // Moving the shared list to a unit refreshes the sector list, clears the choice and
        // changes both unit boxes; the last case returns to unit 1, whose sectors come back but
        // without sector 8 chosen.
        for (const auto &c : casos) {
            QVERIFY(unidades->locate(QStringLiteral("CODUNIDADE"), c.unidade));
            QCOMPARE(entradas(), c.setores);
            // The choice is dropped on every move, including the move back to unit 1.
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(controle<QLineEdit>(w, "DBEdit5")->text(), QLatin1String(c.sigla));
            QCOMPARE(controle<QLineEdit>(w, "DBEditCodUnidade")->text(), QLatin1String(c.codigo));
        }
        verifica();
    }

    void saveRefusals_data()
    {
        QTest::addColumn<bool>("origem");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no origin") << false << kSemOrigem;
        QTest::newRow("no initial sector") << true << kSemSetor;
    }

    void saveRefusals()
    {
        QFETCH(bool, origem);
        QFETCH(QString, mensagem);
        QPointer<TFCadProcessos> w = abre();
        // Counted through the fixture's own query before the window saves anything, to show the
        // refused save left no row.
        const int antes = conta("VORN_PROCESSOS", "1=1");
        acao(w, "actNovo")->trigger();
        // Sequence 777 is typed so the number is valid and the refusal comes from origin or sector
        // alone.
        typeText(controle<QLineEdit>(w, "MaskEditNrProcesso"), QStringLiteral("777"));
        if (origem) {
            escolheNoPicker(QStringLiteral("ASSOC"));
            QTest::mouseClick(controle<QToolButton>(w, "SpeedButtonPesqComunidade"), Qt::LeftButton);
        }
        // The refusal box is queued before the save, answered with OK.
        esperaCaixa(mensagem);
        acao(w, "actSalvar")->trigger();
        verifica();
        // A refusal leaves the insert pending so the user can complete it.
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
        // The number is written only after the checks pass, so a refused save leaves NRPROCESSO
        // null.
        QVERIFY(w->cadastro().NRPROCESSO->isNull());
        QVERIFY(!w->salvo());
        // The transaction started with the new dossier stays open at level 1 after the refusal,
        // and nothing reached the table.
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 1);
        QCOMPARE(conta("VORN_PROCESSOS", "1=1"), antes);
    }

    void closeQuestionAndEmptyNumber()
    {
        QPointer<TFCadProcessos> w = abre();
        // An empty sequence with origin and sector 6 chosen, so only the number is wrong.
        preenche(w, QString(), 6);
        // No sequence: a conversion error naming the empty text, nothing sent.
        m_driver->expectError();
        acao(w, "actSalvar")->trigger();
        verifica();
        // The conversion error names the empty text between quotes, and the insert stays pending
        // with nothing saved.
        QCOMPARE(m_driver->errors(), QStringList{QStringLiteral("'' não é um valor inteiro válido")});
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
        QCOMPARE(conta("VORN_PROCESSOS", "ASSUNTO = 'Pedido de teste'"), 0);
        // Closing answers "Deseja SALVAR?" with Yes: the whole save runs, and
        // its refusal keeps the window open.
        controle<QTabWidget>(w, "PageControlOrigem")->setCurrentWidget(controle<QWidget>(w, "TabSheetSetor"));
        // The save question is answered Yes and then the origin refusal with OK, queued in the
        // order they appear; moving to the sector page just above dropped the community origin.
        esperaPerguntaSalvar(MessageBox::Yes);
        esperaCaixa(kSemOrigem);
        acao(w, "actFechar")->trigger();
        verifica();
        // A refused save started by the close question keeps the window open and the insert
        // pending.
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
    }

    void saveNewDossier_data()
    {
        QTest::addColumn<QString>("sequencia");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("ano");
        // An invalid QDate leaves the date the window set on actNovo, so the year stored is the
        // current one.
        QTest::newRow("short sequence") << "123" << QDate() << QDate::currentDate().year();
        // A zero-padded sequence dated 31 December 2004 stores 54321000123 with ANO 2004, the year
        // of that date.
        QTest::newRow("zero-padded sequence, dated last year") << "000123" << QDate(2004, 12, 31) << 2004;
    }

    void saveNewDossier()
    {
        QFETCH(QString, sequencia);
        QFETCH(QDate, data);
        QFETCH(int, ano);
        QPointer<TFCadProcessos> w = abre();
        preenche(w, sequencia, 6);
        // The date is set only for the second row; the first keeps the date actNovo set.
        if (data.isValid())
            controle<DBDateEdit>(w, "DBDateEditData")->setDate(data);
        esperaCaixa(QStringLiteral("O processo: [ 54321000123 ] foi incluído com sucesso"));
        acao(w, "actSalvar")->trigger();
        verifica();
        QVERIFY(w->salvo());
        // After the success box the transaction is committed: nesting level 0 and none open on the
        // connection.
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
        QVERIFY(!m_fixture->dm()->Conexao->inTransaction());
        const QString nova = QStringLiteral("ASSUNTO = 'Pedido de teste'");
        // Every column the window fills without the user is checked at once: year, origin kind 3
        // with only CODCOMEXTERNA set, unit 1, destination 0, situation "A" and the community
        // member's name.
        QCOMPARE(conta("VORN_PROCESSOS",
                       nova + " AND NRPROCESSO = 54321000123 AND ANO = " + QString::number(ano)
                           + " AND ORIGEM = 3 AND CODCOMEXTERNA = 1 AND CODSETOR IS NULL"
                             " AND CODUSUARIO IS NULL AND CODUNIDADE = 1 AND DESTINO = 0"
                             " AND SITUACAO = 'A' AND NOMEINTERESSADO = 'Associação de Pais e Mestres'"),
                 1);
        // Its one first move, to the chosen sector, by the session's user.
        const QString codigo = scalar("select CODPROCESSO from VORN_PROCESSOS where " + nova).toString();
        // Exactly one move for the new dossier, to sector 6 and by the session's user 4, looked up
        // by the code the server gave it.
        QCOMPARE(conta("VORN_TRAMITACOES", "CODPROCESSO = " + codigo + " AND CODSETOR_DES = 6 AND CODUSUARIO = 4"), 1);
        QCOMPARE(conta("VORN_TRAMITACOES", "CODPROCESSO = " + codigo), 1);
        // The window shows the dossier just saved, as a look-up would.
        QCOMPARE(w->query()->rowCount(), 1);
        // The code read from the table is compared as a 64-bit integer, as the field's asInteger
        // gives it.
        QCOMPARE(w->cadastro().CODPROCESSO->asInteger(), codigo.toLongLong());
        // The number box shows the sequence padded to six digits, "000123", for both "123" and
        // "000123".
        QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(), QStringLiteral("000123"));
        QCOMPARE(controle<QLineEdit>(w, "EditNomeComunidade")->text(), QStringLiteral("Associação de Pais e Mestres"));
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentData().toInt(), 6);
        // Once saved, the initial sector shows sector 6 but can no longer be changed, and the
        // cover sheet can be printed.
        QVERIFY(!controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->isEnabled());
        QVERIFY(controle<QToolButton>(w, "SpeedButtonEtq")->isEnabled());
    }

    void sectorNameCutTo60()
    {
        // "SETOR " has six characters and 64 L's follow, 70 in all, ten past the 60 kept.
        const QString longo = QStringLiteral("SETOR ") + QString(64, u'L');
        QCOMPARE(longo.size(), 70);
        // A sector of unit 1 with that long description, bound as a parameter, added before the
        // window opens so its picker finds it.
        db()->execute(QStringLiteral("INSERT INTO VORN_SETORES (CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, "
                                     "SITUACAO, PERTENCE, CODUNIDADE) VALUES (900, 'LONGO', :D, "
                                     "'2020-01-01 00:00:00', 'ATIVO', 'NAO', 1)"),
                      {{QStringLiteral("D"), longo}});
        // Committed when the session does not autocommit, so the row is stored before the window
        // opens.
        if (!db()->autoCommit())
            db()->commit();
        QPointer<TFCadProcessos> w = abre();
        acao(w, "actNovo")->trigger();
        typeText(controle<QLineEdit>(w, "MaskEditNrProcesso"), QStringLiteral("55"));
        controle<QPlainTextEdit>(w, "DBMemoAssunto")->setFocus();
        QTest::keyClicks(controle<QPlainTextEdit>(w, "DBMemoAssunto"), QStringLiteral("Longo"));
        controle<QTabWidget>(w, "PageControlOrigem")->setCurrentWidget(controle<QWidget>(w, "TabSheetSetor"));
        QString titulo;
        // "SETOR L" finds the long sector; the picker's title is kept to check it is the sector
        // picker.
        escolheNoPicker(QStringLiteral("SETOR L"), &titulo);
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButtonPesqSetor"), Qt::LeftButton);
        QCOMPARE(titulo, QStringLiteral("Pesquisa - Tabela de Setores"));
        // The window's box shows the whole 70-character name; only the stored name is cut.
        QCOMPARE(controle<QLineEdit>(w, "EditNomeSetor")->text(), longo);
        escolheSetorInicial(w, 6);
        esperaCaixa(QStringLiteral("O processo: [ 54321000055 ] foi incluído com sucesso"));
        acao(w, "actSalvar")->trigger();
        verifica();
        // The stored name is the description's first 60 characters.
        QCOMPARE(scalar(QStringLiteral("select NOMEINTERESSADO from VORN_PROCESSOS where CODSETOR = 900")).toString(),
                 longo.left(60));
    }

    // A code past 32 bits chosen in the picker is stored exactly.
    void largeCodesChosenInThePicker_data()
    {
        QTest::addColumn<bool>("setor");
        QTest::addColumn<qint64>("codigo");
        // Codes past 32 bits or past the signed 32-bit range: 2147483655 as a signed 32-bit int
        // would wrap to a negative number, and 4294967297 would lose its top bit.
        QTest::newRow("community member 2^32 + 1") << false << 4294967297LL;
        QTest::newRow("community member 2^31 + 7") << false << 2147483655LL;
        QTest::newRow("community member 2^31 + 52") << false << 2147483700LL;
        QTest::newRow("sector 2^32 + 6") << true << 4294967302LL;
    }

    void largeCodesChosenInThePicker()
    {
        QFETCH(bool, setor);
        QFETCH(qint64, codigo);
        const QString nome = QStringLiteral("ZETA DE CODIGO LONGO");
        // The row with the large code is added to the sector table or the community table, named
        // so that "ZETA" finds only it.
        if (setor)
            db()->execute(QStringLiteral("INSERT INTO VORN_SETORES (CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, "
                                         "SITUACAO, PERTENCE, CODUNIDADE) VALUES (:C, 'ZETA', :N, "
                                         "'2020-01-01 00:00:00', 'ATIVO', 'NAO', 1)"),
                          {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), nome}});
        else
            db()->execute(QStringLiteral("INSERT INTO VORN_COMEXTERNA (CODCOMEXTERNA, NOME) VALUES (:C, :N)"),
                          {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), nome}});
        // Committed so the window opened next finds the row.
        if (!db()->autoCommit())
            db()->commit();
        QPointer<TFCadProcessos> w = abre();
        acao(w, "actNovo")->trigger();
        typeText(controle<QLineEdit>(w, "MaskEditNrProcesso"), QStringLiteral("88"));
        controle<QPlainTextEdit>(w, "DBMemoAssunto")->setFocus();
        QTest::keyClicks(controle<QPlainTextEdit>(w, "DBMemoAssunto"), QStringLiteral("Codigo longo"));
        // The page matching the row's kind is made current before its picker button is pressed.
        controle<QTabWidget>(w, "PageControlOrigem")
            ->setCurrentWidget(setor ? controle<QWidget>(w, "TabSheetSetor")
                                     : controle<QWidget>(w, "TabSheetComunidade"));
        escolheNoPicker(QStringLiteral("ZETA"));
        QTest::mouseClick(setor ? controle<QToolButton>(w, "SpeedButtonPesqSetor")
                                : controle<QToolButton>(w, "SpeedButtonPesqComunidade"),
                          Qt::LeftButton);
        // Checked right after the picker, so a failure there is reported before the save is tried.
        verifica();
        escolheSetorInicial(w, 6);
        esperaCaixa(QStringLiteral("O processo: [ 54321000088 ] foi incluído com sucesso"));
        acao(w, "actSalvar")->trigger();
        verifica();
        // The code is compared through the origin column of its kind, formatted from the qint64 so
        // all its digits reach the SQL.
        const QString coluna = setor ? QStringLiteral("CODSETOR") : QStringLiteral("CODCOMEXTERNA");
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_PROCESSOS where NRPROCESSO = 54321000088 and %1 = %2 "
                                       "and NOMEINTERESSADO = '%3'")
                            .arg(coluna)
                            .arg(codigo)
                            .arg(nome))
                     .toInt(),
                 1);
    }

    void staffChoiceAndPageChange()
    {
        QPointer<TFCadProcessos> w = abre();
        preenche(w, QStringLiteral("9"), 6);
        // The community member chosen by preenche holds code 1 before the page changes.
        QCOMPARE(w->cadastro().CODCOMEXTERNA->value().toInt(), 1);
        // Moving to the staff page during an insert clears the community code and its name box.
        controle<QTabWidget>(w, "PageControlOrigem")->setCurrentWidget(controle<QWidget>(w, "TabSheetServidor"));
        // Changing the page while inserting drops the origin chosen.
        QVERIFY(w->cadastro().CODCOMEXTERNA->isNull());
        QVERIFY(controle<QLineEdit>(w, "EditNomeComunidade")->text().isEmpty());
        // Codes of every other kind held before the choice: the staff member's replaces them all.
        w->cadastro().CODSETOR->setValue(4);
        w->cadastro().CODUSUARIO->setValue(20);
        w->cadastro().CODCOMEXTERNA->setValue(1);
        escolheNoPicker(QStringLiteral("CARLA"));
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButtonPesqServidor"), Qt::LeftButton);
        verifica();
        // Carla Menezes is staff member 3, and ORIGEM becomes 2, the staff kind.
        QCOMPARE(w->cadastro().ORIGEM->value().toInt(), 2);
        QCOMPARE(w->cadastro().CODUSUARIO->value().toInt(), 3);
        QVERIFY(w->cadastro().CODSETOR->isNull() && w->cadastro().CODCOMEXTERNA->isNull());
        QCOMPARE(controle<QLineEdit>(w, "EditNomeServidor")->text(), QStringLiteral("Carla Menezes"));

        // Moving to the student page clears the staff member's code as well, so saving now is
        // refused for lack of origin.
        controle<QTabWidget>(w, "PageControlOrigem")->setCurrentWidget(controle<QWidget>(w, "TabSheetAluno"));
        QVERIFY(w->cadastro().CODUSUARIO->isNull());
        // The refusal box is queued before the save, answered with OK; the insert stays pending.
        esperaCaixa(kSemOrigem);
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
    }

    void typedStudentNameKeepsCode()
    {
        QPointer<TFCadProcessos> w = abre();
        preenche(w, QStringLiteral("10"), 6);
        controle<QTabWidget>(w, "PageControlOrigem")->setCurrentWidget(controle<QWidget>(w, "TabSheetAluno"));
        m_driver->thenWindow("TfrmPesquisaTabelas", [this](QWidget *win) {
            auto *p = qobject_cast<TfrmPesquisaTabelas *>(win);
            // The search button with an empty value lists every student, and Return chooses the
            // first row.
            QTest::mouseClick(controle<QToolButton>(p, "SpeedButton1"), Qt::LeftButton);  // empty value: the whole list
            QTest::keyClick(controle<QTableView>(p, "DBGrid1"), Qt::Key_Return);
        });
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButtonPesqAluno"), Qt::LeftButton);
        verifica();
        // Whichever student came first, its code is kept to check against the stored row.
        const int aluno = w->cadastro().CODUSUARIO->value().toInt();
        QVERIFY(aluno > 0);
        // Typing over the student's name changes the name only; the code chosen in the picker is
        // kept.
        retype(controle<QLineEdit>(w, "EditNomeAluno"), QStringLiteral("Nome digitado"));
        esperaCaixa(QStringLiteral("O processo: [ 54321000010 ] foi incluído com sucesso"));
        acao(w, "actSalvar")->trigger();
        verifica();
        // Stored with origin kind 1, the picked student's code and the name as typed.
        QCOMPARE(conta("VORN_PROCESSOS", QStringLiteral("ORIGEM = 1 AND CODUSUARIO = %1 AND "
                                                        "NOMEINTERESSADO = 'Nome digitado'")
                                             .arg(aluno)),
                 1);
    }

    void browsingLeavesOriginAlone()
    {
        QPointer<TFCadProcessos> w = abre();
        // Nothing is being changed: the pickers and registries cannot be
        // pressed, editing an empty list starts nothing.
        const QList<QToolButton *> botoes{controle<QToolButton>(w, "SpeedButtonPesqSetor"),
                                          controle<QToolButton>(w, "SpeedButtonPesqAluno"),
                                          controle<QToolButton>(w, "SpeedButtonPesqServidor"),
                                          controle<QToolButton>(w, "SpeedButtonPesqComunidade"),
                                          controle<QToolButton>(w, "SpeedButtonCadComExterna"),
                                          controle<QToolButton>(w, "SpeedButtonCadTipoProcesso")};
        // Pickers and registry buttons are disabled while browsing, enabled during an insert and
        // disabled again after the cancel.
        for (QToolButton *b : botoes)
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        acao(w, "actNovo")->trigger();
        for (QToolButton *b : botoes)
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        acao(w, "actCancelar")->trigger();
        for (QToolButton *b : botoes)
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // Editing an empty list starts neither an edit nor a transaction.
        acao(w, "actEditar")->trigger();
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
        // A page change while browsing an empty list, checked by verifica to bring no box.
        controle<QTabWidget>(w, "PageControlOrigem")->setCurrentWidget(controle<QWidget>(w, "TabSheetSetor"));
        verifica();

        // A found dossier, browsed: bringing each other page to the front
        // keeps its origin's codes and name.
        localiza(w, QStringLiteral("54321000123"));
        verifica();
        const QString nome = QStringLiteral("Departamento de Contabilidade e Finanças");
        QCOMPARE(controle<QLineEdit>(w, "EditNomeSetor")->text(), nome);
        // The sector page comes last so the loop ends on the dossier's own page; browsing leaves
        // ORIGEM 0, the sector kind, sector 4, and both other codes null on every page.
        for (QWidget *pagina : {controle<QWidget>(w, "TabSheetAluno"), controle<QWidget>(w, "TabSheetServidor"),
                                controle<QWidget>(w, "TabSheetComunidade"), controle<QWidget>(w, "TabSheetSetor")}) {
            controle<QTabWidget>(w, "PageControlOrigem")->setCurrentWidget(pagina);
            QCOMPARE(w->query()->state(), RecordSet::State::Browse);
            // ORIGEM 0 is the sector kind, the same mapping originColumns checks.
            QCOMPARE(w->cadastro().ORIGEM->value().toInt(), 0);
            QCOMPARE(w->cadastro().CODSETOR->value().toInt(), 4);
            QVERIFY(w->cadastro().CODUSUARIO->isNull() && w->cadastro().CODCOMEXTERNA->isNull());
            QCOMPARE(controle<QLineEdit>(w, "EditNomeSetor")->text(), nome);
            QCOMPARE(w->cadastro().NOMEINTERESSADO->asString(), nome);
        }
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
    }

    // Opens the type or community registry from the dossier window's button,
    // adds "NOVO DO DOSSIE" there or not, runs antesDeFechar, and closes it.
    void registraPeloBotao(TFCadProcessos *w, bool tipo, bool adiciona, const std::function<void()> &antesDeFechar = {})
    {
        // The registry's window is answered inside the driver while the dossier window waits for
        // the click below to return.
        m_driver->thenWindow(tipo ? "TFcadTiposProcesso" : "TFcadComunidade",
                             [this, adiciona, antesDeFechar](QWidget *win) {
                                 // Both registries are cast to TFcadSimples, whose actions and
                                 // DBEdit1 they share.
                                 auto *r = qobject_cast<TFcadSimples *>(win);
                                 r->activateWindow();
                                 if (!QTest::qWaitForWindowActive(r))
                                     qWarning("the registry did not become active");
                                 if (adiciona) {
                                     // A new row is typed in lower case; the checks later look for
                                     // "NOVO DO DOSSIE", so the registry stores and shows it
                                     // upper-cased.
                                     acao(r, "actNovo")->trigger();
                                     typeText(controle<QLineEdit>(r, "DBEdit1"), QStringLiteral("novo do dossie"));
                                     acao(r, "actSalvar")->trigger();
                                 }
                                 // Runs with the registry still open and its row saved, which is
                                 // where registriesOpenedFromTheWindow adds another workstation's
                                 // row.
                                 if (antesDeFechar)
                                     antesDeFechar();
                                 acao(r, "actFechar")->trigger();
                             });
        // The button picks the registry: the type registry or the community registry.
        QTest::mouseClick(tipo ? controle<QToolButton>(w, "SpeedButtonCadTipoProcesso")
                               : controle<QToolButton>(w, "SpeedButtonCadComExterna"),
                          Qt::LeftButton);
        verifica();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // A type registered inside a dossier that is then given up is rolled
    // back with it, and leaves the type selector too.
    void typeOfAGivenUpDossierLeavesTheList()
    {
        QPointer<TFCadProcessos> w = abre();
        preenche(w, QStringLiteral("322"), 6);
        // The type is added from the registry while the new dossier is still pending.
        registraPeloBotao(w, true, true);
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBox1")->currentText(), QStringLiteral("NOVO DO DOSSIE"));
        // Cancelling the dossier rolls back the type saved inside its transaction and takes it out
        // of the selector too.
        acao(w, "actCancelar")->trigger();
        QCOMPARE(conta("VORN_TIPOPROCESSOS", "DESCRICAO = 'NOVO DO DOSSIE'"), 0);
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBox1")->findText(QStringLiteral("NOVO DO DOSSIE")), -1);
    }

    void registriesOpenedFromTheWindow_data()
    {
        QTest::addColumn<bool>("tipo");
        QTest::addColumn<bool>("adiciona");
        // Another workstation commits a row of the same registry while it is
        // open, after the row added there: the dossier still takes its own.
        QTest::addColumn<bool>("outraEstacao");
        // Each of the four cases runs twice, once with another workstation's row added while the
        // registry is open, eight rows in all.
        for (bool outra : {false, true}) {
            const char *sufixo = outra ? ", another workstation adding one meanwhile" : "";
            QTest::addRow("new type%s", sufixo) << true << true << outra;
            QTest::addRow("type registry closed without adding%s", sufixo) << true << false << outra;
            QTest::addRow("new community member%s", sufixo) << false << true << outra;
            QTest::addRow("community registry closed without adding%s", sufixo) << false << false << outra;
        }
    }

    void registriesOpenedFromTheWindow()
    {
        QFETCH(bool, tipo);
        QFETCH(bool, adiciona);
        QFETCH(bool, outraEstacao);
        // The embedded database gets only the four rows without another workstation.
        if (outraEstacao && TestDatabase::backend() == ConnectionSettings::Backend::Sqlite)
            QSKIP("the embedded file lets no other writer in while a save is pending");
        QPointer<TFCadProcessos> w = abre();
        preenche(w, QStringLiteral("321"), 6);
        // Kept to check that closing the type registry without adding leaves the dossier's type
        // unchanged.
        const QVariant tipoAntes = w->cadastro().CODTIPOPROCESSO->value();
        registraPeloBotao(w, tipo, adiciona, [this, tipo, outraEstacao] {
            if (!outraEstacao)
                return;
            // Inserted with code 0 after the registry's own row, so a look-up of "the newest row"
            // would take this one and not the dossier's.
            db()->execute(tipo ? QStringLiteral("INSERT INTO VORN_TIPOPROCESSOS (DESCRICAO, CODTIPOPROCESSO) "
                                                "VALUES ('DE OUTRA ESTACAO', 0)")
                               : QStringLiteral("INSERT INTO VORN_COMEXTERNA (CODCOMEXTERNA, NOME) "
                                                "VALUES (0, 'DE OUTRA ESTACAO')"));
        });
        // The registry's save does not end the dossier's transaction: it is still at level 1.
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 1);
        if (tipo) {
            if (adiciona) {
                QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBox1")->currentText(),
                         QStringLiteral("NOVO DO DOSSIE"));
            } else {
                // Without a new type the dossier keeps the type it had before the registry opened.
                QCOMPARE(w->cadastro().CODTIPOPROCESSO->value(), tipoAntes);
            }
        } else {
            QCOMPARE(controle<QLineEdit>(w, "EditNomeComunidade")->text(),
                     adiciona ? QStringLiteral("NOVO DO DOSSIE") : QStringLiteral("Associação de Pais e Mestres"));
        }
        esperaCaixa(QStringLiteral("O processo: [ 54321000321 ] foi incluído com sucesso"));
        acao(w, "actSalvar")->trigger();
        verifica();
        // Counted by joining the dossier to the registry row by code, so the dossier must point at
        // the very row added, not at another workstation's.
        if (tipo)
            QCOMPARE(conta("VORN_PROCESSOS P, VORN_TIPOPROCESSOS T",
                           "P.NRPROCESSO = 54321000321 AND T.CODTIPOPROCESSO = P.CODTIPOPROCESSO "
                           "AND T.DESCRICAO = 'NOVO DO DOSSIE'"),
                     adiciona ? 1 : 0);
        else
            QCOMPARE(conta("VORN_PROCESSOS P, VORN_COMEXTERNA C",
                           "P.NRPROCESSO = 54321000321 AND P.ORIGEM = 3 AND C.CODCOMEXTERNA = P.CODCOMEXTERNA "
                           "AND C.NOME = P.NOMEINTERESSADO AND C.NOME = 'NOVO DO DOSSIE'"),
                     adiciona ? 1 : 0);
    }

    // Ctrl+F while a new dossier is being typed asks first: Yes saves it and
    // then searches, No drops it and searches, Cancel stays with it as typed.
    void findWhileTypingAsksFirst_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("pesquisa");
        QTest::addColumn<int>("gravados");
        // Yes saves the new dossier, then searches; No drops it and searches; Cancel neither saves
        // nor searches.
        QTest::newRow("Yes") << int(MessageBox::Yes) << true << 1;
        QTest::newRow("No") << int(MessageBox::No) << true << 0;
        QTest::newRow("Cancel") << int(MessageBox::Cancel) << false << 0;
    }

    void findWhileTypingAsksFirst()
    {
        QFETCH(int, resposta);
        QFETCH(bool, pesquisa);
        QFETCH(int, gravados);
        QPointer<TFCadProcessos> w = abre();
        preenche(w, QStringLiteral("611"), 6);
        // The question's answer comes first; after Yes, the success box follows it.
        esperaPerguntaSalvar(MessageBox::Botao(resposta));
        if (resposta == MessageBox::Yes)
            esperaCaixa(QStringLiteral("O processo: [ 54321000611 ] foi incluído com sucesso"));
        // The search is queued only where it opens, and is cancelled, so the window ends on an
        // empty list.
        if (pesquisa)
            procuraNumero(QStringLiteral("54321000123"), false);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Ctrl+F is pressed in the subject box, the place a user would be typing.
        controle<QPlainTextEdit>(w, "DBMemoAssunto")->setFocus();
        QTest::keyClick(controle<QPlainTextEdit>(w, "DBMemoAssunto"), Qt::Key_F, Qt::ControlModifier);
        verifica();
        // The number 54321000611 is stored only after Yes.
        QCOMPARE(conta("VORN_PROCESSOS", "NRPROCESSO = 54321000611"), gravados);
        if (pesquisa) {
            QCOMPARE(w->query()->state(), RecordSet::State::Browse);
            QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
        } else {
            QCOMPARE(w->query()->state(), RecordSet::State::Insert);
            QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(), QStringLiteral("611"));
            QCOMPARE(controle<QLineEdit>(w, "EditNomeComunidade")->text(),
                     QStringLiteral("Associação de Pais e Mestres"));
            // Cancel leaves the typed dossier whole, its number, origin name and open transaction
            // included.
            QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 1);
        }
    }

    void lookUpAndCoverSheet()
    {
        QPointer<TFCadProcessos> w = abre();
        localiza(w, QStringLiteral("54321000123"));
        verifica();
        // The found dossier's number shows as its six-digit sequence, and its origin on the sector
        // page.
        QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(), QStringLiteral("000123"));
        QCOMPARE(controle<QTabWidget>(w, "PageControlOrigem")->currentWidget(), controle<QWidget>(w, "TabSheetSetor"));
        QCOMPARE(controle<QLineEdit>(w, "EditNomeSetor")->text(),
                 QStringLiteral("Departamento de Contabilidade e Finanças"));
        QVERIFY(controle<QToolButton>(w, "SpeedButtonEtq")->isEnabled());
        QVERIFY(controle<QGroupBox>(w, "GroupBoxTramitacao")->isVisible());
        QVERIFY(!controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->isEnabled());
        // The initial sector shows the sector of the dossier's first move, 6, and cannot be
        // changed.
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentData().toInt(), 6);

        // The PDF goes to a temporary directory removed when dir leaves scope.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));
        bool maximizada = false;
        // Any window that is not the report preview is closed and ignored; the preview's report is
        // written to the PDF before it closes.
        m_driver->then([&](QWidget *win) {
            auto *preview = qobject_cast<ReportPreview *>(win);
            // The comma expression closes the window and returns from the void callback in one
            // statement.
            if (!preview)
                return win->close(), void();
            maximizada = preview->isMaximized();
            // Written from the preview's report, then the preview closes through its own action.
            writePdf(preview->report(), pdf, {0, 0});
            controle<QAction>(preview, "actFechar")->trigger();
        });
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButtonEtq"), Qt::LeftButton);
        verifica();
        // The preview opens maximized.
        QVERIFY(maximizada);
        QStringList numeros, setores;
        // The words of the PDF are scanned for stored numbers with the unit's dot and for the
        // sector word "Protocolo".
        for (const PdfWord &word : pdfWords(pdf)) {
            if (word.text.startsWith(QLatin1String("54321.")))
                numeros << word.text;
            if (word.text == QLatin1String("Protocolo"))
                setores << word.text;
        }
        // Both blocks of the sheet carry the same formatted number.
        QCOMPARE(numeros, (QStringList{"54321.000123/2005-60", "54321.000123/2005-60"}));
        QCOMPARE(setores.size(), 2);  // "Coordenação de Protocolo" in both blocks
        // "Imp.Etiqueta" prints the short number's barcode too, which a scanner reads back.
        QCOMPARE(codigosLidos({pdfPage(pdf, 0, 300)}).value(0), QStringList{QStringLiteral("CODE-128:000123/2005")});

        // A new dossier saved after the look-up is the one shown then, whole,
        // and the one whose cover sheet prints; not the one found before.
        preenche(w, QStringLiteral("4"), 8);
        // During the insert the initial sector can be chosen again.
        QVERIFY(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->isEnabled());
        esperaCaixa(QStringLiteral("O processo: [ 54321000004 ] foi incluído com sucesso"));
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(w->cadastro().NRPROCESSO->asInteger(), 54321000004LL);
        QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(), QStringLiteral("000004"));
        QCOMPARE(controle<QTabWidget>(w, "PageControlOrigem")->currentWidget(),
                 controle<QWidget>(w, "TabSheetComunidade"));
        QCOMPARE(controle<QLineEdit>(w, "EditNomeComunidade")->text(), QStringLiteral("Associação de Pais e Mestres"));
        QVERIFY(controle<QLineEdit>(w, "EditNomeSetor")->text().isEmpty());
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentData().toInt(), 8);
        QVERIFY(!controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->isEnabled());
        // The cover sheet now carries the new dossier's number, not the one found before.
        QCOMPARE(w->folhaDeRosto().numero.left(13), QStringLiteral("54321.000004/"));
    }

    // A new dossier abandoned after a look-up, by "&Cancelar" or by a save the
    // server refuses (no subject), puts the found dossier back on screen: its
    // number and origin too, so that editing it saves them and not the
    // abandoned dossier's.
    void foundDossierShownWholeAfterANewOneIsAbandoned_data()
    {
        QTest::addColumn<bool>("salvando");
        QTest::newRow("cancelled") << false;
        QTest::newRow("save refused") << true;
    }
    void foundDossierShownWholeAfterANewOneIsAbandoned()
    {
        QFETCH(bool, salvando);
        // Dossier 1 is found first, then a new one is typed over it.
        QPointer<TFCadProcessos> w = abre();
        localiza(w, QStringLiteral("54321000123"));
        verifica();
        preenche(w, QStringLiteral("501"), 6);
        QCOMPARE(controle<QLineEdit>(w, "EditNomeComunidade")->text(), QStringLiteral("Associação de Pais e Mestres"));
        if (salvando) {
            // An empty subject makes the server refuse the save, which comes through the driver's
            // error box.
            controle<QPlainTextEdit>(w, "DBMemoAssunto")->clear();
            esperaErroAoSalvar();
            acao(w, "actSalvar")->trigger();
        } else {
            acao(w, "actCancelar")->trigger();
        }
        verifica();
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        // Either way the found dossier, code 1, is back with its number, its sector page and its
        // sector name, and the community name of the abandoned one is gone.
        QCOMPARE(w->cadastro().CODPROCESSO->asInteger(), 1);
        QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(), QStringLiteral("000123"));
        QCOMPARE(controle<QTabWidget>(w, "PageControlOrigem")->currentWidget(), controle<QWidget>(w, "TabSheetSetor"));
        QCOMPARE(controle<QLineEdit>(w, "EditNomeSetor")->text(),
                 QStringLiteral("Departamento de Contabilidade e Finanças"));
        QVERIFY(controle<QLineEdit>(w, "EditNomeComunidade")->text().isEmpty());

        // Editing and saving the found dossier must store its own number and name, not those of
        // the abandoned one.
        acao(w, "actEditar")->trigger();
        revisaAssunto(w);
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(conta("VORN_PROCESSOS", "CODPROCESSO = 1 AND ASSUNTO LIKE '%(revisto)' AND NRPROCESSO = 54321000123 "
                                         "AND NOMEINTERESSADO = 'Departamento de Contabilidade e Finanças'"),
                 1);
        // The abandoned number was never stored.
        QCOMPARE(conta("VORN_PROCESSOS", "NRPROCESSO = 54321000501"), 0);
    }

    // Tab goes from the number down the window to the initial sector, the
    // subject box included (a tab is not typed into it), skipping the pages
    // hidden behind the one showing.
    void tabGoesTopToBottom()
    {
        QPointer<TFCadProcessos> w = abre();
        acao(w, "actNovo")->trigger();
        QCOMPARE(QApplication::focusWidget(), controle<QLineEdit>(w, "MaskEditNrProcesso"));
        // The expected stops after the number box; the community page is the one showing, so only
        // its widgets come between the tab widget and the initial sector.
        const QList<QWidget *> esperado{controle<DBDateEdit>(w, "DBDateEditData"),
                                        controle<QPlainTextEdit>(w, "DBMemoAssunto"),
                                        controle<DBLookupComboBox>(w, "DBLookupComboBox1"),
                                        controle<QToolButton>(w, "SpeedButtonCadTipoProcesso"),
                                        controle<QTabWidget>(w, "PageControlOrigem"),
                                        controle<QLineEdit>(w, "EditNomeComunidade"),
                                        controle<QToolButton>(w, "SpeedButtonPesqComunidade"),
                                        controle<QToolButton>(w, "SpeedButtonCadComExterna"),
                                        controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")};
        QStringList visto, queria;
        // Each step presses Tab on the current focus widget and records the name and class of the
        // widget that gets focus.
        for (QWidget *proximo : esperado) {
            // A focus widget inside a compound control also counts, through isAncestorOf below.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *foco = QApplication::focusWidget();
            visto << (foco ? foco->objectName() + u'/' + QString::fromLatin1(foco->metaObject()->className())
                           : QString());
            queria << proximo->objectName();
            // A star marks a stop that is neither the widget expected nor inside it.
            if (foco != proximo && !proximo->isAncestorOf(foco))
                visto.last().prepend(u'*');
        }
        // On failure both lists are printed, the stops reached and those wanted, the starred ones
        // showing where the order broke.
        QVERIFY2(!visto.join(u' ').contains(u'*'), qPrintable(visto.join(u' ') + u'\n' + queria.join(u' ')));
        // The subject is still empty, so the Tab that left it was not typed into it.
        QVERIFY(w->cadastro().ASSUNTO->asString().isEmpty());
        acao(w, "actCancelar")->trigger();
    }

    // "&Novo" after a look-up keeps the number found in its box, selected:
    // the sequence typed next replaces it rather than being dropped at the
    // box's six digits.
    void newNumberTypedOverTheOneFound()
    {
        QPointer<TFCadProcessos> w = abre();
        localiza(w, QStringLiteral("54321000123"));
        verifica();
        acao(w, "actNovo")->trigger();
        // The found sequence stays in the box after actNovo, and is selected so typed digits
        // replace it.
        QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(), QStringLiteral("000123"));
        // "778" replaces "000123" instead of being refused by the six-digit limit.
        QTest::keyClicks(controle<QLineEdit>(w, "MaskEditNrProcesso"), QStringLiteral("778"));
        QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(), QStringLiteral("778"));
        acao(w, "actCancelar")->trigger();
    }

    // The dossiers of 2005 in unit 1 are 1 and 2, whose first moves went to
    // sectors 6 and 8: found both, the second chosen. Whatever dossier the
    // list shows (after a new one is abandoned, after "Próximo >"), the boxes
    // no field binds, the cover sheet and the sector list are its own, so an
    // edit saves its number and name and leaves its first move as it was.
    void boxesFollowTheListedDossier()
    {
        QPointer<TFCadProcessos> w = abre();
        // Dossier 1's first move went to sector 6, dossier 2's to sector 8.
        const QHash<int, int> primeiroSetor{{1, 6}, {2, 8}};
        auto mostraOListado = [&] {
            const int codigo = w->cadastro().CODPROCESSO->asInteger();
            QCOMPARE(controle<QLineEdit>(w, "MaskEditNrProcesso")->text(),
                     QString::number(qint64(w->cadastro().NRPROCESSO->asFloat())).mid(5, 6));
            // The cover sheet's interested party, the initial sector and its disabled state must
            // all belong to the dossier shown.
            QCOMPARE(w->folhaDeRosto().interessado, w->cadastro().NOMEINTERESSADO->asString());
            QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentData().toInt(),
                     primeiroSetor.value(codigo));
            QVERIFY(!controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->isEnabled());
        };
        // A search by ANO 2005 returns both dossiers; the grid moves down until the window holds
        // dossier 2.
        procura(QStringLiteral("ANO"), QStringLiteral("2005"), true,
                [w] { return w->cadastro().CODPROCESSO->asInteger() == 2; });
        acao(w, "actLocalizar")->trigger();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        verifica();
        QCOMPARE(w->folhaDeRosto().interessado, QStringLiteral("João Pedro Almeida"));
        mostraOListado();

        // A new dossier typed and cancelled must bring the listed dossier back whole.
        preenche(w, QStringLiteral("501"), 8);
        acao(w, "actCancelar")->trigger();
        mostraOListado();

        const int antes = w->cadastro().CODPROCESSO->asInteger();
        // "Próximo >" moves to the other dossier found, whose boxes must follow too.
        acao(w, "actLocalizarProxima")->trigger();
        verifica();
        const int depois = w->cadastro().CODPROCESSO->asInteger();
        QVERIFY(depois != antes);
        mostraOListado();
        const QString nome = w->cadastro().NOMEINTERESSADO->asString();
        // NRPROCESSO is read as a float and truncated to its integer, the number the edit must
        // save again unchanged.
        const qint64 numero = qint64(w->cadastro().NRPROCESSO->asFloat());
        acao(w, "actEditar")->trigger();
        revisaAssunto(w);
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(conta("VORN_PROCESSOS",
                       QStringLiteral("CODPROCESSO = %1 AND NRPROCESSO = %2 AND NOMEINTERESSADO = '%3' "
                                      "AND ASSUNTO LIKE '%(revisto)'")
                           .arg(depois)
                           .arg(numero)
                           .arg(nome)),
                 1);
        // Both found numbers are still in the table, unchanged by the edit.
        QCOMPARE(conta("VORN_PROCESSOS", "NRPROCESSO IN (54321000123, 54321000124)"), 2);
        // AND binds before OR: first move 1 to sector 6 or move 4 to sector 8, both still as they
        // were, so the count is 2.
        QCOMPARE(conta("VORN_TRAMITACOES",
                       "CODTRAMITACAO = 1 AND CODSETOR_DES = 6 OR CODTRAMITACAO = 4 AND CODSETOR_DES = 8"),
                 2);
    }

    void editFoundDossierCallsProcedureAgain()
    {
        // Dossier 1 first went to a sector since closed (14), which the list
        // of active sectors lacks: its look-up leaves the list on the sector
        // chosen before, 8, and the edit's save passes that one.
        db()->execute(QStringLiteral("UPDATE VORN_TRAMITACOES SET CODSETOR = 14, CODSETOR_DES = 14 "
                                     "WHERE CODTRAMITACAO = 1"));
        if (!db()->autoCommit())
            db()->commit();
        QPointer<TFCadProcessos> w = abre();
        // Sector 8 is chosen before the look-up, the choice the look-up then leaves in place.
        escolheSetorInicial(w, 8);
        localiza(w, QStringLiteral("54321000123"));
        // The list has no sector 14, so it stays on 8.
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentData().toInt(), 8);
        acao(w, "actEditar")->trigger();
        // During an edit the initial routing group is hidden, and the origin page is the sector
        // page.
        QVERIFY(!controle<QGroupBox>(w, "GroupBoxTramitacao")->isVisible());
        QCOMPARE(controle<QTabWidget>(w, "PageControlOrigem")->currentWidget(), controle<QWidget>(w, "TabSheetSetor"));
        // Trying to clear the read-only sector name changes nothing.
        retype(controle<QLineEdit>(w, "EditNomeSetor"), QString());  // read-only: nothing changes
        revisaAssunto(w);
        acao(w, "actSalvar")->trigger();  // no success box for an edit
        verifica();
        QVERIFY(w->salvo());
        QCOMPARE(conta("VORN_PROCESSOS",
                       "CODPROCESSO = 1 AND ASSUNTO LIKE '%(revisto)' AND NRPROCESSO = 54321000123 "
                       "AND ANO = 2005 AND NOMEINTERESSADO = 'Departamento de Contabilidade e Finanças'"),
                 1);
        // The procedure ran again and rewrote the first move with sector 8;
        // the later moves are as they were and none was added.
        QCOMPARE(conta("VORN_TRAMITACOES", "CODPROCESSO = 1"), 3);
        // The first move, code 1, now goes to sector 8, the sector the save passed.
        QCOMPARE(conta("VORN_TRAMITACOES", "CODPROCESSO = 1 AND CODTRAMITACAO = 1 AND CODSETOR_DES = 8"), 1);
        QCOMPARE(conta("VORN_TRAMITACOES", "CODPROCESSO = 1 AND (CODTRAMITACAO = 2 AND CODSETOR_DES = 4 "
                                           "OR CODTRAMITACAO = 3 AND CODSETOR_DES = 3)"),
                 2);
    }

    void editSavesWithoutInitialSector_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("tramitacoes");
        // Found before any sector was chosen: the look-up leaves the list
        // where it opened, on its first row, which the selector does not show.
        QTest::newRow("dossier without moves") << "DELETE FROM VORN_TRAMITACOES WHERE CODPROCESSO = 6"
                                               << "54321000002" << 6 << 1;
        // No sector to offer at all: the procedure gets no sector.
        QTest::newRow("unit without active sectors")
            << "UPDATE VORN_SETORES SET SITUACAO = 'INATIVO' WHERE CODUNIDADE = 1"
            << "54321000123" << 1 << 3;
    }

    void editSavesWithoutInitialSector()
    {
        QFETCH(QString, preparo);
        QFETCH(QString, numero);
        QFETCH(int, codigo);
        QFETCH(int, tramitacoes);
        // The preparation statement empties one dossier's moves or makes all of unit 1's sectors
        // inactive.
        db()->execute(preparo);
        if (!db()->autoCommit())
            db()->commit();
        QPointer<TFCadProcessos> w = abre();
        localiza(w, numero);
        acao(w, "actEditar")->trigger();
        // The selector shows no sector when the edit starts, in both cases.
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentIndex(), -1);
        revisaAssunto(w);
        acao(w, "actSalvar")->trigger();  // neither a refusal nor an error box
        verifica();
        QVERIFY(w->salvo());
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
        QCOMPARE(conta("VORN_PROCESSOS", QStringLiteral("CODPROCESSO = %1 AND ASSUNTO LIKE '%(revisto)'").arg(codigo)),
                 1);
        // Dossier 6 had its moves deleted, so its expected count of 1 is a move the edit's save
        // created; dossier 1 keeps its three.
        QCOMPARE(conta("VORN_TRAMITACOES", QStringLiteral("CODPROCESSO = %1").arg(codigo)), tramitacoes);
        // Only when the list has rows, the move checked goes to the sector in the list's current
        // row.
        if (!w->cadastro().setores->isEmpty())
            QCOMPARE(conta("VORN_TRAMITACOES", QStringLiteral("CODPROCESSO = %1 AND CODSETOR_DES = %2")
                                                   .arg(codigo)
                                                   .arg(w->cadastro().setores->fieldByName("CODSETOR")->asInteger())),
                     1);
    }

    void lookUpEdgeCases()
    {
        // Moves sharing the earliest date: the lowest code is the first.
        db()->execute(QStringLiteral("INSERT INTO VORN_TRAMITACOES (CODTRAMITACAO, CODPROCESSO, CODSETOR, "
                                     "CODSETOR_DES, DATA, CODUSUARIO) VALUES (50, 2, 7, 7, '2005-04-02 11:10:00', 1)"));
        // A dossier without moves.
        db()->execute(QStringLiteral("DELETE FROM VORN_TRAMITACOES WHERE CODPROCESSO = 6"));
        // Both changes committed before the window opens.
        if (!db()->autoCommit())
            db()->commit();
        QPointer<TFCadProcessos> w = abre();
        localiza(w, QStringLiteral("54321000124"));
        verifica();
        // Dossier 2 is shown with sector 8, the move with the lowest code among those with the
        // earliest date, and on the student page.
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentData().toInt(), 8);
        QCOMPARE(controle<QTabWidget>(w, "PageControlOrigem")->currentWidget(), controle<QWidget>(w, "TabSheetAluno"));

        localiza(w, QStringLiteral("54321000002"));
        verifica();
        QCOMPARE(controle<QTabWidget>(w, "PageControlOrigem")->currentWidget(),
                 controle<QWidget>(w, "TabSheetComunidade"));
        QCOMPARE(controle<QLineEdit>(w, "EditNomeComunidade")->text(), QStringLiteral("Maria das Graças Silva"));
        // Dossier 6 has no moves, so its look-up leaves the selector on 8, where dossier 2 left
        // it.
        QCOMPARE(controle<DBLookupComboBox>(w, "DBLookupComboBoxSetorInicial")->currentData().toInt(),
                 8);  // left where it was
        // The cover sheet cannot be built without a destination sector; the driver records the
        // error and no preview opens.
        m_driver->expectError();
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButtonEtq"), Qt::LeftButton);
        verifica();  // the error box, no preview
        QCOMPARE(m_driver->errors(), QStringList{QStringLiteral("Processo sem tramitação: não há setor de destino "
                                                                "(NOMESETOR) para a folha de rosto")});
    }

    void lookUpEndingWithoutDossier()
    {
        QPointer<TFCadProcessos> w = abre();
        // Text typed into boxes no field binds, to show a search with no result clears them.
        typeText(controle<QLineEdit>(w, "MaskEditNrProcesso"), QStringLiteral("42"));
        typeText(controle<QLineEdit>(w, "EditNomeComunidade"), QStringLiteral("x"));
        // The search is answered with a number no dossier has and then cancelled.
        procuraNumero(QStringLiteral("99999999999"), false);
        // The driver expects the information box with its title and text, answered by closing it.
        m_driver->expectBox(QStringLiteral("Information"), QMessageBox::Information,
                            QStringLiteral("A pesquisa não encontrou ocorrências!"));
        acao(w, "actLocalizar")->trigger();
        verifica();  // no error box
        // The list is empty, both boxes are cleared, and the cover sheet cannot be printed.
        QVERIFY(w->query()->isEmpty());
        QVERIFY(controle<QLineEdit>(w, "MaskEditNrProcesso")->text().isEmpty());
        QVERIFY(controle<QLineEdit>(w, "EditNomeComunidade")->text().isEmpty());
        QVERIFY(!controle<QToolButton>(w, "SpeedButtonEtq")->isEnabled());
    }

    void foundStaffDossierOnItsPage()
    {
        // Dossier 3 is moved to unit 1 so the window's unit filter finds it.
        db()->execute(QStringLiteral("UPDATE VORN_PROCESSOS SET CODUNIDADE = 1 WHERE CODPROCESSO = 3"));
        if (!db()->autoCommit())
            db()->commit();
        QPointer<TFCadProcessos> w = abre();
        localiza(w, QStringLiteral("23456000060"));
        verifica();
        QCOMPARE(controle<QTabWidget>(w, "PageControlOrigem")->currentWidget(),
                 controle<QWidget>(w, "TabSheetServidor"));
        QCOMPARE(controle<QLineEdit>(w, "EditNomeServidor")->text(), QStringLiteral("Bruno Carvalho Lima"));
        // The cover sheet keeps the stored number's own unit code, 23456, not the session unit's
        // 54321.
        QCOMPARE(w->folhaDeRosto().numero.left(13), QStringLiteral("23456.000060/"));
    }

    void killedWhileSaving()
    {
        // Counted before the child runs, to show the killed save left nothing behind.
        const int processos = conta("VORN_PROCESSOS", "1=1");
        const int tramitacoes = conta("VORN_TRAMITACOES", "1=1");
        QProcess estacao;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable makes main run salvaEMorre instead of the tests.
        env.insert(QStringLiteral("VORN_SALVA_E_MORRE"), QStringLiteral("1"));
        // The child shows its window offscreen, with no display needed.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        estacao.setProcessEnvironment(env);
        // The child is this same test executable.
        estacao.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(estacao.waitForFinished(60000));
        // SIGKILL ends the child, which QProcess reports as a crash.
        QCOMPARE(estacao.exitStatus(), QProcess::CrashExit);
        // It died where meant: the row and the first move sent, nothing committed.
        QCOMPARE(estacao.readAllStandardOutput(), QByteArray("enviado\n"));
        // Neither the dossier nor its first move: the killed transaction is gone.
        QCOMPARE(conta("VORN_PROCESSOS", "1=1"), processos);
        QCOMPARE(conta("VORN_TRAMITACOES", "1=1"), tramitacoes);
        // The number the killed save used is still free.
        QCOMPARE(conta("VORN_PROCESSOS", "NRPROCESSO = 54321000999"), 0);
        // And the database takes the same save from another workstation.
        QPointer<TFCadProcessos> w = abre();
        // The same number and sector saved from this process succeed, adding one move.
        preenche(w, QStringLiteral("999"), 6);
        esperaCaixa(QStringLiteral("O processo: [ 54321000999 ] foi incluído com sucesso"));
        acao(w, "actSalvar")->trigger();
        verifica();
        QCOMPARE(conta("VORN_PROCESSOS", "NRPROCESSO = 54321000999"), 1);
        // One move more than before the child ran: only this save's first move.
        QCOMPARE(conta("VORN_TRAMITACOES", "1=1"), tramitacoes + 1);
    }

    void twoWorkstationsSaving()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Postgres)
            QSKIP("two workstations writing at once: the shared server");
        // 500 saves per workstation, 1000 in all.
        const int vezes = 500;
        std::vector<std::unique_ptr<QProcess>> estacoes;
        // Two children, one per sector, run at the same time.
        for (int setor : {6, 8}) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The sector and the count travel as "6,500" or "8,500", split again in main.
            env.insert(QStringLiteral("VORN_ESTACAO"), QStringLiteral("%1,%2").arg(setor).arg(vezes));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(p->waitForStarted());
            estacoes.push_back(std::move(p));
        }
        for (const auto &p : estacoes) {
            // Each child gets up to ten minutes; its output, printed on failure, says which save
            // went wrong.
            QVERIFY(p->waitForFinished(600000));
            // Each child must exit normally with code 0.
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardOutput().constData());
        }
        for (int setor : {6, 8}) {
            const QString assunto = QStringLiteral("P.ASSUNTO = 'Estação %1'").arg(setor);
            // 500 dossiers per workstation, found by the subject it typed.
            QCOMPARE(conta("VORN_PROCESSOS P", assunto), vezes);
            // Each with exactly one move, the first, to its workstation's sector.
            QCOMPARE(conta("VORN_PROCESSOS P", assunto
                                                   + " AND (select count(*) from VORN_TRAMITACOES T"
                                                     " where T.CODPROCESSO = P.CODPROCESSO) = 1"
                                                     " AND exists (select 1 from VORN_TRAMITACOES T"
                                                     " where T.CODPROCESSO = P.CODPROCESSO AND T.CODSETOR_DES = "
                                                   + QString::number(setor) + ")"),
                     vezes);
        }
        // Both workstations typed the same sequences, yet the 1000 dossiers carry 1000 distinct
        // codes.
        QCOMPARE(scalar(QStringLiteral("select count(distinct CODPROCESSO) from VORN_PROCESSOS "
                                       "where ASSUNTO like 'Estação%'"))
                     .toInt(),
                 2 * vezes);
    }

    void failingProcedureStoresNothing()
    {
        // The procedure fails after the dossier's insert: the server refuses
        // its move (the embedded database's procedure is made by each session,
        // so there its move is refused by a trigger of the test's).
        db()->execute(TestDatabase::backend() == ConnectionSettings::Backend::Sqlite
                          ? QStringLiteral("CREATE TRIGGER VORN_TESTE_RECUSA BEFORE INSERT ON VORN_TRAMITACOES "
                                           "BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                          : QStringLiteral("DROP PROCEDURE VORN_PROC_TRAMITACAO_INICIAL"));
        // Committed so the window's session meets the change.
        if (!db()->autoCommit())
            db()->commit();
        const int processos = conta("VORN_PROCESSOS", "1=1");
        const int tramitacoes = conta("VORN_TRAMITACOES", "1=1");
        QPointer<TFCadProcessos> w = abre();
        preenche(w, QStringLiteral("654"), 6);
        esperaErroAoSalvar();
        acao(w, "actSalvar")->trigger();
        verifica();
        // The error box closed, the transaction is rolled back: no level, no open transaction, no
        // new dossier and no new move.
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
        QVERIFY(!m_fixture->dm()->Conexao->inTransaction());
        QCOMPARE(conta("VORN_PROCESSOS", "1=1"), processos);
        QCOMPARE(conta("VORN_TRAMITACOES", "1=1"), tramitacoes);
        // The window returns to browsing, not to the pending insert.
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
    }
};

// The program of a workstation that dies (SIGKILL) while saving a new
// dossier: after the insert and the first-move call were sent, before the
// commit. Run as a process of its own by killedWhileSaving.
int salvaEMorre()
{
    // The data module lives as long as the application, as the program's does.
    auto *w = new TFCadProcessos(new TDM(ConnectionSettings::load(), qApp), gerente());
    // The window is shown as the user's would be, with the number, subject, origin and name set
    // directly rather than typed.
    w->show();
    controle<QAction>(w, "actNovo")->trigger();
    // Sequence 999 gives 54321000999, the number killedWhileSaving looks for.
    controle<QLineEdit>(w, "MaskEditNrProcesso")->setText(QStringLiteral("999"));
    w->cadastro().ASSUNTO->setValue(QStringLiteral("Morre ao salvar"));
    w->cadastro().ORIGEM->setValue(3);
    w->cadastro().CODCOMEXTERNA->setValue(1);
    controle<QLineEdit>(w, "EditNomeComunidade")->setText(QStringLiteral("Associação de Pais e Mestres"));
    // Sector 6 is made current in the sector list, the sector of the first move.
    w->cadastro().setores->locate(QStringLiteral("CODSETOR"), 6);
    // The window's own afterPost handler is kept and called first inside the new one, so the
    // insert and first-move call still run before the kill.
    const RecordSet::Event gravou = w->query()->afterPost;
    // Replaces the handler for this one save; it kills the process where the commit would follow.
    w->query()->afterPost = [gravou] {
        gravou();
        // Written and flushed before the kill, since a killed process flushes nothing; the parent
        // expects exactly "enviado\n".
        std::fputs("enviado\n", stdout);
        std::fflush(stdout);
        ::raise(SIGKILL);
    };
    // The save starts the chain that ends in the kill.
    controle<QAction>(w, "actSalvar")->trigger();
    // Returning here would mean the kill did not happen.
    return 0;  // not reached: the save dies before its commit
}

// A workstation saving new dossiers one after another, each sent first to
// the given sector, its success box answered; run as a process of its own
// by twoWorkstationsSaving. Prints what went wrong, if anything.
int estacao(int setor, int vezes)
{
    // The data module lives as long as the application, as the program's does.
    auto *w = new TFCadProcessos(new TDM(ConnectionSettings::load(), qApp), gerente());
    // The sector is made current once, before the loop; each dossier's first move must go to it,
    // as twoWorkstationsSaving checks.
    w->show();
    w->cadastro().setores->locate(QStringLiteral("CODSETOR"), setor);
    // One driver for the whole loop; each save queues the closing of its success box.
    ModalDriver driver;
    for (int i = 0; i < vezes; ++i) {
        controle<QAction>(w, "actNovo")->trigger();
        // Sequences 0 to vezes - 1, the same in both workstations, so every number is saved twice,
        // once by each.
        controle<QLineEdit>(w, "MaskEditNrProcesso")->setText(QString::number(i));
        w->cadastro().ASSUNTO->setValue(QStringLiteral("Estação ") + QString::number(setor));
        w->cadastro().ORIGEM->setValue(3);
        w->cadastro().CODCOMEXTERNA->setValue(1);
        controle<QLineEdit>(w, "EditNomeComunidade")->setText(QStringLiteral("Associação de Pais e Mestres"));
        // Queued before each save: the box that comes is closed, whatever it is.
        driver.then([](QWidget *box) { box->close(); });
        // Any save not stored ends the child with code 1 and a line naming it.
        if (w->salva() != TMasterCad::Gravacao::Gravada) {
            std::printf("save %d not stored\n", i);
            return 1;
        }
    }
    // Failures the driver recorded are printed for the parent, which shows them on failure.
    for (const QString &falha : driver.failures())
        std::printf("%s\n", qPrintable(falha));
    return driver.failures().isEmpty() ? 0 : 1;
}

int main(int argc, char **argv)
{
    // The application is created before any window, in every mode.
    QApplication app(argc, argv);
    // Set only by killedWhileSaving for its child.
    if (qEnvironmentVariableIsSet("VORN_SALVA_E_MORRE"))
        return salvaEMorre();
    if (qEnvironmentVariableIsSet("VORN_ESTACAO")) {
        // "6,500" splits into 6 and 500; a missing part gives an empty string, which toInt turns
        // into 0.
        const QStringList v = qEnvironmentVariable("VORN_ESTACAO").split(u',');
        return estacao(v.value(0).toInt(), v.value(1).toInt());
    }
    // Without either variable the test class runs as usual.
    TestCadProcessos test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cadprocessos.moc"
