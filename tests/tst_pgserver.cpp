// The data layer against a PostgreSQL server that misbehaves: paused, slow,
// restarted; and what the server writes in its log. Runs on the throwaway
// server of the test command (tests/pg-server.sh, VORN_PG_DIR).

#include "CamposDoProcesso.h"
#include "Controles.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"
#include "TestDatabase.h"

#include "access/ControleAcesso.h"
#include "access/USenha.h"
#include "access/md5.h"
#include "app/Startup.h"
#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "dossier/CadastroProcessos.h"
#include "dossier/UCadProcessos2.h"
#include "registry/UcadTiposProcesso.h"
#include "routing/UcadTramitacoes.h"
#include "widgets/DBLookupComboBox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <memory>

namespace {

QString serverFolder()
{
    return qEnvironmentVariable("VORN_PG_DIR");
}

qint64 postmasterPid()
{
    QFile file(serverFolder() + QStringLiteral("/data/postmaster.pid"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().trimmed().toLongLong();
}

// Server processes stopped with SIGSTOP until this goes out of scope, as a
// server that hangs or a cut network would leave them: the socket stays
// open and nothing answers.
class Pause
{
public:
    explicit Pause(const QList<qint64> &pids) : m_pids(pids)
    {
        for (qint64 pid : m_pids)
            ::kill(pid_t(pid), SIGSTOP);
    }
    ~Pause()
    {
        for (qint64 pid : m_pids)
            ::kill(pid_t(pid), SIGCONT);
    }
    Pause(const Pause &) = delete;
    Pause &operator=(const Pause &) = delete;

private:
    QList<qint64> m_pids;
};

QString noAnswer(int seconds)
{
    return DbError::noAnswer(seconds).message();
}

const QString kChangesLost = QStringLiteral(
    "A conexão com o banco de dados foi perdida; a alteração ainda não gravada foi descartada.");
const QString kTiposInsert = QStringLiteral(
    "INSERT INTO vorn_tipoprocessos (DESCRICAO, CODTIPOPROCESSO) VALUES (:DESCRICAO, :CODTIPOPROCESSO)");

// A user of unit 1, who registers dossiers and routes them.
SessionContext usuarioDaUnidade1()
{
    SessionContext contexto;
    contexto.CodUsuario = 4;
    contexto.CodUnidade = 1;
    return contexto;
}

}  // namespace

class TestPgServer : public QObject
{
    Q_OBJECT

    ConnectionSettings m_settings;

    std::unique_ptr<Session> session(bool autoCommit) { return TestDatabase::session(m_settings, autoCommit); }

    // One value read on a session.
    QVariant scalar(Session &s, const QString &sql, const Params &params = {})
    {
        return TestDatabase::scalar(s, sql, params);
    }

    int typesNamed(Session &s, const QString &name)
    {
        return scalar(s, QStringLiteral("select count(*) N from VORN_TIPOPROCESSOS where DESCRICAO = :d"),
                      {{"d", name}})
            .toInt();
    }

    static void restartServer()
    {
        QProcess script;
        script.start(QStringLiteral(PG_SERVER_SCRIPT), {QStringLiteral("restart"), serverFolder()});
        QVERIFY(script.waitForFinished(120000));
        QCOMPARE(script.exitCode(), 0);
    }

    // A move of dossier 000123/2005 to the first sector of the list, ready to save.
    static void preencheMovimento(TFcadTramitacoes &w)
    {
        controle<QAction>(&w, "actNovo")->trigger();
        QTest::keyClicks(caixaNumero(w), QStringLiteral("000123/2005"));
        QTest::keyClick(caixaNumero(w), Qt::Key_Return);
        QVERIFY(w.qrySetores->isOpen());
        controle<DBLookupComboBox>(&w, "DBLookupComboBox1")->setFocus();
        QTest::keyClick(controle<DBLookupComboBox>(&w, "DBLookupComboBox1"), Qt::Key_Down);
        QVERIFY(controle<DBLookupComboBox>(&w, "DBLookupComboBox1")->keyValue().isValid());
    }

    // A new dossier of unit 1, a community member's, first sent to sector 6, ready to save.
    static void preencheProcesso(TFCadProcessos &w)
    {
        controle<QAction>(&w, "actNovo")->trigger();
        controle<QLineEdit>(&w, "MaskEditNrProcesso")->setText(QStringLiteral("777"));
        w.cadastro().ASSUNTO->setValue(QStringLiteral("Salvo com o servidor parado"));
        w.cadastro().ORIGEM->setValue(3);
        w.cadastro().CODCOMEXTERNA->setValue(1);
        controle<QLineEdit>(&w, "EditNomeComunidade")->setText(QStringLiteral("Associação de Pais e Mestres"));
        QVERIFY(w.cadastro().setores->locate(QStringLiteral("CODSETOR"), 6));
    }

    static QByteArray serverLog()
    {
        QFile log(serverFolder() + QStringLiteral("/server.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Postgres || serverFolder().isEmpty())
            QSKIP("needs the throwaway PostgreSQL server of the test command");
        QVERIFY2(postmasterPid() > 0, "no server in VORN_PG_DIR");
    }

    void init()
    {
        m_settings = TestDatabase::fresh();
        m_settings.connectTimeout = 1;
        m_settings.statementTimeout = 1;
    }

    // A server that stops answering in the middle of a session: the
    // statement gives up at the timeout with the message, the session
    // comes back on the next action once the server answers again, and a
    // change that was waiting for its commit is reported lost.
    void pausedServerEndsTheStatement_data()
    {
        QTest::addColumn<bool>("unsavedChange");
        QTest::newRow("no change pending") << false;
        QTest::newRow("change pending") << true;
    }
    void pausedServerEndsTheStatement()
    {
        QFETCH(bool, unsavedChange);
        auto s = session(false);
        const qint64 backend = scalar(*s, QStringLiteral("select pg_backend_pid() P from DUAL")).toLongLong();
        if (unsavedChange) {
            s->beginUnit();
            s->execute(kTiposInsert, {{"DESCRICAO", "Pendente"}, {"CODTIPOPROCESSO", 0}});
        }
        {
            Pause pause({postmasterPid(), backend});
            try {
                s->execute(kTiposInsert, {{"DESCRICAO", "Durante a pausa"}, {"CODTIPOPROCESSO", 0}});
                QFAIL("a paused server answered");
            } catch (const DbError &e) {
                QCOMPARE(e.message(), unsavedChange ? noAnswer(1) + u'\n' + kChangesLost : noAnswer(1));
            }
            QCOMPARE(s->NivelTransacao(), 0);
            QVERIFY(!s->inTransaction());
        }
        if (unsavedChange)
            s->endUnitRollback();  // the window's own end of its unit finds nothing left
        QCOMPARE(s->NivelTransacao(), 0);
        QCOMPARE(typesNamed(*s, QStringLiteral("Pendente")), 0);
        QCOMPARE(typesNamed(*s, QStringLiteral("Durante a pausa")), 0);
        s->execute(kTiposInsert, {{"DESCRICAO", "Depois"}, {"CODTIPOPROCESSO", 0}});
        s->commit();
        QCOMPARE(typesNamed(*session(true), QStringLiteral("Depois")), 1);
    }

    void pausedServerEndsTheConnect()
    {
        Pause pause({postmasterPid()});
        Session s;
        s.setSettings(m_settings);
        try {
            s.connect();
            QFAIL("connected to a paused server");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), noAnswer(1));
        }
        QVERIFY(!s.isConnected());
    }

    // A statement that runs past the timeout on a live server is ended by
    // the server itself: it fails alone and the transaction goes on.
    void slowStatementFailsAlone()
    {
        auto s = session(false);
        s->beginUnit();
        s->execute(kTiposInsert, {{"DESCRICAO", "Antes"}, {"CODTIPOPROCESSO", 0}});
        try {
            s->execute(QStringLiteral("select pg_sleep(:t) from DUAL"), {{"t", 5}});
            QFAIL("the statement outlived its timeout");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), noAnswer(1));
        }
        QVERIFY(s->isConnected());
        QCOMPARE(s->NivelTransacao(), 1);
        s->endUnitCommit();
        QCOMPARE(typesNamed(*session(true), QStringLiteral("Antes")), 1);
    }

