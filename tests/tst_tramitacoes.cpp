// The routing window, driven as a person would, on the embedded database
// and on PostgreSQL.

#include "CamposDoProcesso.h"
#include "Controles.h"
#include "EscolhaProcesso.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"
#include "TestDatabase.h"

#include "app/UPrincipal.h"
#include "data/Connection.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "dossier/NumeroProcesso.h"
#include "registry/RegrasRegistro.h"
#include "routing/UcadTramitacoes.h"
#include "routing/UpesqProcessos.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DBRadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

DBRadioGroup *grupoDestino(const QWidget &w)
{
    return controle<DBRadioGroup>(&w, "DBRadioGroup1");
}

DBDateEdit *dataTramitacao(const QWidget &w)
{
    return controle<DBDateEdit>(&w, "DateTimePicker1");
}

DBLookupComboBox *listaSetores(const QWidget &w)
{
    return controle<DBLookupComboBox>(&w, "DBLookupComboBox1");
}

// The sector the dossier was last sent to.
QLineEdit *campoUltimoSetor(const QWidget &w)
{
    return controle<QLineEdit>(&w, "DBEdit1");
}

// The item of the destination group that is marked, or -1.
int destinoMarcado(const TFcadTramitacoes &w)
{
    // The result is -1 when no item is checked and the item's index in findChildren order when
    // exactly one is checked. It is -2 when more than one is checked. For example, if items 0 and
    // 2 are checked, the first hit sets 0 and the second turns it into -2.
    int marked = -1;
    const auto items = grupoDestino(w)->findChildren<QRadioButton *>();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->isChecked())
            marked = marked == -1 ? i : -2;
    return marked;
}

}  // namespace

