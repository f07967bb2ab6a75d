// The dossier register without its window, on the embedded database and on
// PostgreSQL: a new dossier saved in one unit of work with its first move,
// the code the server gave it, the origin columns, and the look-ups.

#include "TestDatabase.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UnitOfWork.h"
#include "dossier/CadastroProcessos.h"
#include "dossier/RegrasProcesso.h"

#include <QtTest>
#include <memory>

class TestCadastroProcessos : public QObject
{
    Q_OBJECT

    ConnectionSettings m_settings;
    std::unique_ptr<Session> m_db;       // the program's session: changes wait for a commit
    std::unique_ptr<Session> m_leitura;  // another workstation's, committing at once

    QVariant scalar(const QString &sql, const Params &params = {})
    {
        return TestDatabase::scalar(*m_leitura, sql, params);
    }

    // A new dossier of unit 1 from community member 1, its first move to `setor`.
    void preencheNovo(CadastroProcessos &c, int sequencia, qint64 setor)
    {
        c.processo->append();
        c.CODPROCESSO->setValue(0);
        c.DESTINO->setValue(0);
        c.SITUACAO->setValue(QStringLiteral("A"));
        c.DATAPROCESSO->setValue(QDateTime(QDate(2005, 3, 9), QTime(10, 0)));
        c.ASSUNTO->setValue(QStringLiteral("Pedido"));
        c.defineOrigem(3, 1);
        c.NOMEINTERESSADO->setValue(QStringLiteral("Associação de Pais e Mestres"));
        c.CODUNIDADE->setValue(1);
        c.NRPROCESSO->setValue(54321000000.0 + sequencia);
        c.ANO->setValue(2005);
        QVERIFY(c.setores->locate(QStringLiteral("CODSETOR"), setor));
    }

private slots:
    void init()
    {
        m_settings = TestDatabase::fresh();
        m_db = TestDatabase::session(m_settings, false);
        m_leitura = TestDatabase::session(m_settings, true);
    }

    void cleanup()
    {
        m_db.reset();
        m_leitura.reset();
    }

