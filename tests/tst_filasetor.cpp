// The sector work queue on the embedded database and on PostgreSQL: the
// current place of each dossier that the server keeps, who made each move,
// routing many dossiers at once, the upgrade of an older database, and the
// window "Processos no Setor" driven as a person would.

#include "CamposDoProcesso.h"
#include "Controles.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"
#include "RespostasDasCaixas.h"
#include "TestDatabase.h"

#include "app/UPrincipal.h"
#include "data/ConnectionSettings.h"
#include "data/DatabaseAdmin.h"
#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "routing/FilaDoSetor.h"
#include "routing/PlanilhaCsv.h"
#include "routing/Tramitacao.h"
#include "routing/TramitacaoEmLote.h"
#include "routing/UFilaSetor.h"
#include "routing/UpesqProcessos.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <numeric>

namespace {

// Fixed moment that every move in these tests is dated from: tests add whole days to it, so
// expected places, dates and counts can be compared exactly.
const QDateTime kBase(QDate(2024, 3, 10), QTime(9, 30));
// Marks the dossiers a test makes, apart from the demo ones.
const QString kAssunto = QStringLiteral("FILA DE TESTE");
// What the child process of the kill test routes.
const QString kAssuntoLote = QStringLiteral("LOTE DE TESTE");
// Number of dossiers the kill test creates and its child routes in one batch. Divided by
// TramitacaoEmLote::kGrupo, it gives how many progress lines the child prints: with groups of 100
// that would be 2 + 10 = 12 lines.
constexpr int kTamanhoLote = 1000;
// Shared limit for every child process used here: the batch child, the sqlite3 tool and the
// database command.
constexpr int kEspera = 60000;  // ms for the child to answer at all

// Returns the whole file as UTF-8 text. It aborts the run with qFatal when the file cannot be
// opened, so a missing schema file stops everything instead of being compared as empty text.
QString ler(const QString &caminho)
{
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(caminho));
    return QString::fromUtf8(file.readAll());
}

// Reads a CSV file as a spreadsheet set up in Portuguese would: UTF-8
// with its mark, semicolons, double quotes around a field that may hold
// them (doubled), semicolons and line breaks.
QVector<QStringList> leCsv(const QByteArray &bytes)
{
    // Input without the three-byte UTF-8 mark returns no rows, so a writer that forgets the mark
    // fails the comparison instead of being parsed.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {};
    // Drops the mark so that the first field does not start with it.
    const QString texto = QString::fromUtf8(bytes.mid(3));
    QVector<QStringList> linhas;
    QStringList linha;
    QString campo;
    // True between an opening quote and its closing quote; while it is set, semicolons and line
    // breaks are ordinary characters of the field.
    bool aspas = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            // Inside quotes, a doubled quote stands for one literal quote, and the second one is
            // skipped. For example, "A""B" reads as A"B.
            if (c == u'"' && i + 1 < texto.size() && texto.at(i + 1) == u'"') {
                campo += c;
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u';') {
            linha << campo;
            campo.clear();
        } else if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n') {
            linha << campo;
            campo.clear();
            linhas << linha;
            linha.clear();
            ++i;
        } else {
            campo += c;
        }
    }
    // Anything after the last CR LF is not part of the result.
    return linhas;
}

// The child of the kill test: routes every dossier of the batch's subject to
// the sector on the date, in one batch, telling each step on its output.
int tramitaLoteNoFilho(const QStringList &args)
{
    // The child opens a session of its own from the saved connection settings. With autocommit
    // off, nothing it writes is kept unless the session commits, which is what lets the parent
    // kill it at any moment and expect all or none.
    Session session;
    session.setSettings(ConnectionSettings::load());
    session.setAutoCommit(false);
    session.connect();
    RecordSet processos(&session);
    // Finds the dossiers the parent created for this batch by their subject, in code order.
    processos.setSql(QStringLiteral("select CODPROCESSO from VORN_PROCESSOS where ASSUNTO = :A order by CODPROCESSO"));
    processos.setParam(QStringLiteral("A"), kAssuntoLote);
    processos.open();
    processos.fetchAll();
    QVector<TramitacaoEmLote::Item> itens;
    for (int linha = 0; linha < processos.rowCount(); ++linha)
        itens.append({processos.value(linha, 0).toDouble(), QString()});
    processos.close();
    // Progress goes to standard output, and the parent counts these lines to decide when to kill
    // the child.
    QTextStream saida(stdout);
    // Printed before any write, so a kill right after this line must leave no moves at all.
    saida << "inicio" << Qt::endl;
    // args holds the program path, the switch, the sector and the ISO date, in that order; for
    // example, the parent passes "8" and the round's date. The callback prints the count done at
    // each notice and always returns true, so the child never cancels the batch itself.
    TramitacaoEmLote::grava(session, itens, args.at(2).toDouble(), QDateTime::fromString(args.at(3), Qt::ISODate),
                            [&saida](int feitos, int) {
                                saida << feitos << Qt::endl;
                                return true;
                            });
    // Printed only after grava has returned, so a parent that has read this line expects the whole
    // batch to be stored.
    saida << "fim" << Qt::endl;
    return 0;
}

}  // namespace

