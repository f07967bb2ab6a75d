// A hand scanner reading a dossier's barcode types its short number as
// keystrokes followed by Enter (or Tab, as some are set up). Here the X
// server of a virtual display gets those keystrokes from xdotool, with no
// delay between keys, as a scanner sends them, and the routing window and
// the movement viewer take them through their own key handling.

#include "CamposDoProcesso.h"
#include "EscolhaProcesso.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"

#include "data/RecordSet.h"
#include "data/SessionContext.h"
#include "routing/UcadTramitacoes.h"
#include "routing/UpesqProcessos.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <memory>

namespace {

constexpr int kEspera = 10000;  // ms: the longest a keystroke may take to arrive

// What the test reads of either window.
struct Janela
{
    QWidget *janela;
    QLineEdit *numero;
    QLineEdit *interessado;
    RecordSet *dadosProcesso;
};

}  // namespace

class TestLeitor : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;
    SessionContext m_contexto;
    std::unique_ptr<TFcadTramitacoes> m_tramitacoes;
    std::unique_ptr<TFpesqProcessos> m_movimentacao;

    int movimentos() const
    {
        return m_fixture->scalar(QStringLiteral("select count(*) from VORN_TRAMITACOES")).toInt();
    }

    // Opens the window named, ready for a number: the routing window with a
    // move being entered. The window is active, its number box has the X focus.
    Janela abre(const QString &nome)
    {
        Janela j{};
        if (nome == QLatin1String("tramitacoes")) {
            m_tramitacoes = std::make_unique<TFcadTramitacoes>(m_fixture->dm(), m_contexto);
            j = {m_tramitacoes.get(), caixaNumero(*m_tramitacoes), campoInteressado(*m_tramitacoes),
                 m_tramitacoes->qryDadosProcesso};
        } else {
            m_movimentacao = std::make_unique<TFpesqProcessos>(m_fixture->dm(), m_contexto);
            j = {m_movimentacao.get(), caixaNumero(*m_movimentacao), campoInteressado(*m_movimentacao),
                 m_movimentacao->qryDadosProcesso};
        }
        j.janela->show();
        j.janela->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(j.janela, kEspera)); }();
        if (m_tramitacoes)
            acao(j.janela, "actNovo")->trigger();
        j.numero->setFocus();
        return j;
    }

    // Sends the number's keys and then the key that ends it (an X key name:
    // Return, Tab) through the X server, as a keyboard does, in one xdotool
    // run with no delay between keys.
    static void leitura(const QString &numero, const QString &final)
    {
        QStringList teclas{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
        for (const QChar c : numero)
            teclas << (c == u'/' ? QStringLiteral("slash") : QString(c));
        teclas << final;
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), teclas);
        const bool finished = xdotool.waitForFinished(kEspera);
        QVERIFY2(finished && xdotool.exitCode() == 0, qPrintable(xdotool.readAllStandardError()));
    }

private slots:
    void initTestCase() { QVERIFY2(qgetenv("QT_QPA_PLATFORM") == "xcb", "the test needs a real X server"); }

    void init()
    {
        m_fixture = std::make_unique<ProgramDataModule>();
        // A user of CAMPUS-ORLIM, whose unit shares 000060/2003 with another.
        m_contexto = SessionContext();
        m_contexto.CodUnidade = 3;
    }

    void cleanup()
    {
        m_tramitacoes.reset();
        m_movimentacao.reset();
        m_fixture.reset();
    }

    // A scanned number followed by Enter finds its dossier; where two units
    // share it, the choice appears as for a typed one.
    void scanFindsTheDossier_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("escolha");  // the row chosen, or -1: no choice appears
        QTest::addColumn<QString>("interessado");
        for (const char *janela : {"tramitacoes", "movimentacao"}) {
            QTest::addRow("%s: one dossier", janela)
                << janela << "000123/2005" << -1 << "DEPARTAMENTO DE CONTABILIDADE E FINANÇAS";
            QTest::addRow("%s: shared number, the other unit's", janela)
                << janela << "000060/2003" << 1 << "BRUNO CARVALHO LIMA";
        }
    }
    void scanFindsTheDossier()
    {
        QFETCH(QString, janela);
        QFETCH(QString, numero);
        QFETCH(int, escolha);
        QFETCH(QString, interessado);
        const Janela j = abre(janela);
        ModalDriver driver;
        QStringList linhas;
        if (escolha >= 0)
            escolheProcesso(driver, escolha, &linhas);
        leitura(numero, QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(j.interessado->text(), interessado, kEspera);
        verifyDriver(driver);
        QCOMPARE(j.numero->text(), numero);
        QVERIFY(j.dadosProcesso->isOpen());
        if (escolha >= 0)
            QCOMPARE(linhas.size(), 2);
    }

    // A scanner that ends with Tab: the focus moves on, nothing is looked up,
    // no box appears, nothing is written; the move being entered goes on.
    void scanEndingWithTabLooksNothingUp_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::newRow("routing window") << "tramitacoes";
        QTest::newRow("movement viewer") << "movimentacao";
    }
    void scanEndingWithTabLooksNothingUp()
    {
        QFETCH(QString, janela);
        const int antes = movimentos();
        const Janela j = abre(janela);
        ModalDriver driver;
        leitura(QStringLiteral("000123/2005"), QStringLiteral("Tab"));
        QTRY_VERIFY_WITH_TIMEOUT(!j.numero->hasFocus(), kEspera);
        QCOMPARE(j.numero->text(), QStringLiteral("000123/2005"));
        QVERIFY(!j.dadosProcesso->isOpen());
        QVERIFY(j.interessado->text().isEmpty());
        verifyDriver(driver);
        QVERIFY(j.janela->isVisible());
        QCOMPARE(movimentos(), antes);
        if (m_tramitacoes)
            QCOMPARE(m_tramitacoes->query()->state(), RecordSet::State::Insert);
    }
};

QTEST_MAIN(TestLeitor)
#include "tst_leitor.moc"