    void startupEndsWhenTheServerDoesNotAnswer()
    {
        ProgramDatabase fixture;
        qputenv("VORN_DB_CONNECT_TIMEOUT", "1");
        Pause pause({postmasterPid()});
        ModalDriver driver;
        driver.expectError();
        const int exitCode = IniciaPrograma(*qApp);
        qunsetenv("VORN_DB_CONNECT_TIMEOUT");
        verifyDriver(driver);
        QCOMPARE(exitCode, 1);
        QCOMPARE(driver.errors().value(0), noAnswer(1));
    }

    // A server that stops answering during a login: the window reports it
    // and stays usable, and the login goes through once the server answers.
    void loginWindowOutlivesAPausedServer()
    {
        ProgramDatabase fixture;
        qputenv("VORN_DB_STATEMENT_TIMEOUT", "1");
        TFrmSenha w;
        qunsetenv("VORN_DB_STATEMENT_TIMEOUT");
        w.show();
        const qint64 backend = scalar(*w.acesso()->ConexaoSenha, QStringLiteral("select pg_backend_pid() P from DUAL"))
                                   .toLongLong();
        controle<QLineEdit>(&w, "edtMatricula")->setText(QStringLiteral("1004"));
        controle<QLineEdit>(&w, "edtSenha")->setText(QStringLiteral("123456"));
        {
            Pause pause({postmasterPid(), backend});
            ModalDriver driver;
            driver.expectError();
            QTest::keyClick(controle<QLineEdit>(&w, "edtSenha"), Qt::Key_Return);
            verifyDriver(driver);
            QCOMPARE(driver.errors().value(0), noAnswer(1));
        }
        QVERIFY(w.isVisible());
        QVERIFY(!w.loginAceito());
        QTest::keyClick(controle<QLineEdit>(&w, "edtSenha"), Qt::Key_Return);
        QVERIFY(w.loginAceito());
    }