    void newDossierWithItsFirstMove_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("saved") << true;
        QTest::newRow("given up") << false;
    }

    // Insert, code read back, first move, then commit or roll back: the
    // dossier and its first move stand or go together, and the code is the
    // one the server gave this dossier, even where another workstation
    // committed one of the same number meanwhile.
    void newDossierWithItsFirstMove()
    {
        QFETCH(bool, confirma);
        RecordSet processo(m_db.get());
        CadastroProcessos c(m_db.get(), &processo);
        QVERIFY(c.listaSetoresDaUnidade(1));
        QVERIFY(!c.listaSetoresDaUnidade(1));  // already listing that unit
        processo.open();
        UnitOfWork unidade(m_db.get());
        unidade.begin();
        preencheNovo(c, 901, 4);
        processo.post();
        // The embedded file lets no other writer in while this one is pending.
        const bool outraEstacao = TestDatabase::backend() != ConnectionSettings::Backend::Sqlite;
        if (outraEstacao)
            m_leitura->execute(QStringLiteral(
                "INSERT INTO VORN_PROCESSOS (CODPROCESSO, ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, ASSUNTO, "
                "SITUACAO, CODUNIDADE) VALUES (0, 3, 0, 54321000901, 2005, CURRENT_TIMESTAMP, 'Outra', 'A', 1)"));
        const QVariant codigo = c.leCodigoGravado(1);
        c.registraPrimeiraTramitacao(4);
        confirma ? unidade.commit() : unidade.rollback();

        const Params deste{{QStringLiteral("C"), codigo}};
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_PROCESSOS where CODPROCESSO = :C and ASSUNTO = "
                                       "'Pedido'"),
                        deste)
                     .toInt(),
                 confirma ? 1 : 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_PROCESSOS where NRPROCESSO = 54321000901")).toInt(),
                 (confirma ? 1 : 0) + (outraEstacao ? 1 : 0));
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_TRAMITACOES where CODPROCESSO = :C and "
                                       "CODSETOR_DES = 4"),
                        deste)
                     .toInt(),
                 confirma ? 1 : 0);
        if (!confirma)
            return;
        processo.close();
        processo.setSql(QStringLiteral("select * from VORN_PROCESSOS where CODPROCESSO = :C"));
        processo.setParam(QStringLiteral("C"), codigo);
        processo.open();
        c.setores->first();
        QVERIFY(c.lePrimeiraTramitacao());
        QCOMPARE(c.setorCodigo->asInteger(), 4);
    }

    // Exactly one of the origin columns holds the code, by the origin's kind.
    void originColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("coluna");
        QTest::newRow("sector") << 0 << "CODSETOR";
        QTest::newRow("student") << 1 << "CODUSUARIO";
        QTest::newRow("staff member") << 2 << "CODUSUARIO";
        QTest::newRow("community") << 3 << "CODCOMEXTERNA";
    }

    void originColumns()
    {
        QFETCH(int, kind);
        QFETCH(QString, coluna);
        RecordSet processo(m_db.get());
        CadastroProcessos c(m_db.get(), &processo);
        processo.open();
        processo.append();
        c.defineOrigem(3, 7);  // another kind first: its code must go
        c.defineOrigem(kind, 4294967302);
        QCOMPARE(c.ORIGEM->asInteger(), kind);
        for (Field *f : {c.CODSETOR, c.CODUSUARIO, c.CODCOMEXTERNA})
            QCOMPARE(f->isNull(), f->fieldName() != coluna);
        QCOMPARE(processo.fieldByName(coluna)->asInteger(), 4294967302);
        QVERIFY(c.temOrigem());
        c.limpaOrigem();
        QVERIFY(!c.temOrigem());
        QCOMPARE(c.listaDaOrigem(kind)->objectName(),
                 QStringList({"qrySetores", "qryAlunos", "qryServidores", "qryComunidade"}).at(kind));
        processo.cancel();
    }

    // The save's steps as the window runs them: what the user does not type
    // is set, a new dossier's code is read inside the transaction, and the
    // list then shows that dossier alone; a later edit's save leaves the
    // list's statement as it is.
    void saveStepsListTheNewDossier()
    {
        RecordSet processo(m_db.get());
        CadastroProcessos c(m_db.get(), &processo);
        QVERIFY(c.listaSetoresDaUnidade(1));
        processo.open();
        UnitOfWork unidade(m_db.get());
        unidade.begin();
        processo.append();
        c.iniciaNovo(QDateTime(QDate(2005, 3, 9), QTime(10, 0)));
        QCOMPARE(c.SITUACAO->asString(), QStringLiteral("A"));
        c.ASSUNTO->setValue(QStringLiteral("Pedido"));
        c.defineOrigem(3, 1);
        QVERIFY(c.setores->locate(QStringLiteral("CODSETOR"), 4));
        const QString nome = QStringLiteral("Associação de Pais e Mestres");
        QCOMPARE(c.preparaGravacao(nome, 1, QStringLiteral("54321"), QStringLiteral("901")),
                 QStringLiteral("54321000901"));
        QCOMPARE(c.ANO->asInteger(), 2005);
        QCOMPARE(c.CODUNIDADE->asInteger(), 1);
        QCOMPARE(c.NOMEINTERESSADO->asString(), NomeInteressadoGravado(nome));
        processo.post();
        c.gravaNaTransacao(1, 4);
        unidade.commit();

        const QString lista = c.listaDoGravado();
        QVERIFY(!lista.isEmpty());
        QVERIFY(c.terminaGravacao());
        processo.close();
        processo.setSql(lista);
        processo.open();
        QCOMPARE(processo.rowCount(), 1);
        QCOMPARE(c.ASSUNTO->asString(), QStringLiteral("Pedido"));
        QCOMPARE(c.sequenciaGravada(), QStringLiteral("000901"));

        unidade.begin();
        processo.edit();
        c.preparaGravacao(std::nullopt, 1, QStringLiteral("54321"), QStringLiteral("902"));
        QCOMPARE(c.NOMEINTERESSADO->asString(), NomeInteressadoGravado(nome));
        processo.post();
        unidade.rollback();
        QVERIFY(c.listaDoGravado().isEmpty());
        QVERIFY(!c.terminaGravacao());
    }

    // A type registered from the dossier is taken only while the list has it.
    void typeRegisteredMeanwhile()
    {
        RecordSet processo(m_db.get());
        CadastroProcessos c(m_db.get(), &processo);
        processo.open();
        c.tiposProcesso->open();
        m_leitura->execute(
            QStringLiteral("INSERT INTO VORN_TIPOPROCESSOS (DESCRICAO, CODTIPOPROCESSO) VALUES ('NOVO TIPO', 900)"));
        processo.append();
        c.adotaTipo(900);
        QCOMPARE(c.CODTIPOPROCESSO->asInteger(), 900);
        QVERIFY(c.tiposProcesso->locate(QStringLiteral("CODTIPOPROCESSO"), 900));
        c.adotaTipo(987654);
        QCOMPARE(c.CODTIPOPROCESSO->asInteger(), 900);
        processo.cancel();
    }

    void communityNames()
    {
        RecordSet processo(m_db.get());
        CadastroProcessos c(m_db.get(), &processo);
        QCOMPARE(c.nomeDaComunidade(1), QStringLiteral("Associação de Pais e Mestres"));
        QVERIFY(c.nomeDaComunidade(987654).isNull());
    }
};

QTEST_GUILESS_MAIN(TestCadastroProcessos)
#include "tst_cadastroprocessos.moc"