// Test fixture for the sector queue. init gives each test a fresh ProgramDataModule, a default
// SessionContext and no queued message-box answers. cleanup fails the test if any answer is left
// unused, then drops the module. The helpers write dossiers and moves through the fixture's
// session, and read back the place table, move counts and the queue window's grid.
class TestFilaSetor : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;
    SessionContext m_contexto;  // whom the queue window works for

    Session *db() { return m_fixture->db(); }
    QVariant scalar(const QString &sql, const Params &params = {}) { return m_fixture->scalar(sql, params); }

    // A dossier of the test's own, without moves.
    double novoProcesso(int sequencia, const QString &interessado = QStringLiteral("MARIA DA SILVA"),
                        const QString &assunto = kAssunto)
    {
        // The number stored is 54321000000 plus the sequence, so sequence 71 becomes 54321000071:
        // the grid shows it as 54321.000071/2024-.., and typed numbers such as 000071/2024 find
        // it. Each dossier gets date kBase, situation 'A' and unit 1.
        db()->execute(QStringLiteral("insert into VORN_PROCESSOS (ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, "
                                     "ASSUNTO, SITUACAO, NOMEINTERESSADO, CODUNIDADE) values (0, 0, :NR, 2024, :D, "
                                     ":A, 'A', :N, 1)"),
                      {{"NR", 54321000000.0 + sequencia}, {"D", kBase}, {"A", assunto}, {"N", interessado}});
        // The code is read back by the number just used. max picks a single row should that number
        // already exist.
        return scalar(QStringLiteral("select max(CODPROCESSO) from VORN_PROCESSOS where NRPROCESSO = :NR"),
                      {{"NR", 54321000000.0 + sequencia}})
            .toDouble();
    }

    // A move as the routing window records it.
    void move(double codProcesso, int codSetor, const QDateTime &data)
    {
        // The statement comes from Tramitacao and runs on the fixture's session, which names no
        // user, so these moves record no CODUSUARIO.
        db()->execute(Tramitacao::kInsertSql, {{"CODPROCESSO", codProcesso}, {"CODSETOR", codSetor}, {"DATA", data}});
    }

    // Reads one column of the dossier's row in VORN_LOCAL_PROCESSOS. The column name is pasted
    // into the SQL, so only column names written in these tests go here. The tests read a null
    // result as "the dossier has no place".
    QVariant lugar(double codProcesso, const char *coluna = "CODSETOR")
    {
        return scalar(
            QStringLiteral("select %1 from VORN_LOCAL_PROCESSOS where CODPROCESSO = :C").arg(QLatin1String(coluna)),
            {{"C", codProcesso}});
    }

    // Moves to a sector at exactly this date. Each batch test uses a date of its own, so this
    // count sees only that batch's moves.
    int movimentos(int codSetor, const QDateTime &data)
    {
        return scalar(QStringLiteral("select count(*) from VORN_TRAMITACOES where CODSETOR = :S and DATA = :D"),
                      {{"S", codSetor}, {"D", data}})
            .toInt();
    }

    // Per sector's name, how many dossiers have it as the first row of the
    // view of moves: the place read the long way.
    QMap<QString, int> contagemPelaView()
    {
        // Relies on the view listing each dossier's rows together with the current place first. A
        // sector is counted each time the dossier code changes: for example, rows (1,A), (1,B),
        // (2,A) give A:2. The map is keyed by sector name, like contagemPelaTabela.
        RecordSet view(db());
        view.setSql(QStringLiteral("select codprocesso, setor_atual from vorn_vw_tramitacoes"));
        view.open();
        view.fetchAll();
        QMap<QString, int> contagem;
        QVariant anterior;
        for (int linha = 0; linha < view.rowCount(); ++linha) {
            if (view.value(linha, 0) != anterior)
                ++contagem[view.value(linha, 1).toString()];
            anterior = view.value(linha, 0);
        }
        return contagem;
    }

    // Joins the queue's own count statement to the sectors, so the statement must yield CODSETOR
    // and QUANTIDADE columns. Its counts are keyed by sector name, which lets them be compared
    // with contagemPelaView.
    QMap<QString, int> contagemPelaTabela()
    {
        RecordSet setores(db());
        setores.setSql(QStringLiteral("select S.DESCRICAO, Q.QUANTIDADE from VORN_SETORES S join (%1) Q on "
                                      "Q.CODSETOR = S.CODSETOR")
                           .arg(FilaDoSetor::kContagemSql));
        setores.open();
        setores.fetchAll();
        QMap<QString, int> contagem;
        for (int linha = 0; linha < setores.rowCount(); ++linha)
            contagem[setores.value(linha, 0).toString()] = setores.value(linha, 1).toInt();
        return contagem;
    }

    // Builds the queue window with the data module, the test's context and the right to route. It
    // shows the window and waits for it to appear, but only warns if it does not. Then it picks
    // the sector, whose codes the combo holds as double item data. The tests read the grid right
    // after this, so choosing the sector is what loads the queue.
    std::unique_ptr<TFFilaSetor> abreJanela(int codSetor, bool podeTramitar = true)
    {
        auto w = std::make_unique<TFFilaSetor>(m_fixture->dm(), m_contexto, podeTramitar);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        auto *setor = controle<QComboBox>(w.get(), "cbSetor");
        setor->setCurrentIndex(setor->findData(double(codSetor)));
        return w;
    }

    // Texts of one column in the model's current row order, after any sort or filter the window
    // has applied.
    QStringList coluna(const TFFilaSetor &w, FilaDoSetor::Coluna c)
    {
        const QAbstractItemModel *m = controle<QTableView>(&w, "grdFila")->model();
        QStringList textos;
        for (int r = 0; r < m->rowCount(); ++r)
            textos << m->index(r, c).data().toString();
        return textos;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ProgramDataModule>();
        m_contexto = SessionContext();
        MessageBox::descartaRespostas();
    }

    void cleanup()
    {
        // A test that queues an answer no box ever used fails here, so each test must consume
        // every answer it sets.
        QCOMPARE(MessageBox::respostasPendentes(), 0);
        MessageBox::descartaRespostas();
        m_fixture.reset();
    }

    // The place is the sector of the move the view of moves puts first:
    // the latest date, then the latest move; an earlier move changes nothing.
    void placeFollowsTheMostRecentMove_data()
    {
        // Each row lists the sectors and the day offsets of the moves in the order they are
        // recorded. esperado is the sector expected as the place. anterior is the expected
        // previous sector, or an invalid QVariant when there should be none.
        QTest::addColumn<QVector<int>>("setores");
        QTest::addColumn<QVector<int>>("dias");  // after kBase
        QTest::addColumn<int>("esperado");
        QTest::addColumn<QVariant>("anterior");
        QTest::newRow("one move") << QVector<int>{3} << QVector<int>{0} << 3 << QVariant();
        QTest::newRow("in order") << QVector<int>{3, 4, 5} << QVector<int>{0, 1, 2} << 5 << QVariant(4);
        // Days 0, 5 and 2: the move to sector 4, on day 5, is the latest. Next by date comes
        // sector 5 on day 2, so 5 is the previous sector, although sector 5's move was recorded
        // last.
        QTest::newRow("earlier move recorded last")
            << QVector<int>{3, 4, 5} << QVector<int>{0, 5, 2} << 4 << QVariant(5);
        QTest::newRow("first move dated latest") << QVector<int>{6, 3, 4} << QVector<int>{9, 1, 2} << 6 << QVariant(4);
        // Both moves fall on day 1, so the tie goes to the move recorded later (sector 4), and
        // sector 3 becomes the previous one.
        QTest::newRow("same date: the later move") << QVector<int>{3, 4} << QVector<int>{1, 1} << 4 << QVariant(3);
    }

    void placeFollowsTheMostRecentMove()
    {
        QFETCH(QVector<int>, setores);
        QFETCH(QVector<int>, dias);
        QFETCH(int, esperado);
        QFETCH(QVariant, anterior);
        const double p = novoProcesso(1);
        for (int i = 0; i < setores.size(); ++i)
            move(p, setores.at(i), kBase.addDays(dias.at(i)));
        QCOMPARE(lugar(p).toInt(), esperado);
        // An invalid QVariant converts to 0, so this line alone cannot tell "no previous sector"
        // from sector 0; the isNull check on the next line does.
        QCOMPARE(lugar(p, "CODSETOR_ANTERIOR").toInt(), anterior.toInt());
        QCOMPARE(lugar(p, "CODSETOR_ANTERIOR").isNull(), anterior.isNull());
        // The place's date is the latest date among the moves, whatever order they were recorded
        // in.
        QCOMPARE(lugar(p, "DATA").toDateTime(), kBase.addDays(*std::max_element(dias.begin(), dias.end())));
    }

    void changedAndDeletedMovesMoveThePlace()
    {
        const double p = novoProcesso(1);
        move(p, 3, kBase);
        move(p, 4, kBase.addDays(1));
        // Moving sector 3's date to day 2 puts it ahead of the day-1 move to sector 4, so an
        // update alone must change the place.
        db()->execute(QStringLiteral("update VORN_TRAMITACOES set DATA = :D where CODPROCESSO = :C and CODSETOR = 3"),
                      {{"D", kBase.addDays(2)}, {"C", p}});
        QCOMPARE(lugar(p).toInt(), 3);
        // Deleting the now-latest move brings back sector 4 as the place, with no previous sector
        // since only one move is left.
        db()->execute(QStringLiteral("delete from VORN_TRAMITACOES where CODPROCESSO = :C and CODSETOR = 3"),
                      {{"C", p}});
        QCOMPARE(lugar(p).toInt(), 4);
        QVERIFY(lugar(p, "CODSETOR_ANTERIOR").isNull());
        // A move given to another dossier leaves both places right.
        const double q = novoProcesso(2);
        // Reassigning the only move must remove p's place row and create q's.
        db()->execute(QStringLiteral("update VORN_TRAMITACOES set CODPROCESSO = :Q where CODPROCESSO = :C"),
                      {{"Q", q}, {"C", p}});
        QVERIFY(lugar(p).isNull());
        QCOMPARE(lugar(q).toInt(), 4);
    }

    void dossierWithoutMovesIsInNoQueue()
    {
        const double p = novoProcesso(1);
        QVERIFY(lugar(p).isNull());
        // Opens the queue of several sectors with no filter, sorted by waiting time, and fetches
        // every row, so a dossier without moves cannot hide in rows not yet loaded.
        FilaDoSetor fila(db());
        for (int setor : {1, 3, 4, 6}) {
            fila.abreFila(setor, QString(), FilaDoSetor::Desde, false);
            fila.qryFila->fetchAll();
            for (int linha = 0; linha < fila.qryFila->rowCount(); ++linha)
                QVERIFY(fila.codProcesso(linha) != p);
        }
    }

    // Compares the place table, maintained on writes, against a full scan of the view, on top of
    // the demo data.
    void countPerSectorEqualsAScanOfTheView()
    {
        // Moves in every order on top of the demo's.
        for (int i = 0; i < 40; ++i) {
            const double p = novoProcesso(i);
            // Each dossier gets i % 4 moves (0 to 3). The sector is 1 + (i*7 + j*3) % 12, so 1 to
            // 12, and the day is (i*13 + j*5) % 9, so 0 to 8. For example, i = 5 gets one move, to
            // sector 12 on day 2. Dates repeat and go backwards, so ties and out-of-order records
            // both occur.
            for (int j = 0; j < i % 4; ++j)
                move(p, 1 + (i * 7 + j * 3) % 12, kBase.addDays((i * 13 + j * 5) % 9));
        }
        QCOMPARE(contagemPelaTabela(), contagemPelaView());
    }

    void serverRecordsWhoRoutedTheMove()
    {
        const double p = novoProcesso(1);
        move(p, 3, kBase);
        QVERIFY(scalar(QStringLiteral("select CODUSUARIO from VORN_TRAMITACOES where CODPROCESSO = :C"), {{"C", p}})
                    .isNull());
        // The routing window's statement as it stands: the session names the user.
        m_fixture->dm()->Conexao->setUsuario(4);
        m_fixture->dm()->Conexao->execute(Tramitacao::kInsertSql,
                                          {{"CODPROCESSO", p}, {"CODSETOR", 5}, {"DATA", kBase.addDays(1)}});
        // Committed so that the fixture's own session can read the row.
        m_fixture->dm()->Conexao->commit();
        QCOMPARE(scalar(QStringLiteral("select CODUSUARIO from VORN_TRAMITACOES where CODPROCESSO = :C and CODSETOR "
                                       "= 5"),
                        {{"C", p}})
                     .toInt(),
                 4);
        // The place row takes the user of the move that set it.
        QCOMPARE(lugar(p, "CODUSUARIO").toInt(), 4);
        // Another session without a user records none.
        move(p, 6, kBase.addDays(2));
        QVERIFY(lugar(p, "CODUSUARIO").isNull());
    }

    // A refusal in the middle of the batch keeps none of its moves.
    void batchIsAllOrNothing()
    {
        // 250 dossiers of the test's own, so the batch spans more than one group of moves.
        QVector<TramitacaoEmLote::Item> itens;
        for (int i = 0; i < 250; ++i)
            itens.append({novoProcesso(i), QString()});
        // No such dossier: the server refuses the move (a foreign key).
        itens.insert(150, {999999, QStringLiteral("999999/2024")});
        const QDateTime data = kBase.addDays(3);
        QVERIFY_THROWS_EXCEPTION(DbError, TramitacaoEmLote::grava(*m_fixture->dm()->Conexao, itens, 7, data,
                                                                  [](int, int) { return true; }));
        QCOMPARE(movimentos(7, data), 0);
        // Besides leaving no moves, the failed batch must leave no transaction open on the
        // connection.
        QCOMPARE(m_fixture->dm()->Conexao->NivelTransacao(), 0);

        itens.removeAt(150);
        QVector<int> avisos;
        // The callback returns total == 250, so the batch only completes if total counts the
        // items. The notices recorded show the count done after each group and at the end.
        QVERIFY(TramitacaoEmLote::grava(*m_fixture->dm()->Conexao, itens, 7, data, [&avisos](int feitos, int total) {
            avisos << feitos;
            return total == 250;
        }));
        QCOMPARE(avisos, (QVector<int>{100, 200, 250}));
        QCOMPARE(movimentos(7, data), 250);
        QCOMPARE(lugar(itens.at(0).codProcesso).toInt(), 7);
    }

    // On PostgreSQL the moves of a group travel together: one wait per group
    // of moves, not one per move.
    void batchWaitsOncePerGroup()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Postgres)
            QSKIP("the embedded database has no round trips");
        QVector<TramitacaoEmLote::Item> itens;
        for (int i = 0; i < 250; ++i)
            itens.append({novoProcesso(i), QString()});
        // Traffic counters are read around the batch alone, so the dossiers created above are not
        // counted.
        const Traffic antes = m_fixture->dm()->Conexao->traffic();
        QVERIFY(TramitacaoEmLote::grava(*m_fixture->dm()->Conexao, itens, 7, kBase, [](int, int) { return true; }));
        const Traffic depois = m_fixture->dm()->Conexao->traffic();
        QVERIFY(depois.statements - antes.statements >= 250);
        // Three groups, the start of the transaction and its commit.
        QVERIFY2(depois.roundTrips - antes.roundTrips <= 5,
                 qPrintable(QString::number(depois.roundTrips - antes.roundTrips)));
    }

    // The embedded file keeps the places by itself: a move written with the
    // standard sqlite3 tool moves the dossier too.
    void sqliteToolKeepsThePlaces()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Sqlite)
            QSKIP("the embedded database only");
        const double p = novoProcesso(1);
        move(p, 3, kBase);
        QProcess sqlite;
        // The move is written by the sqlite3 command-line program straight into the database file,
        // outside this program. Its date is the next morning, later than kBase, so sector 5 must
        // become the place and sector 3 the previous one.
        sqlite.start(QStringLiteral("sqlite3"),
                     {db()->settings().file,
                      QStringLiteral("INSERT INTO VORN_TRAMITACOES (CODPROCESSO, CODSETOR, DATA) VALUES (%1, 5, "
                                     "'2024-03-11 08:00:00')")
                          .arg(qint64(p))});
        QVERIFY(sqlite.waitForFinished(kEspera));
        QCOMPARE(sqlite.exitCode(), 0);
        QCOMPARE(lugar(p).toInt(), 5);
        QCOMPARE(lugar(p, "CODSETOR_ANTERIOR").toInt(), 3);
    }

    void cancelledBatchKeepsNothing()
    {
        QVector<TramitacaoEmLote::Item> itens;
        for (int i = 0; i < 250; ++i)
            itens.append({novoProcesso(i), QString()});
        const QDateTime data = kBase.addDays(3);
        QVERIFY(!TramitacaoEmLote::grava(*m_fixture->dm()->Conexao, itens, 7, data,
                                         [](int feitos, int) { return feitos < 200; }));
        QCOMPARE(movimentos(7, data), 0);
    }

    void typedNumbersAndThoseThatCannotGo()
    {
        // Sequences 61 and 62 give the numbers 000061/2024 and 000062/2024 typed below. Dossier b
        // is placed in sector 7, the destination checked later.
        const double a = novoProcesso(61);
        const double b = novoProcesso(62);
        move(b, 7, kBase);
        QVector<TramitacaoEmLote::Pendencia> pendencias;
        const QVector<TramitacaoEmLote::Item> itens = TramitacaoEmLote::leNumeros(
            *db(), QStringLiteral("000061/2024\n\n  000062/2024 \r\n000061/2024\n999999/1999\nlixo\n"), &pendencias);
        QCOMPARE(itens.size(), 2);
        QCOMPARE(itens.at(0).codProcesso, a);
        QCOMPARE(itens.at(1).codProcesso, b);
        QCOMPARE(pendencias.size(), 2);
        QCOMPARE(pendencias.at(0).numero, QStringLiteral("999999/1999"));
        QCOMPARE(pendencias.at(1).numero, QStringLiteral("lixo"));
        // Of the items found, only those whose place is already the destination are reported, with
        // the reason JaNoDestino.
        const auto noDestino = TramitacaoEmLote::jaNoDestino(*db(), itens, 7);
        QCOMPARE(noDestino.size(), 1);
        QCOMPARE(noDestino.at(0).codProcesso, b);
        QCOMPARE(noDestino.at(0).motivo, TramitacaoEmLote::Motivo::JaNoDestino);
    }

    // A batch killed at any moment leaves all of its moves or none.
    void killedBatchLeavesAllOrNone()
    {
        QVector<Params> processos;
        // All dossiers are inserted in one executeMany call. They carry kAssuntoLote, which is how
        // the child finds them.
        for (int i = 0; i < kTamanhoLote; ++i)
            processos.append({{"NR", 54321100000.0 + i}, {"D", kBase}, {"A", kAssuntoLote}});
        db()->executeMany(QStringLiteral("insert into VORN_PROCESSOS (ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, "
                                         "ASSUNTO, SITUACAO, CODUNIDADE) values (0, 0, :NR, 2024, :D, :A, 'A', 1)"),
                          processos);
        // Lines the child writes: the start, one per group of moves, the end.
        const int linhas = 2 + kTamanhoLote / TramitacaoEmLote::kGrupo;
        for (int rodada = 0; rodada < 3; ++rodada) {
            // A random stop point from 0 to linhas inclusive. 0 kills the child right after it
            // starts, and linhas kills it only after "fim".
            const int ate = int(QRandomGenerator::global()->bounded(linhas + 1));
            // Each round uses its own date, so movimentos counts only that round's moves.
            const QDateTime data = kBase.addDays(10 + rodada);
            qInfo("round %d: killed after %d of %d lines", rodada, ate, linhas);
            QProcess filho;
            // The child is this same test program in its --tramita-lote mode, which routes the
            // batch to sector 8.
            filho.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--tramita-lote"), QStringLiteral("8"), data.toString(Qt::ISODate)});
            QVERIFY(filho.waitForStarted(kEspera));
            for (int lidas = 0; lidas < ate;) {
                // Waits only when no full line is buffered. If the child stops answering, its
                // error output becomes the failure message.
                if (!filho.canReadLine())
                    QVERIFY2(filho.waitForReadyRead(kEspera), qPrintable(filho.readAllStandardError()));
                while (lidas < ate && filho.canReadLine()) {
                    filho.readLine();
                    ++lidas;
                }
            }
            ::kill(pid_t(filho.processId()), SIGKILL);
            QVERIFY(filho.waitForFinished(kEspera));
            const int gravados = movimentos(8, data);
            QVERIFY2(gravados == 0 || gravados == kTamanhoLote, qPrintable(QString::number(gravados)));
            // Once "fim" has been read, grava has returned, so the whole batch must be there.
            if (ate == linhas)
                QCOMPARE(gravados, kTamanhoLote);
        }
        // After the killed rounds, the place table must still agree with a scan of the view.
        QCOMPARE(contagemPelaTabela(), contagemPelaView());
    }

    void csvReadsBackAsWritten()
    {
        // Covers the header with an accented letter, a field holding quotes and a semicolon, a
        // field with a line break, and an empty field.
        const QVector<QStringList> linhas = {
            {QStringLiteral("Número"), QStringLiteral("Interessado"), QStringLiteral("Dias")},
            {QStringLiteral("54321.000123/2005-60"), QStringLiteral("JOÃO \"JOCA\"; FILHO"), QStringLiteral("12")},
            {QStringLiteral("54321.000124/2005-39"), QStringLiteral("duas\nlinhas"), QString()},
        };
        const QByteArray csv = PlanilhaCsv(linhas);
        // The file starts with the UTF-8 mark and then a quote, so the first header field is
        // written quoted.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF\"N"));
        // Quotes inside a field are doubled, and the field is wrapped in quotes because it holds
        // them and a semicolon.
        QVERIFY(csv.contains("\"JOÃO \"\"JOCA\"\"; FILHO\""));
        QCOMPARE(leCsv(csv), linhas);
    }

    // What anyone typed into a subject or a name opens as text, never as a
    // formula that the spreadsheet would run; numbers stay numbers.
    void csvKeepsFormulasAsText_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("escrito");
        QTest::newRow("formula") << "=HYPERLINK(\"http://x\")"
                                 << "'=HYPERLINK(\"http://x\")";
        QTest::newRow("command") << "@SUM(1+1)*cmd|' /C calc'!A0"
                                 << "'@SUM(1+1)*cmd|' /C calc'!A0";
        QTest::newRow("plus") << "+55 11 5555"
                              << "'+55 11 5555";
        QTest::newRow("minus, text") << "-Recurso"
                                     << "'-Recurso";
        // A field that reads as a negative number is written unchanged, while text starting with a
        // minus sign gets an apostrophe.
        QTest::newRow("negative number") << "-3"
                                         << "-3";
        QTest::newRow("plain text") << "Pedido de férias"
                                    << "Pedido de férias";
    }
    void csvKeepsFormulasAsText()
    {
        QFETCH(QString, campo);
        QFETCH(QString, escrito);
        // Writes a one-cell sheet and reads it back, comparing the cell as written to disk.
        QCOMPARE(leCsv(PlanilhaCsv({{campo}})), QVector<QStringList>{{escrito}});
    }

    // A database made before the table of places existed is brought up to
    // date, with the places of the moves it already had; again changes nothing.
    void upgradeOfAnOlderDatabase()
    {
        // The schema script for the backend in use. The part before the marker "-- vorn-db
        // update:" is taken as the older database.
        const QString schema = ler(
            QStringLiteral(VORN_SOURCE_DIR "/db/%1/schema.sql").arg(TestDatabase::backendName()));
        const QString anterior = schema.left(schema.indexOf(QStringLiteral("-- vorn-db update:")));
        QVERIFY(anterior.size() < schema.size());
        // The older part must really predate the place table, or this test would prove nothing.
        QVERIFY(!anterior.contains(QStringLiteral("VORN_LOCAL_PROCESSOS")));

        QTemporaryDir pasta;
        ConnectionSettings antigo = TestDatabase::fresh();
        // On PostgreSQL, a separate database with its own name is created; on the embedded
        // backend, a new file goes in a temporary folder, with creation allowed.
        if (antigo.backend == ConnectionSettings::Backend::Postgres) {
            antigo.database += QStringLiteral("_antigo");
            DatabaseAdmin::createPostgresDatabase(antigo, true);
        } else {
            antigo.file = pasta.filePath(QStringLiteral("antigo.sqlite"));
            antigo.mayCreate = true;
        }
        auto sessao = TestDatabase::session(antigo, true);
        sessao->runScript(anterior);
        DatabaseAdmin::loadDemoData(*sessao);
        // A move of dossier 1 to sector 9, dated 30 years before kBase. It is older than the
        // demo's moves, so the upgrade must not make it the place: the expected place below is
        // sector 3.
        sessao->execute(Tramitacao::kInsertSql, {{"CODPROCESSO", 1}, {"CODSETOR", 9}, {"DATA", kBase.addYears(-30)}});
        sessao->disconnect();

        // From here on the database must already exist.
        antigo.mayCreate = false;
        {
            auto s = TestDatabase::session(antigo, false);
            DatabaseAdmin::update(*s);
        }
        // Again, as a user's first start runs it: the admin command finds the
        // schema and only brings it up to date.
        QProcess vornDb;
        // The same command a first start runs: create with demo data only if missing. On a
        // database that exists, it must only bring the schema up to date.
        QStringList opcoes = {QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("--if-missing"),
                              QStringLiteral("--backend"), TestDatabase::backendName()};
        if (antigo.backend == ConnectionSettings::Backend::Sqlite)
            opcoes << QStringLiteral("--file") << antigo.file;
        else
            opcoes << QStringLiteral("--host") << antigo.host << QStringLiteral("--database") << antigo.database
                   << QStringLiteral("--user") << antigo.user;
        if (antigo.port > 0)
            opcoes << QStringLiteral("--port") << QString::number(antigo.port);
        vornDb.start(QStringLiteral(VORNDB_PATH), opcoes);
        QVERIFY(vornDb.waitForFinished(kEspera));
        // A non-zero exit fails with the command's error output as the message.
        QVERIFY2(vornDb.exitCode() == 0, vornDb.readAllStandardError().constData());
        auto s = TestDatabase::session(antigo, true);
        QCOMPARE(TestDatabase::scalar(*s, QStringLiteral("select CODSETOR from VORN_LOCAL_PROCESSOS where "
                                                         "CODPROCESSO = 1"))
                     .toInt(),
                 3);
        // Every dossier with at least one move must have exactly one place row after the upgrade.
        QCOMPARE(TestDatabase::scalar(*s, QStringLiteral("select count(*) from VORN_LOCAL_PROCESSOS")).toInt(),
                 TestDatabase::scalar(*s, QStringLiteral("select count(distinct CODPROCESSO) from "
                                                         "VORN_TRAMITACOES"))
                     .toInt());
        // The triggers now keep it.
        s->execute(Tramitacao::kInsertSql, {{"CODPROCESSO", 1}, {"CODSETOR", 9}, {"DATA", kBase}});
        QCOMPARE(TestDatabase::scalar(*s, QStringLiteral("select CODSETOR from VORN_LOCAL_PROCESSOS where "
                                                         "CODPROCESSO = 1"))
                     .toInt(),
                 9);
    }

    void windowShowsTheSectorsQueue()
    {
        // The context's third value, 2, is the unit the first sector of the list is checked
        // against below.
        m_contexto = {1, 7, 2, QStringLiteral("ESTACAO"), QStringLiteral("A")};
        const double a = novoProcesso(71, QStringLiteral("ZULMIRA"));
        const double b = novoProcesso(72, QStringLiteral("ALBERTO"), QStringLiteral("PEDIDO DE FÉRIAS"));
        // Dossier a went to sector 3 and then to 11, so its origin in sector 11's queue is sector
        // 3. Dossier b has been in sector 11 for 40 days, so it waits the longest.
        move(a, 3, kBase.addDays(-1));
        move(a, 11, kBase);
        move(b, 11, kBase.addDays(-40));
        auto w = abreJanela(11);
        QCOMPARE(w->objectName(), QStringLiteral("FFilaSetor"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Processos no Setor"));

        // The unit's sectors first.
        auto *setor = controle<QComboBox>(w.get(), "cbSetor");
        const QVariant primeiro = setor->itemData(0);
        QCOMPARE(scalar(QStringLiteral("select CODUNIDADE from VORN_SETORES where CODSETOR = :S"), {{"S", primeiro}})
                     .toInt(),
                 2);

        // The longest waiting first; each with where it came from.
        QCOMPARE(coluna(*w, FilaDoSetor::Interessado), (QStringList{"ALBERTO", "ZULMIRA"}));
        QCOMPARE(coluna(*w, FilaDoSetor::Numero).at(1),
                 QStringLiteral("54321.000071/2024-") + coluna(*w, FilaDoSetor::Numero).at(1).right(2));
        QCOMPARE(coluna(*w, FilaDoSetor::Origem).at(1),
                 scalar(QStringLiteral("select DESCRICAO from VORN_SETORES where CODSETOR = 3")).toString());
        QCOMPARE(coluna(*w, FilaDoSetor::Desde).at(0), kBase.addDays(-40).toString("dd/MM/yyyy HH:mm"));

        // A click on a title sorts by that column.
        auto *grade = controle<QTableView>(w.get(), "grdFila");
        grade->sortByColumn(FilaDoSetor::Interessado, Qt::DescendingOrder);
        QCOMPARE(coluna(*w, FilaDoSetor::Interessado), (QStringList{"ZULMIRA", "ALBERTO"}));

        // The filter on the subject, in any case.
        controle<QLineEdit>(w.get(), "edtFiltro")->setText(QStringLiteral("férias"));
        QCOMPARE(coluna(*w, FilaDoSetor::Interessado), QStringList{"ALBERTO"});
        // And on the number.
        controle<QLineEdit>(w.get(), "edtFiltro")->setText(QStringLiteral("000071/2024"));
        QCOMPARE(coluna(*w, FilaDoSetor::Interessado), QStringList{"ZULMIRA"});

        // The chart counts the sector's dossiers by days waiting.
        auto *grafico = controle<QChartView>(w.get(), "chtDias");
        auto *serie = qobject_cast<QBarSeries *>(grafico->chart()->series().constFirst());
        QBarSet *barras = serie->barSets().constFirst();
        // Days between kBase and the database's current date. Dossier a has waited that many days,
        // and b 40 more.
        const int hoje = int(kBase.date().daysTo(m_fixture->dm()->DataSYSDATE->asDateTime().date()));
        // The bars expected from this test's own two dossiers.
        int esperados[FilaDoSetor::kFaixas] = {};
        ++esperados[FilaDoSetor::faixaDosDias(hoje)];
        ++esperados[FilaDoSetor::faixaDosDias(hoje + 40)];
        int demo = 0;
        // What the bars hold beyond a and b must equal the other dossiers placed in sector 11. The
        // filter typed above must not change the chart.
        for (int faixa = 0; faixa < FilaDoSetor::kFaixas; ++faixa)
            demo += int(barras->at(faixa)) - esperados[faixa];
        QCOMPARE(demo, scalar(QStringLiteral("select count(*) from VORN_LOCAL_PROCESSOS where CODSETOR = 11 and "
                                             "CODPROCESSO not in (:A, :B)"),
                              {{"A", a}, {"B", b}})
                           .toInt());
    }

    void daysWaitingFallInTheirGroups_data()
    {
        // Edges of the groups: 0 to 7 days is group 0, 8 to 30 group 1, 31 to 90 group 2, and from
        // 91 group 3.
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("faixa");
        QTest::newRow("today") << 0 << 0;
        QTest::newRow("7") << 7 << 0;
        QTest::newRow("8") << 8 << 1;
        QTest::newRow("30") << 30 << 1;
        QTest::newRow("31") << 31 << 2;
        QTest::newRow("90") << 90 << 2;
        QTest::newRow("91") << 91 << 3;
    }

    // The grid's days and the chart's groups agree at each edge.
    void daysWaitingFallInTheirGroups()
    {
        QFETCH(int, dias);
        QFETCH(int, faixa);
        QCOMPARE(FilaDoSetor::faixaDosDias(dias), faixa);
        const double p = novoProcesso(1);
        const QDate hoje(2024, 6, 30);
        // Dated 23:59 on the day dias days before the reference. The grid must still show dias, so
        // waiting time is counted by calendar dates, not by 24-hour spans.
        move(p, 12, QDateTime(hoje.addDays(-dias), QTime(23, 59)));
        FilaDoSetor fila(db());
        // A reference day 1000 days before the move, giving negative waiting times.
        const QVector<int> antes = fila.faixas(12, hoje.addDays(-1000));
        QVector<int> faixas = fila.faixas(12, hoje);
        fila.abreFila(12, QString(), FilaDoSetor::Desde, false);
        QCOMPARE(fila.qryFila->rowCount(), 1);
        QCOMPARE(fila.texto(0, FilaDoSetor::Dias, hoje), QString::number(dias));
        QCOMPARE(faixas.at(faixa), 1);
        // The chart counts the same number of dossiers whatever the reference day, so none is
        // dropped when its waiting time is negative.
        QCOMPARE(std::accumulate(faixas.begin(), faixas.end(), 0) - std::accumulate(antes.begin(), antes.end(), 0), 0);
    }

    void exportWritesTheGridAsCsv()
    {
        // The name holds a semicolon and quotes, so the export must quote it for it to read back
        // intact.
        const double p = novoProcesso(81, QStringLiteral("JOSÉ; \"ZÉ\""));
        move(p, 12, kBase);
        auto w = abreJanela(12);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("fila.csv"));
        ModalDriver driver;
        // The driver answers the modal file dialog, which must be the one named dlgExportar: it
        // chooses the file and accepts, so the click below can return.
        driver.then([arquivo](QWidget *janela) {
            auto *dialogo = qobject_cast<QFileDialog *>(janela);
            QVERIFY(dialogo && dialogo->objectName() == QStringLiteral("dlgExportar"));
            dialogo->selectFile(arquivo);
            QMetaObject::invokeMethod(dialogo, "accept");
        });
        QTest::mouseClick(controle<QPushButton>(w.get(), "btnExportar"), Qt::LeftButton);
        verifyDriver(driver);
        QFile file(arquivo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QVector<QStringList> linhas = leCsv(file.readAll());
        // One header row plus every row of the grid.
        QCOMPARE(linhas.size(), 1 + controle<QTableView>(w.get(), "grdFila")->model()->rowCount());
        QCOMPARE(linhas.at(0).at(FilaDoSetor::Numero), QStringLiteral("Número"));
        QCOMPARE(linhas.last().at(FilaDoSetor::Interessado), QStringLiteral("JOSÉ; \"ZÉ\""));
        // The exported number matches the text the grid shows for the same row.
        QCOMPARE(linhas.last().at(FilaDoSetor::Numero), coluna(*w, FilaDoSetor::Numero).last());
    }

    void batchFromSelectedRows()
    {
        QVector<double> processos;
        for (int i = 0; i < 3; ++i) {
            // Sequences 90 to 92, all placed in sector 12 on successive days.
            processos << novoProcesso(90 + i);
            move(processos.last(), 12, kBase.addDays(i));
        }
        move(processos.at(2), 9, kBase.addDays(5));  // already in the destination
        auto w = abreJanela(12);
        auto *grade = controle<QTableView>(w.get(), "grdFila");
        auto *destino = controle<QComboBox>(w.get(), "cbDestino");
        // The window opens with no destination chosen.
        QCOMPARE(destino->currentIndex(), -1);

        // No destination: nothing to do.
        MessageBox::setNextAnswer(MessageBox::Ok);
        QTest::mouseClick(controle<QPushButton>(w.get(), "btnTramitar"), Qt::LeftButton);
        QCOMPARE(MessageBox::caixasRespondidas().constFirst().texto, TFFilaSetor::kSemDestino);

        destino->setCurrentIndex(destino->findData(9.0));
        controle<QDateTimeEdit>(w.get(), "dtData")->setDateTime(kBase.addDays(20));
        // The one in the destination is listed; No saves nothing.
        controle<QPlainTextEdit>(w.get(), "edtNumeros")->setPlainText(QStringLiteral("000092/2024\n000090/2024"));
        MessageBox::setNextAnswer(MessageBox::No);
        // The listing of dossiers already in the destination asks for confirmation; answering No
        // must store nothing.
        QTest::mouseClick(controle<QPushButton>(w.get(), "btnTramitar"), Qt::LeftButton);
        QVERIFY(MessageBox::caixasRespondidas().constFirst().texto.contains(
            QStringLiteral("000092/2024: já está no setor de destino")));
        QCOMPARE(movimentos(9, kBase.addDays(20)), 0);

        // Confirmed without it: the other one goes.
        MessageBox::setNextAnswer(MessageBox::Yes);
        MessageBox::setNextAnswer(MessageBox::Ok);
        QTest::mouseClick(controle<QPushButton>(w.get(), "btnTramitar"), Qt::LeftButton);
        QList<MessageBox::Caixa> caixas = MessageBox::caixasRespondidas();
        QCOMPARE(caixas.size(), 2);
        QCOMPARE(caixas.at(1).texto, QStringLiteral("1 processo(s) tramitado(s) para %1.").arg(destino->currentText()));
        QCOMPARE(movimentos(9, kBase.addDays(20)), 1);
        QCOMPARE(lugar(processos.at(0)).toInt(), 9);
        // The typed numbers are cleared after a successful batch.
        QVERIFY(controle<QPlainTextEdit>(w.get(), "edtNumeros")->toPlainText().isEmpty());

        // The rows selected, when no number is typed.
        grade->selectAll();
        const int linhas = grade->model()->rowCount();
        QVERIFY(linhas >= 1);
        MessageBox::setNextAnswer(MessageBox::Ok);
        QTest::mouseClick(controle<QPushButton>(w.get(), "btnTramitar"), Qt::LeftButton);
        caixas = MessageBox::caixasRespondidas();
        // A single box this time: none of the selected rows is already in the destination, so
        // there is no confirmation.
        QCOMPARE(caixas.size(), 1);
        QCOMPARE(caixas.at(0).texto,
                 QStringLiteral("%1 processo(s) tramitado(s) para %2.").arg(linhas).arg(destino->currentText()));
        QCOMPARE(movimentos(9, kBase.addDays(20)), 1 + linhas);
        QCOMPARE(lugar(processos.at(1)).toInt(), 9);
        // Every row of sector 12 has moved to sector 9, so the queue left behind is empty.
        QCOMPARE(grade->model()->rowCount(), 0);
    }

    void openedFromTheMainMenuAfterTheMovementViewer()
    {
        // The main window is built on the same data module and context as the tests.
        TFPrincipal principal(m_fixture->dm(), m_contexto);
        auto *entrada = controle<QAction>(&principal, "ProcessosnoSetor1");
        QCOMPARE(entrada->text(), QStringLiteral("Processos no Setor"));
        const QList<QAction *> itens = controle<QMenu>(&principal, "Principal1")->actions();
        // The entry must sit immediately after the movement viewer's entry in the menu.
        QCOMPARE(itens.indexOf(entrada), itens.indexOf(controle<QAction>(&principal, "MovimentaodeProcessos1")) + 1);
        ModalDriver driver;
        bool visto = false;
        // The queue window opens modally, so the driver closes it to let trigger return. It checks
        // that the routing panel is enabled for the default context.
        driver.thenWindow("TFFilaSetor", [&](QWidget *w) {
            visto = true;
            QVERIFY(w->isModal());
            QVERIFY(controle<QGroupBox>(w, "PainelLote")->isEnabled());
            w->close();
        });
        entrada->trigger();
        verifyDriver(driver);
        QVERIFY(visto);
    }

    void readOnlyWithoutTheRightToRoute()
    {
        // Opened without the right to route.
        auto w = abreJanela(12, false);
        QVERIFY(!controle<QGroupBox>(w.get(), "PainelLote")->isEnabled());
        // Exporting still works for a read-only user.
        QVERIFY(controle<QPushButton>(w.get(), "btnExportar")->isEnabled());
    }

    void doubleClickOpensTheMovementViewer()
    {
        const double p = novoProcesso(95);
        move(p, 12, kBase);
        auto w = abreJanela(12);
        auto *grade = controle<QTableView>(w.get(), "grdFila");
        const QAbstractItemModel *m = grade->model();
        int linha = 0;
        // Finds the test's dossier by its number, wherever the queue's order puts it.
        while (linha < m->rowCount() && !m->index(linha, FilaDoSetor::Numero).data().toString().contains("000095"))
            ++linha;
        QVERIFY(linha < m->rowCount());
        ModalDriver driver;
        driver.then([](QWidget *janela) {
            auto *viewer = qobject_cast<TFpesqProcessos *>(janela);
            QVERIFY(viewer);
            QCOMPARE(caixaNumero(*viewer)->text(), QStringLiteral("000095/2024"));
            // The viewer opens on the dossier's number and lists its single move.
            QCOMPARE(controle<QTableView>(viewer, "DBGrid1")->model()->rowCount(), 1);
            viewer->close();
        });
        const QRect celula = grade->visualRect(m->index(linha, 0));
        // A person's double click: a click, then the second press.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        verifyDriver(driver);
    }
};

int main(int argc, char *argv[])
{
    // Child mode for the kill test: it needs no GUI, so it starts a QCoreApplication and exits
    // after routing, before any test runs.
    if (argc > 1 && qstrcmp(argv[1], "--tramita-lote") == 0) {
        QCoreApplication app(argc, argv);
        return tramitaLoteNoFilho(app.arguments());
    }
    // Static so that the argument count and list outlive the QApplication, which keeps references
    // to them. The application gets only the program name and a fixed switch; the real command
    // line goes to qExec, so test options reach QTest only.
    static int programArgc = 2;
    static char programSwitch[] = "//OEPMOT";
    static char *programArgv[] = {argv[0], programSwitch, nullptr};
    QApplication app(programArgc, programArgv);
    TestFilaSetor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filasetor.moc"