    // After a restart the server has ended every session: the next action
    // connects again. Reading goes on where it was; a change that was
    // waiting for its commit is reported lost, once.
    void restartedServerIsReconnected()
    {
        auto reader = session(false);
        auto writer = session(false);
        reader->execute(QStringLiteral("CREATE TABLE VORN_LONGA AS SELECT i AS ID FROM generate_series(1, 250) i"));
        reader->commit();
        RecordSet rs(reader.get());
        rs.setSql(QStringLiteral("select ID from VORN_LONGA order by ID"));
        rs.open();
        for (int i = 0; i < 149; ++i)
            rs.next();
        writer->beginUnit();
        writer->execute(kTiposInsert, {{"DESCRICAO", "Pendente"}, {"CODTIPOPROCESSO", 0}});

        restartServer();
        QVERIFY(!reader->isConnected());

        rs.last();
        QCOMPARE(rs.rowCount(), 250);
        QCOMPARE(rs.fieldByName("ID")->asFloat(), 250.0);
        try {
            writer->execute(kTiposInsert, {{"DESCRICAO", "Depois"}, {"CODTIPOPROCESSO", 0}});
            QFAIL("the lost change went unnoticed");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), kChangesLost);
        }
        QCOMPARE(writer->NivelTransacao(), 0);
        QVERIFY(!writer->inTransaction());
        writer->execute(kTiposInsert, {{"DESCRICAO", "Depois"}, {"CODTIPOPROCESSO", 0}});
        writer->commit();
        QCOMPARE(typesNamed(*reader, QStringLiteral("Pendente")), 0);
        QCOMPARE(typesNamed(*reader, QStringLiteral("Depois")), 1);
    }

    // A unit open when the link was lost cannot be saved afterwards: what it
    // writes on the new link is undone when it ends, and its commit fails.
    void lostUnitSavesNothing_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("commit") << true;
        QTest::newRow("rollback") << false;
    }
    void lostUnitSavesNothing()
    {
        QFETCH(bool, confirma);
        auto reader = session(true);
        auto writer = session(false);
        writer->beginUnit();
        writer->execute(kTiposInsert, {{"DESCRICAO", "Pendente"}, {"CODTIPOPROCESSO", 0}});

        restartServer();
        try {
            writer->execute(kTiposInsert, {{"DESCRICAO", "Depois da perda"}, {"CODTIPOPROCESSO", 0}});
            QFAIL("the lost change went unnoticed");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), kChangesLost);
        }
        // The window goes on with its record and saves it.
        writer->execute(kTiposInsert, {{"DESCRICAO", "Depois da perda"}, {"CODTIPOPROCESSO", 0}});
        if (confirma) {
            try {
                writer->endUnitCommit();
                QFAIL("a lost unit was taken as saved");
            } catch (const DbError &e) {
                QCOMPARE(e.message(), kChangesLost);
            }
        } else {
            writer->endUnitRollback();
        }
        QVERIFY(!writer->inTransaction());
        QCOMPARE(typesNamed(*reader, QStringLiteral("Pendente")), 0);
        QCOMPARE(typesNamed(*reader, QStringLiteral("Depois da perda")), 0);

        // The next unit saves as usual.
        writer->beginUnit();
        writer->execute(kTiposInsert, {{"DESCRICAO", "Seguinte"}, {"CODTIPOPROCESSO", 0}});
        writer->endUnitCommit();
        QCOMPARE(typesNamed(*reader, QStringLiteral("Seguinte")), 1);
    }

    // A registry window whose record was being inserted when the link went
    // down drops it, as "Cancelar" does, once the action that met the lost
    // link has told the user: no unit stays counted, nothing stays pending.
    void windowDropsTheChangeLostWithTheLink()
    {
        ProgramDataModule fixture;
        QPointer<TFcadTiposProcesso> w = new TFcadTiposProcesso(fixture.dm());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->findChild<QAction *>(QStringLiteral("actNovo"))->trigger();
        QCOMPARE(w->query()->state(), RecordSet::State::Insert);
        QCOMPARE(fixture.dm()->Conexao->NivelTransacao(), 1);

        restartServer();
        try {
            scalar(*fixture.dm()->Conexao, QStringLiteral("select 1 N from DUAL"));
            QFAIL("the lost change went unnoticed");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(kChangesLost), qPrintable(e.message()));
        }
        QTRY_COMPARE(w->query()->state(), RecordSet::State::Browse);
        QVERIFY(w->salvo());
        QCOMPARE(fixture.dm()->Conexao->NivelTransacao(), 0);
        QVERIFY(!fixture.dm()->Conexao->inTransaction());
        w->close();
    }

    // A move being saved when the server has restarted: the window says the
    // change went with the link (not that the record is a duplicate), drops
    // it, and the next move saves.
    void saveAfterARestartSaysTheChangeIsLost()
    {
        ProgramDataModule fixture;
        QPointer<TFcadTramitacoes> w = new TFcadTramitacoes(fixture.dm(), SessionContext());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const int antes = scalar(*fixture.db(), QStringLiteral("select count(*) N from VORN_TRAMITACOES")).toInt();
        preencheMovimento(*w);
        restartServer();

        ModalDriver driver;
        QString mostrada;
        driver.then([&](QWidget *box) {
            mostrada = describe(box);
            box->close();
        });
        controle<QAction>(w, "actSalvar")->trigger();
        verifyDriver(driver);
        QVERIFY2(mostrada.contains(kChangesLost) && !mostrada.contains(QStringLiteral("Não foi possível salvar")),
                 qPrintable(mostrada));
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QCOMPARE(fixture.dm()->Conexao->NivelTransacao(), 0);
        QCOMPARE(scalar(*fixture.db(), QStringLiteral("select count(*) N from VORN_TRAMITACOES")).toInt(), antes);

        preencheMovimento(*w);
        controle<QAction>(w, "actSalvar")->trigger();
        QCOMPARE(scalar(*fixture.db(), QStringLiteral("select count(*) N from VORN_TRAMITACOES")).toInt(), antes + 1);
        w->close();
    }

    // A server that freezes during a save: the message comes at the statement
    // timeout, with no second wait to make the link again, and the window is
    // then idle and usable, as after a refused save; once the server answers,
    // the next change saves.
    void frozenServerDuringASaveLeavesTheWindowUsable_data()
    {
        QTest::addColumn<bool>("processo");
        QTest::newRow("routing window") << false;
        QTest::newRow("dossier window") << true;
    }

    void frozenServerDuringASaveLeavesTheWindowUsable()
    {
        QFETCH(bool, processo);
        qputenv("VORN_DB_STATEMENT_TIMEOUT", "1");
        qputenv("VORN_DB_CONNECT_TIMEOUT", "1");
        ProgramDataModule fixture;
        qunsetenv("VORN_DB_STATEMENT_TIMEOUT");
        qunsetenv("VORN_DB_CONNECT_TIMEOUT");
        QPointer<TMasterCad> w = processo
                                     ? static_cast<TMasterCad *>(new TFCadProcessos(fixture.dm(), usuarioDaUnidade1()))
                                     : static_cast<TMasterCad *>(
                                         new TFcadTramitacoes(fixture.dm(), usuarioDaUnidade1()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto preenche = [&] {
            if (processo)
                preencheProcesso(*qobject_cast<TFCadProcessos *>(w));
            else
                preencheMovimento(*qobject_cast<TFcadTramitacoes *>(w));
        };
        preenche();
        const qint64 backend = scalar(*fixture.dm()->Conexao, QStringLiteral("select pg_backend_pid() P from DUAL"))
                                   .toLongLong();
        {
            Pause pause({postmasterPid(), backend});
            ModalDriver driver;
            driver.expectError();
            controle<QAction>(w, "actSalvar")->trigger();
            verifyDriver(driver);
            QCOMPARE(driver.errors().value(0), noAnswer(1) + u'\n' + kChangesLost);
            // Nothing tried to reach the frozen server again after the link was dropped.
            QVERIFY(!fixture.dm()->Conexao->isConnected());
            QCOMPARE(w->query()->state(), RecordSet::State::Browse);
            QVERIFY(controle<QAction>(w, "actNovo")->isEnabled());
            QVERIFY(!controle<QAction>(w, "actSalvar")->isEnabled()
                    && !controle<QAction>(w, "actCancelar")->isEnabled());
            if (auto *rota = qobject_cast<TFcadTramitacoes *>(w)) {
                QVERIFY(!painelDados(*rota)->isEnabled());
                QVERIFY(caixaNumero(*rota)->text().isEmpty() && campoInteressado(*rota)->text().isEmpty());
            }
        }
        QCOMPARE(fixture.dm()->Conexao->NivelTransacao(), 0);
        ModalDriver driver;
        if (processo)
            driver.then([](QWidget *box) { box->close(); });  // the dossier's confirmation
        preenche();
        QCOMPARE(w->salva(), TMasterCad::Gravacao::Gravada);
        verifyDriver(driver);
        QVERIFY(fixture.dm()->Conexao->isConnected());
        w->close();
    }

    // The link goes down after the dossier's insert went through, while its
    // first move is being recorded: the dossier is said to be lost and
    // leaves the list too, nothing of it shown as if it had been kept.
    void changeLostAfterItsPostLeavesNoTrace()
    {
        ProgramDataModule fixture;
        fixture.db()->execute(QStringLiteral(
            "CREATE OR REPLACE PROCEDURE VORN_PROC_TRAMITACAO_INICIAL(P_CODUSUARIO numeric, P_CODSETOR numeric) "
            "LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); END $$"));
        QPointer<TFCadProcessos> w = new TFCadProcessos(fixture.dm(), usuarioDaUnidade1());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        preencheProcesso(*w);
        ModalDriver driver;
        driver.expectError();
        QCOMPARE(w->salva(), TMasterCad::Gravacao::LigacaoPerdida);
        verifyDriver(driver);
        QVERIFY2(driver.errors().value(0).endsWith(kChangesLost), qPrintable(driver.errors().value(0)));
        QCOMPARE(w->query()->state(), RecordSet::State::Browse);
        QVERIFY(w->query()->isEmpty());
        QCOMPARE(scalar(*fixture.db(), QStringLiteral("select count(*) N from VORN_PROCESSOS where NRPROCESSO = "
                                                      "54321000777"))
                     .toInt(),
                 0);
        w->close();
    }

    // Failing statements are logged by the server with their text: the
    // values typed by the user travel apart and stay out of the log.
    void serverLogHoldsNoValues()
    {
        const QString password = QStringLiteral("Segredo-%1-que-nao-cabe-no-campo")
                                     .arg(QDateTime::currentMSecsSinceEpoch());
        const QString typed = QStringLiteral("Digitada-%1").arg(QDateTime::currentMSecsSinceEpoch());
        const qsizetype start = serverLog().size();
        auto s = session(true);

        // A new password longer than its column.
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            s->execute(
                QStringLiteral(
                    "UPDATE VORN_USUARIOS SET SENHA = :SENHA, PASSWORD = :PASSWORD WHERE CODUSUARIO = :OLD_CODUSUARIO"),
                {{"SENHA", MD5Hex(password)}, {"PASSWORD", password}, {"OLD_CODUSUARIO", 4.0}}));
        // A login look-up that fails.
        s->execute(QStringLiteral("ALTER TABLE VORN_SERVIDORES RENAME TO VORN_SERVIDORES_FORA"));
        RecordSet lookUp(s.get());
        lookUp.setSql(QStringLiteral(
            "SELECT A.CODUSUARIO, A.NOME, A.NUMMATRIC, A.SENHA, A.PASSWORD, B.CODUNIDADE FROM VORN_USUARIOS A, "
            "VORN_SERVIDORES B WHERE A.CODUSUARIO = B.CODSERVIDOR AND A.NUMMATRIC = :pNUMMATRICULA AND A.SENHA = "
            ":pSENHA"));
        lookUp.setParam("pNUMMATRICULA", "1004");
        lookUp.setParam("pSENHA", MD5Hex(typed));
        QVERIFY_THROWS_EXCEPTION(DbError, lookUp.open());

        const QByteArray log = serverLog().mid(start);
        QVERIFY2(log.contains("value too long") && log.contains("vorn_servidores\" does not exist"),
                 "the failures were not logged");
        QVERIFY(log.contains("STATEMENT:"));
        for (const QString &value : {password, MD5Hex(password), typed, MD5Hex(typed)})
            QVERIFY2(!log.contains(value.toUtf8()), qPrintable(QStringLiteral("logged: ") + value));
    }
};

VORN_PROGRAM_TEST_MAIN(TestPgServer)

#include "tst_pgserver.moc"
