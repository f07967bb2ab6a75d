// Two workstations routing the same dossier at the same moment: two
// processes record 500 moves each through the data layer, as the routing
// window saves them, and no move is lost; the movement viewer then lists
// them all, the most recent first.
//
// Started with "--grava CODPROCESSO CODSETOR N", the program is one of the
// workstations instead of the test.

#include "CamposDoProcesso.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"

#include "data/ConnectionSettings.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "routing/Tramitacao.h"
#include "routing/UcadTramitacoes.h"
#include "routing/UpesqProcessos.h"

#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <iostream>
#include <memory>

namespace {

constexpr int kMoves = 500;
constexpr double kDossier = 1;  // 000123/2005
const QString kShortNumber = QStringLiteral("000123/2005");

// One workstation: each move is a unit of work of its own on the main
// session through the routing window's registry query and insert statement,
// dated by the server clock, and the query is read again after each save.
int grava(double codProcesso, double codSetor, int moves)
{
    try {
        TDM dm(ConnectionSettings::load());
        RecordSet query(dm.Conexao);
        query.setSql(TFcadTramitacoes::kQuerySql);
        query.setInsertSql(Tramitacao::kInsertSql);
        Field *processo = query.addField(QStringLiteral("QueryCODPROCESSO"), QStringLiteral("CODPROCESSO"),
                                         FieldType::Float, 0, true);
        Field *setor = query.addField(QStringLiteral("QueryCODSETOR"), QStringLiteral("CODSETOR"), FieldType::Float, 0,
                                      true);
        Field *data = query.addField(QStringLiteral("QueryDATA"), QStringLiteral("DATA"), FieldType::DateTime, 0, true);
        query.open();
        for (int i = 0; i < moves; ++i) {
            dm.Data->close();
            dm.Data->open();
            const QVariant agora = dm.DataSYSDATE->value();
            dm.Conexao->beginUnit();
            try {
                query.append();
                processo->setValue(codProcesso);
                setor->setValue(codSetor);
                data->setValue(agora);
                query.post();
                dm.Conexao->endUnitCommit();
            } catch (...) {
                query.cancel();
                dm.Conexao->endUnitRollback();
                throw;
            }
            query.close();
            query.open();
        }
        return 0;
    } catch (const std::exception &e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}

}  // namespace

class TestConcorrencia : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;

    int count(const QString &where)
    {
        return m_fixture->scalar(QStringLiteral("select count(*) from VORN_TRAMITACOES where CODPROCESSO = 1") + where)
            .toInt();
    }

private slots:
    void init() { m_fixture = std::make_unique<ProgramDataModule>(); }
    void cleanup() { m_fixture.reset(); }

    void twoWorkstationsLoseNoMove()
    {
        const int before = count({});
        QProcess first, second;
        for (auto [process, setor] : {std::pair{&first, 9}, std::pair{&second, 10}}) {
            process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--grava"), QString::number(kDossier), QString::number(setor),
                            QString::number(kMoves)});
        }
        for (QProcess *process : {&first, &second}) {
            QVERIFY(process->waitForFinished(180000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
        }
        QCOMPARE(count(QStringLiteral(" and CODSETOR = 9")), kMoves);
        QCOMPARE(count(QStringLiteral(" and CODSETOR = 10")), kMoves);
        QCOMPARE(count({}), before + 2 * kMoves);
        QCOMPARE(m_fixture->scalar(QStringLiteral("select count(distinct CODTRAMITACAO) from VORN_TRAMITACOES")).toInt(),
                 m_fixture->scalar(QStringLiteral("select count(*) from VORN_TRAMITACOES")).toInt());

        // The viewer lists every move; the most recent first: by date, and
        // among moves of the same second, the later recorded first.
        ModalDriver driver;
        TFpesqProcessos w(m_fixture->dm(), SessionContext());
        w.show();
        QTest::keyClicks(caixaNumero(w), kShortNumber);
        QTest::mouseClick(botaoBusca(w), Qt::LeftButton);
        verifyDriver(driver);
        while (w.dsSetores->canFetchMore({}))
            w.dsSetores->fetchMore({});
        QCOMPARE(w.dsSetores->rowCount(), before + 2 * kMoves);
        RecordSet expected(m_fixture->db());
        expected.setSql(
            QStringLiteral("select S.DESCRICAO from VORN_TRAMITACOES T join VORN_SETORES S on S.CODSETOR = T.CODSETOR "
                           "where T.CODPROCESSO = 1 order by T.DATA desc, T.CODTRAMITACAO desc"));
        expected.open();
        expected.fetchAll();
        QCOMPARE(expected.rowCount(), w.dsSetores->rowCount());
        for (int r = 0; r < expected.rowCount(); ++r) {
            QCOMPARE(w.dsSetores->index(r, 0).data().toString(), expected.value(r, 0).toString());
            if (r > 0)
                QVERIFY(w.dsSetores->index(r, 1).data(Qt::EditRole).toDateTime()
                        <= w.dsSetores->index(r - 1, 1).data(Qt::EditRole).toDateTime());
        }
    }
};

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--grava") == 0) {
        QCoreApplication app(argc, argv);
        return grava(QString::fromLatin1(argv[2]).toDouble(), QString::fromLatin1(argv[3]).toDouble(),
                     QString::fromLatin1(argv[4]).toInt());
    }
    QApplication app(argc, argv);
    TestConcorrencia test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concorrencia.moc"
