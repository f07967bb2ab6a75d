// The movement viewer, driven as a person would, on the embedded database
// and on PostgreSQL.

#include "CamposDoProcesso.h"
#include "Controles.h"
#include "EscolhaProcesso.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"

#include "data/SessionContext.h"

#include "app/UPrincipal.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/Session.h"
#include "routing/UpesqProcessos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Used to record a move straight through the session, outside the window, the way another
// workstation would.
const QString kRoutingInsert = QStringLiteral(
    "INSERT INTO vorn_tramitacoes (CODPROCESSO, CODSETOR, DATA) VALUES (:CODPROCESSO, :CODSETOR, :DATA)");

QTableView *grade(const QWidget &w)
{
    return controle<QTableView>(&w, "DBGrid1");
}

// The destination's items, each with the value of DESTINO it stands for as its id.
QButtonGroup *itensDestino(const QWidget &w)
{
    return controle<QButtonGroup>(&w, "DBRadioGroup1Itens");
}

// What the grid shows, row by row: sector and date.
QStringList gridRows(const TFpesqProcessos &w)
{
    // Column 0 is the sector and column 1 the date, joined by " | " in the same way the expected
    // rows are built from setor() and shown().
    QStringList rows;
    const QAbstractItemModel *m = grade(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString() + QStringLiteral(" | ") + m->index(r, 1).data().toString();
    return rows;
}

QString shown(const QDateTime &dt)
{
    // The grid shows dates in the system locale's short format, so expected rows are built through
    // this and not from fixed strings.
    return QLocale::system().toString(dt, QLocale::ShortFormat);
}

// The item of the destination group that is marked, or -1.
int destinoMarcado(const TFpesqProcessos &w)
{
    // Gives -1 when no item is checked and -2 when more than one is. For example, two checked
    // items: the first sets its id and the second turns it into -2. A group that wrongly marks two
    // items then fails any comparison with a single id.
    int marked = -1;
    for (QAbstractButton *b : itensDestino(w)->buttons())
        if (b->isChecked())
            marked = marked == -1 ? itensDestino(w)->id(b) : -2;
    return marked;
}

}  // namespace

class TestMovimentacao : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;

    Session *db() { return m_fixture->db(); }

    QString setor(int codSetor)
    {
        // Reads a sector's description by its code, so the expected grid rows do not hard-code
        // sector names.
        return m_fixture
            ->scalar(QStringLiteral("select DESCRICAO from VORN_SETORES where CODSETOR = :C"), {{"C", codSetor}})
            .toString();
    }

    // Types the text into Edit1 and starts the look-up with the button.
    void lookUp(TFpesqProcessos &w, const QString &text)
    {
        // Clearing first makes the typed text replace whatever an earlier look-up left in the box.
        // keyClicks goes through the box's own key handling, so its maxLength applies.
        caixaNumero(w)->clear();
        QTest::keyClicks(caixaNumero(w), text);
        QTest::mouseClick(botaoBusca(w), Qt::LeftButton);
    }

    void expectNotFound(ModalDriver &driver)
    {
        // The driver answers the warning box that carries the window's not-found text. A failed
        // look-up must raise exactly this box.
        driver.expectBox(QStringLiteral("Warning"), QMessageBox::Warning, TFpesqProcessos::kNaoEncontrado);
    }

    // The state the window must show at creation, after a failed look-up and after a choice is
    // given up: no interested party, no subject, no destination marked, an empty grid and
    // qrySetores closed.
    void verifyEmpty(const TFpesqProcessos &w)
    {
        QVERIFY(campoInteressado(w)->text().isEmpty());
        QVERIFY(campoAssunto(w)->toPlainText().isEmpty());
        QCOMPARE(destinoMarcado(w), -1);
        QCOMPARE(grade(w)->model()->rowCount(), 0);
        QVERIFY(!w.qrySetores->isOpen());
    }