// init builds a fresh data fixture, modal driver and session context for every test, and cleanup
// tears them down. This keeps windows, saved moves and pending box expectations from carrying over
// between tests.
class TestTramitacoes : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;
    // Expectations for modal boxes and windows are queued with expectBox, then and thenWindow
    // before the action that opens them. verifyDriver is called after that action.
    std::unique_ptr<ModalDriver> m_driver;
    // A QPointer, so the pointer turns null if the window has already been destroyed. Both cleanup
    // and warningsKeepTheEntry rely on this.
    QPointer<TFcadTramitacoes> m_w;
    // Handed to the window when it is constructed. sharedNumberIsChosen therefore sets CodUnidade
    // before calling abre.
    SessionContext m_contexto;  // whom the routing window works for

    Session *db() { return m_fixture->db(); }

    // Returns the sector's description. Tests compare it with the drop-down's items and,
    // uppercased, with the last-sector field.
    QString setor(int codSetor)
    {
        return m_fixture
            ->scalar(QStringLiteral("select DESCRICAO from VORN_SETORES where CODSETOR = :C"), {{"C", codSetor}})
            .toString();
    }

    // The condition is appended to the SQL text as given. The default "1 = 1" counts every move.
    int movimentos(const QString &where = QStringLiteral("1 = 1"))
    {
        return m_fixture->scalar(QStringLiteral("select count(*) from VORN_TRAMITACOES where ") + where).toInt();
    }

    // Reopens the Data dataset so DataSYSDATE is read from the server again. Readings taken before
    // and after a look-up bracket the time the date field should receive.
    QDateTime relogio()
    {
        m_fixture->dm()->Data->close();
        m_fixture->dm()->Data->open();
        return m_fixture->dm()->DataSYSDATE->asDateTime();
    }

    // The window has no parent. It stays alive until cleanup deletes it through m_w. A window that
    // fails to become active only produces a warning, and the test goes on.
    TFcadTramitacoes &abre()
    {
        m_w = new TFcadTramitacoes(m_fixture->dm(), m_contexto);
        m_w->show();
        if (!QTest::qWaitForWindowActive(m_w))
            qWarning("window not active");
        return *m_w;
    }

    // Clearing first makes the typed text replace any earlier number instead of adding to it.
    void localiza(TFcadTramitacoes &w, const QString &text)
    {
        caixaNumero(w)->clear();
        QTest::keyClicks(caixaNumero(w), text);
        QTest::mouseClick(botaoBusca(w), Qt::LeftButton);
    }

    // Picks the sector in the drop-down list with the arrow keys.
    void escolheSetor(TFcadTramitacoes &w, int codSetor)
    {
        // Focus must be on the list for the key clicks to reach it.
        listaSetores(w)->setFocus();
        const QString nome = setor(codSetor);
        QTest::keyClick(listaSetores(w), Qt::Key_Home);
        // Starts from the first item with Home, then presses Down until the name matches or count
        // presses have been made. A name that is not listed leaves the list on a wrong item, and
        // the keyValue check fails.
        for (int i = 0; i < listaSetores(w)->count() && listaSetores(w)->currentText() != nome; ++i)
            QTest::keyClick(listaSetores(w), Qt::Key_Down);
        // The list's key value arrives as a double, so the code is converted to match. For
        // example, sector 19 is compared as 19.0.
        QCOMPARE(listaSetores(w)->keyValue(), QVariant(double(codSetor)));
    }

    void espera(const QString &text) { m_driver->expectBox(QStringLiteral("Warning"), QMessageBox::Warning, text); }

    void responde(const QString &button)
    {
        // Handles only the "Confirm" box asking "Deseja SALVAR?". It clicks the button whose text
        // matches exactly, for example "&Yes". If no text matches, nothing is clicked.
        m_driver->then([button](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box && box->windowTitle() == QStringLiteral("Confirm")
                    && box->text() == QStringLiteral("Deseja SALVAR?"));
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button)
                    b->click();
        });
    }

    // Idle: nothing found, nothing typed, the panel disabled, no unit open.
    void verificaOcioso(const TFcadTramitacoes &w)
    {
        QVERIFY(!painelDados(w)->isEnabled());
        QVERIFY(caixaNumero(w)->text().isEmpty());
        QVERIFY(!w.qryDadosProcesso->isOpen() && !w.qryUltimoSetor->isOpen() && !w.qrySetores->isOpen());
        QCOMPARE(listaSetores(w)->count(), 0);
        QCOMPARE(w.query()->state(), RecordSet::State::Browse);
        // Transaction level 0 with no transaction open means the entry's transaction was committed
        // or rolled back, not left pending.
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
        QVERIFY(!m_fixture->dm()->Conexao->inTransaction());
    }

    // "&Novo", the short number looked up, a sector picked.
    void entra(TFcadTramitacoes &w, const QString &numero, int codSetor)
    {
        acao(&w, "actNovo")->trigger();
        localiza(w, numero);
        escolheSetor(w, codSetor);
    }

    QVariant gravado(const QString &column)
    {
        // Reads the given column of the newest move, the row with the highest CODTRAMITACAO. The
        // column name is spliced into the SQL with arg.
        return m_fixture->scalar(QStringLiteral("select %1 from VORN_TRAMITACOES where CODTRAMITACAO = "
                                                "(select max(CODTRAMITACAO) from VORN_TRAMITACOES)")
                                     .arg(column));
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ProgramDataModule>();
        m_driver = std::make_unique<ModalDriver>();
        m_contexto = SessionContext();
    }

    void cleanup()
    {
        // The window is deleted first, since it was built on the fixture's data module. The driver
        // and then the fixture go after it.
        delete m_w.data();
        m_driver.reset();
        m_fixture.reset();
    }

    void windowOnCreation()
    {
        TFcadTramitacoes &w = abre();
        QCOMPARE(w.objectName(), QStringLiteral("FcadTramitacoes"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Cadastro de Tramitações"));
        QCOMPARE(w.nomeTabela(), QStringLiteral("vorn_tramitacoes"));
        QCOMPARE(w.tituloTela(), QStringLiteral("Tramitações"));
        // Expected sizes and positions add the menu bar's height. For example, with a 22-pixel
        // menu the window must be 411 by 382 and the panel must start at y = 88.
        const int menu = controle<QMenuBar>(&w, "MainMenu")->height();
        QCOMPARE(w.size(), QSize(411, 360 + menu));
        const QFrame *painel = painelDados(w);
        QCOMPARE(painel->mapTo(&w, QPoint(0, 0)), QPoint(0, 66 + menu));
        QCOMPARE(painel->width(), 411);
        // The data panel's bottom edge must meet the status bar's top edge exactly.
        QCOMPARE(painel->mapTo(&w, QPoint(0, painel->height())).y(),
                 controle<QStatusBar>(&w, "StatusBar")->mapTo(&w, QPoint(0, 0)).y());

        const struct
        {
            const char *control;
            QRect geometry;
        } layout[] = {
            {"Edit1", {11, 30, 109, 21}},
            {"SpeedButton10", {122, 28, 38, 37}},
            {"DBRadioGroup1", {12, 87, 138, 69}},
            {"DateTimePicker1", {13, 192, 138, 21}},
            {"DBLookupComboBox1", {12, 241, 390, 21}},
            {"Panel5", {165, 8, 234, 207}},
            {"DBEdit2", {7, 23, 219, 19}},
            {"DBMemo1", {6, 65, 219, 89}},
            {"DBEdit1", {6, 179, 219, 19}},
        };
        for (const auto &c : layout)
            QVERIFY2(controle<QWidget>(&w, c.control)->geometry() == c.geometry, c.control);
        const struct
        {
            const char *label;
            QPoint at;
            const char *text;
        } labels[] = {
            {"Label1", {11, 14}, "Nº do Processo:"},
            {"Label2", {34, 53}, "Ex. 000060/2003"},
            {"Label3", {13, 175}, "Data da Tramitação:"},
            {"Label4", {13, 225}, "Setor de Destino:"},
            {"Label5", {7, 7}, "Interessado"},
            {"Label6", {9, 51}, "Assunto"},
            {"Label7", {8, 162}, "Último setor do processo"},
        };
        for (const auto &l : labels) {
            QCOMPARE(controle<QLabel>(&w, l.label)->pos(), l.at);
            QCOMPARE(controle<QLabel>(&w, l.label)->text(), QString::fromUtf8(l.text));
        }
        QCOMPARE(caixaNumero(w)->maxLength(), 11);
        QCOMPARE(grupoDestino(w)->title(), QStringLiteral("  Destino  "));
        QStringList items;
        for (QRadioButton *b : grupoDestino(w)->findChildren<QRadioButton *>())
            items << b->text();
        QCOMPARE(items, (QStringList{"Sede do Vorlane", "Caixa Escolar", "Unidade de Orlim"}));
        QVERIFY(campoInteressado(w)->isReadOnly() && campoAssunto(w)->isReadOnly() && campoUltimoSetor(w)->isReadOnly());
        QCOMPARE(campoUltimoSetor(w)->palette().color(QPalette::Text), QColor(128, 0, 0));
        QVERIFY(controle<QFrame>(&w, "Panel5")->font().pointSizeF() < caixaNumero(w)->font().pointSizeF());
        QVERIFY(dataTramitacao(w)->calendarPopup());
        // A date-only display: the four-digit year is shown and hours are not.
        QVERIFY(dataTramitacao(w)->displayFormat().contains(QLatin1String("yyyy")));
        QVERIFY(!dataTramitacao(w)->displayFormat().contains(QLatin1Char('H')));

        // Only new, save, cancel and close are offered, in the menu and on the tool bar.
        QStringList entries;
        // Only visible actions count. Each separator is recorded as "-" so the two separators are
        // checked in position.
        for (QAction *a : controle<QMenu>(&w, "menuAcao")->actions())
            if (a->isVisible())
                entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries, (QStringList{"&Novo", "-", "&Salvar", "&Cancelar", "-", "Fechar"}));
        QStringList buttons;
        for (QToolButton *b : controle<QFrame>(&w, "PainelDock")->findChildren<QToolButton *>())
            if (b->isVisible())
                buttons << b->text();
        QCOMPARE(buttons, (QStringList{"Novo", "Salvar", "Cancelar", "Fechar"}));
        int separators = 0;
        // Visible frames in the dock other than tool buttons stand for the separators. Two are
        // expected, matching the two "-" entries in the menu.
        for (QFrame *f : controle<QFrame>(&w, "PainelDock")->findChildren<QFrame *>())
            separators += !qobject_cast<QToolButton *>(f) && f->isVisible();
        QCOMPARE(separators, 2);
        // Their shortcut keys open nothing either (the driver refuses any window).
        for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_F3),
                                         QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_P)})
            QTest::keySequence(&w, keys);
        // Processing events lets any window the key sequences may have queued appear before
        // verifyDriver checks that none did.
        QCoreApplication::processEvents();
        verifyDriver(*m_driver);
        QVERIFY(w.isVisible());

        verificaOcioso(w);
        // In the idle state the window's main query is still open.
        QVERIFY(w.query()->isOpen());

        // Entering: the panel is enabled, the focus in Edit1; Tab runs to the
        // date, the sector and the read-only fields.
        acao(&w, "actNovo")->trigger();
        QVERIFY(painelDados(w)->isEnabled());
        QCOMPARE(w.focusWidget(), caixaNumero(w));
        QStringList order;
        // Four Tabs from the number box. The expected order goes straight to the date and passes
        // over the destination group and the search button.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
            order << w.focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"DateTimePicker1", "DBLookupComboBox1", "DBEdit2", "DBMemo1"}));
        acao(&w, "actCancelar")->trigger();
        verificaOcioso(w);
    }

    void keyFilter()
    {
        TFcadTramitacoes &w = abre();
        acao(&w, "actNovo")->trigger();
        // Only digits and slashes get through. "0a0 /x-6.2" keeps 0, 0, /, 6 and 2, giving
        // "00/62".
        QTest::keyClicks(caixaNumero(w), QStringLiteral("0a0 /x-6.2"));
        QCOMPARE(caixaNumero(w)->text(), QStringLiteral("00/62"));
        QTest::keyClick(caixaNumero(w), Qt::Key_Backspace);
        QCOMPARE(caixaNumero(w)->text(), QStringLiteral("00/6"));
        // maxLength is 11, so after "00/6" only seven of the eight digits fit, giving
        // "00/61234567".
        QTest::keyClicks(caixaNumero(w), QStringLiteral("12345678"));
        QCOMPARE(caixaNumero(w)->text(), QStringLiteral("00/61234567"));
        // Pasted text obeys the same rule: refused whole when it holds anything else.
        caixaNumero(w)->clear();
        // The pasted text holds a space, so the whole paste is refused and the box stays empty.
        // The next paste has only digits and a slash and is taken whole.
        QGuiApplication::clipboard()->setText(QStringLiteral("00123 /2005"));
        QTest::keyClick(caixaNumero(w), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(caixaNumero(w)->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("000123/2005"));
        QTest::keyClick(caixaNumero(w), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(caixaNumero(w)->text(), QStringLiteral("000123/2005"));

        // Enter starts the look-up and goes on to the date.
        caixaNumero(w)->clear();
        QTest::keyClicks(caixaNumero(w), QStringLiteral("000123/2005"));
        // Return alone runs the look-up. The open sector list and the focus on the date show that
        // it happened.
        QTest::keyClick(caixaNumero(w), Qt::Key_Return);
        verifyDriver(*m_driver);
        QVERIFY(w.qrySetores->isOpen());
        QCOMPARE(w.focusWidget(), dataTramitacao(w));
        acao(&w, "actCancelar")->trigger();
    }

    void lookUpShowsTheDossier_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("interessado");
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<int>("destino");
        QTest::addColumn<int>("ultimoSetor");
        // destino is the index of the marked destination item, and ultimoSetor is the code of the
        // sector last shown for the dossier.
        QTest::newRow("found") << "000123/2005"
                               << "DEPARTAMENTO DE CONTABILIDADE E FINANÇAS"
                               << "Pagamento de fornecedor do contrato 12/2005" << 0 << 3;
        QTest::newRow("trailing slash: number and year") << "000123/2005/"
                                                         << "DEPARTAMENTO DE CONTABILIDADE E FINANÇAS"
                                                         << "Pagamento de fornecedor do contrato 12/2005" << 0 << 3;
    }
    void lookUpShowsTheDossier()
    {
        QFETCH(QString, typed);
        QFETCH(QString, interessado);
        QFETCH(QString, assunto);
        QFETCH(int, destino);
        QFETCH(int, ultimoSetor);
        TFcadTramitacoes &w = abre();
        acao(&w, "actNovo")->trigger();
        // Server-clock readings taken on each side of the look-up bound the date and time the
        // field must receive.
        const QDateTime antes = relogio();
        localiza(w, typed);
        const QDateTime depois = relogio();
        verifyDriver(*m_driver);
        QCOMPARE(campoInteressado(w)->text(), interessado);
        QCOMPARE(campoAssunto(w)->toPlainText(), assunto);
        QCOMPARE(destinoMarcado(w), destino);
        QCOMPARE(campoUltimoSetor(w)->text(), setor(ultimoSetor).toUpper());
        // The interessado field must show the start of its text.
        QCOMPARE(campoInteressado(w)->cursorPosition(), 0);
        // The active sectors by name; the date holds the server clock, date and time of day.
        QCOMPARE(
            listaSetores(w)->count(),
            m_fixture->scalar(QStringLiteral("select count(*) from VORN_SETORES where SITUACAO = 'ATIVO'")).toInt());
        // The list holds the active sectors in name order, so sector 18 comes first. No sector is
        // selected until the user picks one.
        QCOMPARE(listaSetores(w)->itemText(0), setor(18));
        QCOMPARE(listaSetores(w)->currentIndex(), -1);
        const QDateTime data = dataTramitacao(w)->valor().toDateTime();
        QVERIFY2(antes <= data && data <= depois, qPrintable(data.toString(Qt::ISODate)));
        // The shown text is the date formatted in the system locale with the field's own display
        // format.
        QCOMPARE(dataTramitacao(w)->text(),
                 QLocale::system().toString(data.date(), dataTramitacao(w)->displayFormat()));
        acao(&w, "actCancelar")->trigger();
    }

    // The look-up waits for the server once per step that needs the answer
    // of the one before: the dossier, then its last sector with the sector
    // list and the clock, which go out together. Each read fails alone in
    // the move's transaction, its savepoint travelling with it.
    void lookUpWaitsOncePerDependentStep_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("roundTrips");
        QTest::addColumn<int>("statements");
        const bool pg = TestDatabase::backend() == ConnectionSettings::Backend::Postgres;
        // On PostgreSQL each read is a savepoint, the cursor, its rows, the
        // release and the cursor's close; the embedded database runs each
        // statement by a call of its own.
        QTest::newRow("found") << "000123/2005" << (pg ? 2 : 4) << (pg ? 4 * 5 : 4);
        QTest::newRow("not found") << "999999/2005" << 1 << (pg ? 5 : 1);
    }
    void lookUpWaitsOncePerDependentStep()
    {
        QFETCH(QString, typed);
        QFETCH(int, roundTrips);
        QFETCH(int, statements);
        TFcadTramitacoes &w = abre();
        acao(&w, "actNovo")->trigger();
        // setText fills the box without starting the look-up. Only the click below is measured.
        caixaNumero(w)->setText(typed);
        // One round trip marks the not-found row on either backend, so the not-found warning is
        // queued only there.
        if (roundTrips == 1)
            espera(QStringLiteral("Processo não encontrado. Por favor, verifique o número digitado."));
        // The traffic counters are read right around the click, so opening the window and "&Novo"
        // are not counted.
        const Traffic before = m_fixture->dm()->Conexao->traffic();
        QTest::mouseClick(botaoBusca(w), Qt::LeftButton);
        const Traffic after = m_fixture->dm()->Conexao->traffic();
        verifyDriver(*m_driver);
        QCOMPARE(after.roundTrips - before.roundTrips, roundTrips);
        QCOMPARE(after.statements - before.statements, statements);
        // The sector list is opened only when the dossier was found.
        QCOMPARE(w.qrySetores->isOpen(), roundTrips > 1);
        acao(&w, "actCancelar")->trigger();
    }

    // The destination shows the dossier's: neither a click on another item
    // (as the window system delivers it, to whatever lies under the pointer)
    // nor the keyboard marks another one.
    void destinationCannotBeChanged()
    {
        TFcadTramitacoes &w = abre();
        acao(&w, "actNovo")->trigger();
        localiza(w, QStringLiteral("000123/2005"));
        QCOMPARE(destinoMarcado(w), 0);
        const auto items = grupoDestino(w)->findChildren<QRadioButton *>();
        QCOMPARE(items.size(), 3);
        for (QRadioButton *item : items) {
            // The centre of each item, in window coordinates. Clicking through the window handle
            // lets the click go to whatever widget lies at that point.
            const QPoint noItem = item->mapTo(&w, item->rect().center());
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, noItem);
            QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, noItem);
            // Even a click that reaches the item itself.
            item->click();
        }
        QCOMPARE(destinoMarcado(w), 0);
        grupoDestino(w)->setFocus();
        // Keys go to the focused widget, or to the window when nothing has focus.
        for (int key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Up, Qt::Key_Space})
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key(key));
        QCOMPARE(destinoMarcado(w), 0);
        acao(&w, "actCancelar")->trigger();
    }

    void notFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("queried");
        QTest::newRow("empty box") << "" << false;
        QTest::newRow("number and slash") << "000060/" << false;
        QTest::newRow("number only") << "000060" << false;
        QTest::newRow("three pieces") << "1//2" << false;
        // Text shaped as number and year is sent to the database even when it matches nothing, as
        // with an empty number or missing leading zeros. The rows above are rejected without a
        // query.
        QTest::newRow("empty number") << "/2003" << true;
        QTest::newRow("without leading zeros") << "60/2003" << true;
        QTest::newRow("unknown year") << "000060/2004" << true;
    }
    void notFound()
    {
        QFETCH(QString, typed);
        QFETCH(bool, queried);
        TFcadTramitacoes &w = abre();
        acao(&w, "actNovo")->trigger();
        // A dossier is found first, so the failed look-up has fields and a sector list to clear.
        localiza(w, QStringLiteral("000124/2005"));
        QVERIFY(w.qrySetores->isOpen());
        espera(TFcadTramitacoes::kNaoEncontrado);
        localiza(w, typed);
        verifyDriver(*m_driver);
        // What was found before is cleared; the entry goes on.
        QCOMPARE(caixaNumero(w)->text(), typed);
        QCOMPARE(w.qryDadosProcesso->isOpen(), queried);
        QVERIFY(!w.qryUltimoSetor->isOpen() && !w.qrySetores->isOpen());
        QVERIFY(campoInteressado(w)->text().isEmpty() && campoAssunto(w)->toPlainText().isEmpty() && campoUltimoSetor(w)->text().isEmpty());
        QCOMPARE(destinoMarcado(w), -1);
        QCOMPARE(listaSetores(w)->count(), 0);
        QCOMPARE(w.focusWidget(), caixaNumero(w));
        // The record stays in Insert, so the user can type another number in the same entry.
        QCOMPARE(w.query()->state(), RecordSet::State::Insert);
        QVERIFY(painelDados(w)->isEnabled());
        acao(&w, "actCancelar")->trigger();
    }

    // A move saved is seen by another session at once and listed first by
    // the viewer; the date changed to another day keeps the server clock's
    // time of day, and a number typed after the look-up changes nothing.
    void saveRecordsTheMove()
    {
        TFcadTramitacoes &w = abre();
        const int antes = movimentos();
        entra(w, QStringLiteral("000124/2005"), 19);
        const QDateTime lido = dataTramitacao(w)->valor().toDateTime();
        dataTramitacao(w)->setFocus();
        // Down on the first section of the date moves it back. The assertions then require an
        // earlier day with the same time of day.
        dataTramitacao(w)->setCurrentSectionIndex(0);
        QTest::keyClick(dataTramitacao(w), Qt::Key_Down);
        const QDateTime escolhido = dataTramitacao(w)->valor().toDateTime();
        QVERIFY(escolhido.date() < lido.date());
        QCOMPARE(escolhido.time(), lido.time());
        // The box now holds a different number. The saved CODPROCESSO below is still 2, the
        // dossier found for "000124/2005", so saving uses the looked-up dossier, not the box's
        // text.
        caixaNumero(w)->clear();
        QTest::keyClicks(caixaNumero(w), QStringLiteral("000123/2005"));

        acao(&w, "actSalvar")->trigger();
        verifyDriver(*m_driver);
        verificaOcioso(w);
        QCOMPARE(movimentos(), antes + 1);
        QCOMPARE(gravado(QStringLiteral("CODPROCESSO")).toInt(), 2);
        QCOMPARE(gravado(QStringLiteral("CODSETOR")).toInt(), 19);
        QCOMPARE(gravado(QStringLiteral("DATA")).toDateTime(), escolhido);

        // Dated today, it is the most recent move: the viewer lists it first.
        entra(w, QStringLiteral("000124/2005"), 18);
        // Looking up the same dossier again shows sector 19, the move just saved, as its last
        // sector.
        QCOMPARE(campoUltimoSetor(w)->text(), setor(19).toUpper());
        acao(&w, "actSalvar")->trigger();
        TFpesqProcessos viewer(m_fixture->dm(), m_contexto);
        viewer.show();
        QTest::keyClicks(caixaNumero(viewer), QStringLiteral("000124/2005"));
        QTest::mouseClick(botaoBusca(viewer), Qt::LeftButton);
        verifyDriver(*m_driver);
        // The dossier has three moves, and the one to sector 18, dated today, is listed first.
        QCOMPARE(controle<QTableView>(&viewer, "DBGrid1")->model()->rowCount(), 3);
        QCOMPARE(controle<QTableView>(&viewer, "DBGrid1")->model()->index(0, 0).data().toString(), setor(18));
    }

    // Of the dossiers sharing a number and year, the view's first is routed.
    // Units 23456 and 23457 share 000060/2003: the user chooses which
    // dossier to route, the session's unit's first and preselected (with
    // neither unit, the view's order); given up, nothing is found.
    void sharedNumberIsChosen_data()
    {
        QTest::addColumn<qint64>("unidade");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("codigo");  // the dossier routed; 0: none
        QTest::newRow("the session's unit's, preselected") << 3LL << 0 << 4;
        QTest::newRow("the other unit's") << 3LL << 1 << 3;
        QTest::newRow("a unit of neither: the view's order") << 1LL << 0 << 3;
        QTest::newRow("given up") << 3LL << -1 << 0;
    }

    void sharedNumberIsChosen()
    {
        QFETCH(qint64, unidade);
        QFETCH(int, linha);
        QFETCH(int, codigo);
        // Set before the window is created, since the window receives the context when
        // constructed.
        m_contexto.CodUnidade = unidade;
        TFcadTramitacoes &w = abre();
        QStringList linhas;
        int preselecionada = -1;
        // Armed before the look-up. linha is the row to pick, with -1 in the given-up row. The
        // listed rows and the preselected row are reported through the pointers.
        escolheProcesso(*m_driver, linha, &linhas, &preselecionada);
        acao(&w, "actNovo")->trigger();
        localiza(w, QStringLiteral("000060/2003"));
        verifyDriver(*m_driver);
        const QString orlim = FormataNumeroProcesso(QStringLiteral("23457"), 60, QStringLiteral("2003"))
                              + QStringLiteral(" | CAMPUS-ORLIM | Construtora Orlim Ltda.");
        const QString centro = FormataNumeroProcesso(QStringLiteral("23456"), 60, QStringLiteral("2003"))
                               + QStringLiteral(" | CAMPUS-CENTRO | Bruno Carvalho Lima");
        // With unit 3 the Orlim dossier is listed first. With unit 1 the two keep the view's
        // order, centre first.
        const QStringList esperadas = unidade == 3 ? QStringList{orlim, centro} : QStringList{centro, orlim};
        QCOMPARE(linhas, esperadas);
        QCOMPARE(preselecionada, 0);
        if (codigo == 0) {
            QVERIFY(!w.qrySetores->isOpen() && !w.qryUltimoSetor->isOpen());
            QVERIFY(campoInteressado(w)->text().isEmpty());
            QCOMPARE(w.focusWidget(), caixaNumero(w));
            return;
        }
        QCOMPARE(campoInteressado(w)->text(),
                 codigo == 4 ? QStringLiteral("CONSTRUTORA ORLIM LTDA.") : QStringLiteral("BRUNO CARVALHO LIMA"));
        // Dossier 4 marks the third destination item and dossier 3 the second.
        QCOMPARE(destinoMarcado(w), codigo == 4 ? 2 : 1);
        escolheSetor(w, 1);
        acao(&w, "actSalvar")->trigger();
        verifyDriver(*m_driver);
        QCOMPARE(gravado(QStringLiteral("CODPROCESSO")).toInt(), codigo);
    }

    void dossierWithoutMovesIsRoutable()
    {
        // Dossier 90 has no moves, and its DESTINO of 4 matches none of the three items.
        db()->execute(QStringLiteral(
            "INSERT INTO VORN_PROCESSOS (CODPROCESSO, ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, ASSUNTO, "
            "SITUACAO, NOMEINTERESSADO, CODUNIDADE) VALUES (90, 0, 4, 10000000777, 2020, '2020-06-01 10:00:00', "
            "'Sem tramitação', 'A', 'Fulano', 4)"));
        TFcadTramitacoes &w = abre();
        entra(w, QStringLiteral("000777/2020"), 15);
        QVERIFY(campoUltimoSetor(w)->text().isEmpty());
        QCOMPARE(destinoMarcado(w), -1);  // a destination outside the three items
        acao(&w, "actSalvar")->trigger();
        verifyDriver(*m_driver);
        QCOMPARE(movimentos(QStringLiteral("CODPROCESSO = 90")), 1);
        entra(w, QStringLiteral("000777/2020"), 15);
        // After the one saved move, the same dossier's last sector is 15.
        QCOMPARE(campoUltimoSetor(w)->text(), setor(15).toUpper());
        acao(&w, "actCancelar")->trigger();
    }

    // The server refuses the move (its dossier was deleted meanwhile by
    // another workstation): the framework's error box, nothing saved, and
    // the window back to idle.
    void refusedSaveReturnsToIdle()
    {
        if (TestDatabase::backend() == ConnectionSettings::Backend::Sqlite)
            QSKIP("SQLite lets no other workstation write while the move is being entered");
        db()->execute(QStringLiteral(
            "INSERT INTO VORN_PROCESSOS (CODPROCESSO, ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, ASSUNTO, "
            "SITUACAO, NOMEINTERESSADO, CODUNIDADE) VALUES (90, 0, 0, 10000000777, 2020, '2020-06-01 10:00:00', "
            "'Sem tramitação', 'A', 'Fulano', 4)"));
        TFcadTramitacoes &w = abre();
        const int antes = movimentos();
        entra(w, QStringLiteral("000777/2020"), 19);
        // The dossier is deleted while the entry is open, so the save that follows is refused by
        // the server.
        db()->execute(QStringLiteral("DELETE FROM VORN_PROCESSOS WHERE CODPROCESSO = 90"));
        m_driver->expectBox(QStringLiteral("Error"), QMessageBox::Critical, mensagemErroSalvar(Suporte::carrega()));
        acao(&w, "actSalvar")->trigger();
        verifyDriver(*m_driver);
        verificaOcioso(w);
        QVERIFY(w.salvo());
        QCOMPARE(movimentos(), antes);
    }

    // "&Novo" while entering drops the move being entered and starts anew.
    void newWhileEnteringDiscards()
    {
        TFcadTramitacoes &w = abre();
        const int antes = movimentos();
        entra(w, QStringLiteral("000124/2005"), 19);
        // A second "&Novo" during an entry leaves a single Insert at transaction level 1, which
        // holds only the new entry.
        acao(&w, "actNovo")->trigger();
        QCOMPARE(w.query()->state(), RecordSet::State::Insert);
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 1);
        QVERIFY(caixaNumero(w)->text().isEmpty() && !w.qrySetores->isOpen());
        QVERIFY(listaSetores(w)->keyValue().isNull());
        QCOMPARE(w.focusWidget(), caixaNumero(w));
        // The new move knows nothing of the first one's sector.
        localiza(w, QStringLiteral("000124/2005"));
        // The discarded entry's sector 19 is not carried over, so saving warns that no sector was
        // picked.
        espera(TFcadTramitacoes::kSemSetor);
        acao(&w, "actSalvar")->trigger();
        verifyDriver(*m_driver);
        // Cancelling drops the new entry, so the move count is unchanged.
        acao(&w, "actCancelar")->trigger();
        QCOMPARE(movimentos(), antes);
        verificaOcioso(w);
    }

    // The two warnings keep the move being entered, also when the window
    // is closed with Yes to saving; No then drops it and closes.
    void warningsKeepTheEntry()
    {
        TFcadTramitacoes &w = abre();
        const int antes = movimentos();
        acao(&w, "actNovo")->trigger();
        QTest::keyClicks(caixaNumero(w), QStringLiteral("000124/2005"));
        // The number was typed but not looked up, so saving warns and focus returns to the number
        // box.
        espera(TFcadTramitacoes::kNumeroInvalido);
        acao(&w, "actSalvar")->trigger();
        verifyDriver(*m_driver);
        QCOMPARE(w.focusWidget(), caixaNumero(w));
        QCOMPARE(w.query()->state(), RecordSet::State::Insert);

        QTest::mouseClick(botaoBusca(w), Qt::LeftButton);
        // After the look-up but with no sector picked, saving warns and moves focus to the sector
        // list.
        espera(TFcadTramitacoes::kSemSetor);
        acao(&w, "actSalvar")->trigger();
        verifyDriver(*m_driver);
        QCOMPARE(w.focusWidget(), listaSetores(w));
        QVERIFY(painelDados(w)->isEnabled() && w.qrySetores->isOpen());

        // Closing with Yes to saving runs the same check. The sector warning keeps the window open
        // with the entry still in Insert.
        responde(QStringLiteral("&Yes"));
        espera(TFcadTramitacoes::kSemSetor);
        acao(&w, "actFechar")->trigger();
        verifyDriver(*m_driver);
        QVERIFY(w.isVisible());
        QCOMPARE(w.query()->state(), RecordSet::State::Insert);

        // A sector picked now is saved by Yes, and the window closes.
        escolheSetor(w, 1);
        // With a sector picked, Yes saves the move, commits and closes the window.
        responde(QStringLiteral("&Yes"));
        acao(&w, "actFechar")->trigger();
        verifyDriver(*m_driver);
        QVERIFY(m_w.isNull() || !m_w->isVisible());
        QCOMPARE(movimentos(), antes + 1);
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
    }

    void closingWithNoDropsTheMove()
    {
        TFcadTramitacoes &w = abre();
        const int antes = movimentos();
        entra(w, QStringLiteral("000123/2005"), 18);
        // Answering No on close drops the entry. Nothing is saved and no transaction is left open.
        responde(QStringLiteral("&No"));
        acao(&w, "actFechar")->trigger();
        verifyDriver(*m_driver);
        QCOMPARE(movimentos(), antes);
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);
        QVERIFY(!m_fixture->dm()->Conexao->inTransaction());
    }

    void openedFromTheMainMenu()
    {
        TFPrincipal principal(m_fixture->dm(), m_contexto);
        QVERIFY(controle<QAction>(&principal, "CadastrodeTramitaes1")->isEnabled());
        bool seen = false;
        // The window opened from the menu must be modal. Closing it in the handler lets the
        // action's trigger return.
        m_driver->thenWindow("TFcadTramitacoes", [&](QWidget *w) {
            seen = true;
            QVERIFY(w->isModal());
            w->close();
        });
        controle<QAction>(&principal, "CadastrodeTramitaes1")->trigger();
        verifyDriver(*m_driver);
        QVERIFY(seen);
    }
};

QTEST_MAIN(TestTramitacoes)
#include "tst_tramitacoes.moc"