private slots:
    // Each test gets a new fixture, so rows inserted and the view dropped by one test do not reach
    // the next.
    void init() { m_fixture = std::make_unique<ProgramDataModule>(); }
    void cleanup() { m_fixture.reset(); }

    void windowOnCreation()
    {
        TFpesqProcessos w(m_fixture->dm(), SessionContext());
        w.show();
        QCOMPARE(w.objectName(), QStringLiteral("FpesqProcessos"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Movimentação de Processos"));
        QCOMPARE(w.size(), QSize(406, 411));
        QCOMPARE(painelDados(w)->geometry(), QRect(0, 0, 406, 181));
        QCOMPARE(caixaNumero(w)->geometry(), QRect(11, 30, 109, 21));
        // Eleven characters fit the whole short form, six digits, a slash and a four-digit year,
        // as in 000060/2003.
        QCOMPARE(caixaNumero(w)->maxLength(), 11);
        QCOMPARE(botaoBusca(w)->geometry(), QRect(122, 28, 38, 37));
        QCOMPARE(controle<QLabel>(&w, "Label1")->text(), QStringLiteral("Nº do Processo:"));
        QCOMPARE(controle<QLabel>(&w, "Label2")->text(), QStringLiteral("Ex. 000060/2003"));
        const QGroupBox *destino = controle<QGroupBox>(&w, "DBRadioGroup1");
        QCOMPARE(destino->geometry(), QRect(12, 81, 138, 69));
        QCOMPARE(destino->title(), QStringLiteral("  Destino  "));
        QStringList items;
        for (QAbstractButton *b : itensDestino(w)->buttons()) {
            // Each item must sit inside the group box. Its id is the DESTINO value it stands for,
            // which destinoMarcado relies on.
            QCOMPARE(b->parent(), destino);
            items << QString::number(itensDestino(w)->id(b)) + u' ' + b->text();
        }
        QCOMPARE(items, (QStringList{"0 Sede do Vorlane", "1 Caixa Escolar", "2 Unidade de Orlim"}));
        QCOMPARE(controle<QFrame>(&w, "Panel5")->geometry(), QRect(165, 8, 234, 162));
        QCOMPARE(campoInteressado(w)->geometry(), QRect(7, 23, 219, 19));
        QCOMPARE(campoAssunto(w)->geometry(), QRect(6, 65, 219, 89));
        QVERIFY(campoInteressado(w)->isReadOnly() && campoAssunto(w)->isReadOnly());
        QCOMPARE(campoInteressado(w)->palette().color(QPalette::Text), QColor(128, 0, 0));
        QVERIFY(grade(w)->verticalHeader()->isHidden());
        QCOMPARE(grade(w)->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grade(w)->editTriggers(), QAbstractItemView::NoEditTriggers);
        verifyEmpty(w);
        QVERIFY(!w.qryDadosProcesso->isOpen());

        // The grid grows with the window; the data panel keeps its height.
        w.resize(600, 700);
        QCOMPARE(painelDados(w)->height(), 181);
        // The grid panel takes all the height below the data panel: 700 - 181 = 519.
        QCOMPARE(controle<QFrame>(&w, "PainelGrid")->geometry(), QRect(0, 181, 600, 519));

        // Tab runs from the number to the read-only fields.
        QApplication::setActiveWindow(&w);
        caixaNumero(w)->setFocus();
        QTest::keyClick(caixaNumero(w), Qt::Key_Tab);
        // Tab lands on the interested party even though that field is read-only.
        QCOMPARE(w.focusWidget(), campoInteressado(w));
    }

    void foundDossierWithItsMovesMostRecentFirst()
    {
        ModalDriver driver;
        TFpesqProcessos w(m_fixture->dm(), SessionContext());
        w.show();
        lookUp(w, QStringLiteral("000123/2005"));
        verifyDriver(driver);
        QCOMPARE(campoInteressado(w)->text(), QStringLiteral("DEPARTAMENTO DE CONTABILIDADE E FINANÇAS"));
        QCOMPARE(campoAssunto(w)->toPlainText(), QStringLiteral("Pagamento de fornecedor do contrato 12/2005"));
        QCOMPARE(destinoMarcado(w), 0);
        // Rows are ordered by date, newest first: 15 March, then 11 March, then 10 March.
        QCOMPARE(gridRows(w), (QStringList{
                                  setor(3) + " | " + shown(QDateTime(QDate(2005, 3, 15), QTime(10, 0))),
                                  setor(4) + " | " + shown(QDateTime(QDate(2005, 3, 11), QTime(14, 5))),
                                  setor(6) + " | " + shown(QDateTime(QDate(2005, 3, 10), QTime(9, 20))),
                              }));
        const QAbstractItemModel *m = grade(w)->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Setor"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Data"));
        QCOMPARE(grade(w)->columnWidth(0), 275);
        // The whole date and time fit their column; a long name shows its beginning.
        QVERIFY(grade(w)->columnWidth(1)
                > grade(w)->fontMetrics().horizontalAdvance(m->index(0, 1).data().toString()));
        QCOMPARE(campoInteressado(w)->cursorPosition(), 0);
        // A width the user gives a column outlasts the next look-up.
        grade(w)->horizontalHeader()->resizeSection(0, 200);
        // A second look-up reloads the grid, and the width of 200 that the user set must survive
        // the reload.
        lookUp(w, QStringLiteral("000124/2005"));
        QCOMPARE(grade(w)->columnWidth(0), 200);
        QCOMPARE(grade(w)->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
    }

    // The short number is compared whole with the view's: six digits with
    // leading zeros, a slash and the year; nothing else is found.
    void notFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("queried");
        // With the box empty the not-found box still appears, but qryDadosProcesso ends up closed.
        // In the other rows a query ran and found nothing, so it ends up open.
        QTest::newRow("empty box: no query") << "" << false;
        QTest::newRow("without leading zeros") << "123/2005" << true;
        QTest::newRow("number only") << "000123" << true;
        QTest::newRow("two-digit year") << "000123/05" << true;
        QTest::newRow("unknown number") << "999999/2005" << true;
        QTest::newRow("letters") << "abc" << true;
    }
    void notFound()
    {
        QFETCH(QString, typed);
        QFETCH(bool, queried);
        ModalDriver driver;
        TFpesqProcessos w(m_fixture->dm(), SessionContext());
        w.show();
        QApplication::setActiveWindow(&w);
        // A dossier shown before is cleared by the failed look-up.
        lookUp(w, QStringLiteral("000124/2005"));
        QCOMPARE(grade(w)->model()->rowCount(), 1);
        expectNotFound(driver);
        lookUp(w, typed);
        verifyDriver(driver);
        QCOMPARE(caixaNumero(w)->text(), typed);
        verifyEmpty(w);
        QCOMPARE(w.qryDadosProcesso->isOpen(), queried);
        // After the warning is answered the focus returns to the number box, ready for another
        // try.
        QCOMPARE(w.focusWidget(), caixaNumero(w));
    }

    void enterLooksUpAndReachesTheBox()
    {
        ModalDriver driver;
        TFpesqProcessos w(m_fixture->dm(), SessionContext());
        w.show();
        QApplication::setActiveWindow(&w);
        caixaNumero(w)->setFocus();
        // The spy proves that Return reached the box as returnPressed exactly once.
        QSignalSpy entered(caixaNumero(w), &QLineEdit::returnPressed);
        QTest::keyClicks(caixaNumero(w), QStringLiteral("000001/2024"));
        QTest::keyClick(caixaNumero(w), Qt::Key_Return);
        verifyDriver(driver);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(campoInteressado(w)->text(), QStringLiteral("DIRETORIA DE GESTÃO DE PESSOAS"));
        QCOMPARE(grade(w)->model()->rowCount(), 2);
        QVERIFY(w.isVisible());

        // The keypad's Enter too; the not-found box is answered and the window stays.
        expectNotFound(driver);
        // Backspace leaves 000001/202, which matches no dossier, so the keypad's Enter must both
        // start the look-up and lead to the not-found box.
        QTest::keyClick(caixaNumero(w), Qt::Key_Backspace);
        QTest::keyClick(caixaNumero(w), Qt::Key_Enter);
        verifyDriver(driver);
        QCOMPARE(caixaNumero(w)->text(), QStringLiteral("000001/202"));
        verifyEmpty(w);
    }

    // Several dossiers share a short number (units 23456 and 23457): the
    // user chooses which to see, the session's unit's first and preselected;
    // given up, nothing is shown.
    void sharedNumberIsChosen_data()
    {
        QTest::addColumn<int>("linha");
        // Row -1 means the choice is given up, and then no dossier is shown. ultimoSetor is the
        // sector of the newest move, which is the grid's first row.
        QTest::addColumn<QString>("interessado");  // empty: none shown
        QTest::addColumn<int>("destino");
        QTest::addColumn<int>("ultimoSetor");
        QTest::newRow("the session's unit's, preselected") << 0 << "CONSTRUTORA ORLIM LTDA." << 2 << 27;
        QTest::newRow("the other unit's") << 1 << "BRUNO CARVALHO LIMA" << 1 << 23;
        QTest::newRow("given up") << -1 << "" << -1 << 0;
    }

    void sharedNumberIsChosen()
    {
        QFETCH(int, linha);
        QFETCH(QString, interessado);
        QFETCH(int, destino);
        QFETCH(int, ultimoSetor);
        SessionContext contexto;
        // Unit 3 is the session's unit, so its dossier must be listed first (it contains
        // CAMPUS-ORLIM) and be preselected at row 0.
        contexto.CodUnidade = 3;
        ModalDriver driver;
        TFpesqProcessos w(m_fixture->dm(), contexto);
        w.show();
        QStringList linhas;
        int preselecionada = -1;
        // The driver answers the choice box with the given row and records the lines listed and
        // the row preselected.
        escolheProcesso(driver, linha, &linhas, &preselecionada);
        lookUp(w, QStringLiteral("000060/2003"));
        verifyDriver(driver);
        QCOMPARE(linhas.size(), 2);
        QVERIFY(linhas.first().contains(QStringLiteral("CAMPUS-ORLIM")));
        QCOMPARE(preselecionada, 0);
        if (interessado.isEmpty()) {
            verifyEmpty(w);
            return;
        }
        QCOMPARE(campoInteressado(w)->text(), interessado);
        QCOMPARE(destinoMarcado(w), destino);
        QVERIFY(gridRows(w).first().startsWith(setor(ultimoSetor) + " | "));
    }

    void destinationAndDossierWithoutMoves()
    {
        // A dossier without moves, destined to a unit outside the three items.
        db()->execute(QStringLiteral(
            "INSERT INTO VORN_PROCESSOS (CODPROCESSO, ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, ASSUNTO, "
            "SITUACAO, NOMEINTERESSADO, CODUNIDADE) VALUES (90, 0, 4, 10000000777, 2020, '2020-06-01 10:00:00', "
            "'Sem tramitação', 'A', 'Fulano', 4)"));
        ModalDriver driver;
        TFpesqProcessos w(m_fixture->dm(), SessionContext());
        w.show();
        lookUp(w, QStringLiteral("000777/2020"));
        verifyDriver(driver);
        QCOMPARE(campoInteressado(w)->text(), QStringLiteral("FULANO"));
        QCOMPARE(campoAssunto(w)->toPlainText(), QStringLiteral("Sem tramitação"));
        QCOMPARE(destinoMarcado(w), -1);
        // Unlike the empty state, qrySetores opens even when the dossier has no moves and the grid
        // stays empty.
        QVERIFY(w.qrySetores->isOpen());
        QCOMPARE(grade(w)->model()->rowCount(), 0);

        // With the default session, row 0 is the dossier whose destination is item 1. With unit 3
        // (see sharedNumberIsChosen) row 0 gives item 2, so the order follows the session's unit.
        escolheProcesso(driver, 0);
        lookUp(w, QStringLiteral("000060/2003"));
        verifyDriver(driver);
        QCOMPARE(destinoMarcado(w), 1);
        // Clicking an item changes nothing: the group only shows.
        QTest::mouseClick(itensDestino(w)->button(0), Qt::LeftButton);
        QCOMPARE(destinoMarcado(w), 1);
    }

    // A move recorded by another workstation shows first at the next look-up.
    void moveSavedElsewhereListedFirst()
    {
        ModalDriver driver;
        TFpesqProcessos w(m_fixture->dm(), SessionContext());
        w.show();
        lookUp(w, QStringLiteral("000124/2005"));
        QCOMPARE(gridRows(w).size(), 1);
        const QDateTime when(QDate::currentDate(), QTime(8, 30));
        // The insert is committed explicitly, so the next look-up reads it as a move that another
        // workstation has finished.
        db()->setAutoCommit(false);
        db()->execute(kRoutingInsert, {{"CODPROCESSO", 2.0}, {"CODSETOR", 9.0}, {"DATA", when}});
        db()->commit();
        // Only the button is clicked: the look-up runs again on the number still in the box.
        QTest::mouseClick(botaoBusca(w), Qt::LeftButton);
        verifyDriver(driver);
        // Today at 08:30 is newer than 2 April 2005, so the new move heads the grid.
        QCOMPARE(gridRows(w), (QStringList{setor(9) + " | " + shown(when),
                                           setor(8) + " | " + shown(QDateTime(QDate(2005, 4, 2), QTime(11, 10)))}));
    }

    void serverErrorShownInTheErrorBox()
    {
        // Without this view the moves query fails on the server. The error text must name the
        // view, compared without case because the server may fold it.
        db()->execute(QStringLiteral("DROP VIEW VORN_VW_TRAMITACOES"));
        ModalDriver driver;
        driver.expectError();
        TFpesqProcessos w(m_fixture->dm(), SessionContext());
        w.show();
        lookUp(w, QStringLiteral("000123/2005"));
        verifyDriver(driver);
        QCOMPARE(driver.errors().size(), 1);
        QVERIFY2(driver.errors().first().contains(QStringLiteral("vorn_vw_tramitacoes"), Qt::CaseInsensitive),
                 qPrintable(driver.errors().first()));
        QVERIFY(w.isVisible());
        // After the error the sectors query stays closed and the window stays open.
        QVERIFY(!w.qrySetores->isOpen());
    }

    void openedFromTheMainMenu()
    {
        TFPrincipal principal(m_fixture->dm(), SessionContext());
        QVERIFY(controle<QAction>(&principal, "MovimentaodeProcessos1")->isEnabled());
        ModalDriver driver;
        QPointer<QWidget> opened;
        bool seen = false;
        // The driver catches the window by its class name. It is closed from inside the handler,
        // and that handler also checks that the window opened modal.
        driver.thenWindow("TFpesqProcessos", [&](QWidget *w) {
            opened = w;
            seen = true;
            QVERIFY(w->isModal());
            w->close();
        });
        controle<QAction>(&principal, "MovimentaodeProcessos1")->trigger();
        verifyDriver(driver);
        QVERIFY(seen);
        // Closed, it is discarded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(opened.isNull());
    }
};

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TestMovimentacao)
#include "tst_movimentacao.moc"
