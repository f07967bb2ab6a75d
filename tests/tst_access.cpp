// The login window, the authorisation step and the usage audit, driven as a
// person would, on the embedded database and on PostgreSQL.

#include "Controles.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"
#include "TestDatabase.h"
#include "TextosCortados.h"

#include "access/Autorizacao.h"
#include "access/ControleAcesso.h"
#include "access/NomeMaquina.h"
#include "access/USenha.h"
#include "access/U_SelecionaUnidade.h"
#include "access/md5.h"
#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "widgets/ScrollingTextPanel.h"
#include "widgets/USobre.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

// The box text for a refused number and password; each refused attempt below expects it once.
const QString kInvalida = QStringLiteral("Matrícula / Senha Inválida!");

QLineEdit *campo(const QWidget &janela, const char *nome)
{
    return controle<QLineEdit>(&janela, nome);
}

QPushButton *botao(const QWidget &janela, const char *nome)
{
    return controle<QPushButton>(&janela, nome);
}

// What AutenticaUsuario handed back, copied out of its SessionContext, plus the window's failed
// attempts.
struct Login
{
    bool aceito = false;
    // Left at zero when the login was not accepted.
    qint64 codUsuario = 0, codAplicacao = 0, codUnidade = 0;
    QString nomeMaquina, perfil;
    int tentativas = 0;  // the window's failed attempts when it closed
};

// Begins a password change for 1004 with the demo password.
void beginChange(TFrmSenha &w)
{
    // 1004's demo password is 123456; afterwards the change panel shows with both fields emptied.
    typeText(campo(w, "edtMatricula"), QStringLiteral("1004"));
    typeText(campo(w, "edtSenha"), QStringLiteral("123456"));
    QTest::mouseClick(botao(w, "btnAlterar"), Qt::LeftButton);
}

// Types the registration number and password and presses Enter in the password.
void enter(TFrmSenha *w, const QString &matricula, const QString &senha)
{
    // Cleared first because the window keeps what was typed after a failure, and typeText appends
    // to it.
    campo(*w, "edtMatricula")->clear();
    campo(*w, "edtSenha")->clear();
    typeText(campo(*w, "edtMatricula"), matricula);
    typeText(campo(*w, "edtSenha"), senha);
    // Return in the password field submits the attempt.
    QTest::keyClick(campo(*w, "edtSenha"), Qt::Key_Return);
}

}  // namespace

// init gives each test a fresh ProgramDatabase and cleanup drops it, so no test sees another's
// changes.
class TestAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDatabase> m_fixture;

    QVariant scalar(const QString &sql, const Params &params = {}) { return m_fixture->scalar(sql, params); }
    void renameTable(const QString &from, const QString &to) { m_fixture->renameTable(from, to); }
    Session *db() { return m_fixture->db(); }

    QString nomeDoUsuario(int codUsuario)
    {
        // An empty string when no user has that code.
        return scalar(QStringLiteral("select NOME from VORN_USUARIOS where CODUSUARIO = :C"), {{"C", codUsuario}})
            .toString();
    }

    // Runs the whole login as start-up does; `act` drives the login window.
    Login autentica(ModalDriver &driver, const std::function<void(TFrmSenha *)> &act)
    {
        Login r;
        // Queued before AutenticaUsuario, which runs the login window modally and returns only
        // when it closes; the handler runs inside that window's event loop.
        driver.then([act, &r](QWidget *w) {
            auto *janela = qobject_cast<TFrmSenha *>(w);
            // qobject_cast gives null when the first modal window is of another class; act still
            // gets it.
            if (janela)
                QObject::connect(janela, &QDialog::finished, janela,
                                 [janela, &r] { r.tentativas = janela->tentativas(); });
            act(janela);
        });
        // Returns only when the login has ended; no value when it was refused or cancelled.
        const std::optional<SessionContext> contexto = TFrmSenha::AutenticaUsuario();
        r.aceito = contexto.has_value();
        if (contexto) {
            r.codUsuario = contexto->CodUsuario;
            r.codAplicacao = contexto->CodAplicacao;
            r.codUnidade = contexto->CodUnidade;
            r.nomeMaquina = contexto->NomeMaquina;
            r.perfil = contexto->Perfil;
        }
        return r;
    }

private slots:
    void init() { m_fixture = std::make_unique<ProgramDatabase>(); }
    void cleanup() { m_fixture.reset(); }

    // 1009 has a user row but no staff row. 4294968300 is 2^32 + 1004: cut to 32 bits it would
    // read as 1004, whose password this is, so it must stay not found.
    void userLookUpWithoutAWindow_data()
    {
        QTest::addColumn<QString>("matricula");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("found");
        QTest::newRow("staff member") << "1004"
                                      << "123456" << true;
        QTest::newRow("wrong password") << "1004"
                                        << "1234567" << false;
        QTest::newRow("password with a trailing blank") << "1004"
                                                        << "123456 " << false;
        QTest::newRow("user without a staff row") << "1009"
                                                  << "123456" << false;
        QTest::newRow("number beyond the column") << "4294968300"
                                                  << "123456" << false;
    }

    // The access checks without any window; the staff member 1004 is user 4.
    void userLookUpWithoutAWindow()
    {
        QFETCH(QString, matricula);
        QFETCH(QString, senha);
        QFETCH(bool, found);
        ControleAcesso acesso;
        // The password connection commits each statement on its own.
        QVERIFY(acesso.ConexaoSenha->autoCommit());
        QCOMPARE(acesso.ProcuraUsuario(matricula, senha), found);
        if (found) {
            QCOMPARE(acesso.CodigoDoUsuario(), 4);
            QCOMPARE(acesso.NomeDoUsuario(), nomeDoUsuario(4));
        }
    }

    // On the server the login waits once for each answer that the next step
    // needs: the empty look-ups at start, the user, the authorisation with
    // the unit list, the unfinished use, its record. (The embedded database
    // runs each statement by a call of its own.)
    void loginWaitsOncePerDependentStep()
    {
        // Round trips are counted on the server connection only.
        if (TestDatabase::backend() != ConnectionSettings::Backend::Postgres)
            QSKIP("the server's round trips");
        ControleAcesso acesso;
        // The constructor's look-ups already cost one round trip.
        QCOMPARE(acesso.ConexaoSenha->traffic().roundTrips, 1);
        QVERIFY(acesso.ProcuraUsuario(QStringLiteral("1004"), QStringLiteral("123456")));
        QCOMPARE(acesso.ConexaoSenha->traffic().roundTrips, 2);
        QVERIFY(acesso.ProcuraAutorizacao(
            NomeAplicacao(QCoreApplication::applicationFilePath(), QCoreApplication::arguments())));
        QCOMPARE(acesso.ConexaoSenha->traffic().roundTrips, 3);
        // The unit list opens in the same round trip as the authorisation.
        QVERIFY(acesso.QryUnidades->isOpen());
        acesso.UsoNaoFinalizado(4, 7, QStringLiteral("estacao"));
        QCOMPARE(acesso.ConexaoSenha->traffic().roundTrips, 4);
        acesso.RegistraUso(4, 7, QStringLiteral("estacao"));
        QCOMPARE(acesso.ConexaoSenha->traffic().roundTrips, 5);
    }

    // Every caption reads whole, on the login panel and on the password change.
    void captionsReadWhole()
    {
        // Checked once on the login panel and again with the change panel open.
        TFrmSenha w;
        w.show();
        QVERIFY2(legendasEncobertas(&w).isEmpty(), qPrintable(legendasEncobertas(&w).join(u'\n')));
        beginChange(w);
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isVisible());
        QVERIFY2(legendasEncobertas(&w).isEmpty(), qPrintable(legendasEncobertas(&w).join(u'\n')));
    }

    void windowOnCreation()
    {
        TFrmSenha w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Controle de Acesso de Sistemas"));
        // Fixed pixel size and button geometry, so a layout change that moves controls fails here.
        QCOMPARE(w.size(), QSize(393, 237));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(botao(w, "btnAlterar")->geometry(), QRect(272, 181, 113, 31));
        QCOMPARE(campo(w, "edtSenha")->echoMode(), QLineEdit::Password);
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isHidden());
        QCOMPARE(controle<QLabel>(&w, "panelMaquina")->text(), ObtemNomeMaquina());
        QVERIFY(!controle<QLabel>(&w, "PanelData")->text().isEmpty()
                && !controle<QLabel>(&w, "PanelHora")->text().isEmpty());
        QVERIFY(w.acesso()->ConexaoSenha->autoCommit());
        QCOMPARE(w.tentativas(), 0);
        QVERIFY(!w.loginAceito());

        // The credits scroll one step every 50 ms, endlessly.
        auto *creditos = controle<ScrollingTextPanel>(&w, "SecretPanel1");
        QVERIFY(creditos->isScrolling());
        QCOMPARE(creditos->interval(), 50);
        // Seven empty lines come before the title in the credits.
        QCOMPARE(creditos->lines().mid(0, 8), QStringList(7, QString())
                                                  << QStringLiteral("Controle de Acesso de Sistemas"));
        // Shown first so the panel's height is final before it is used.
        w.show();
        // Panel height plus text height plus one step brings the scroll back to its start: a 100
        // px panel with 300 px of text takes 401 steps.
        const int onePass = creditos->height() + creditos->contentHeight() + 1;
        for (int i = 0; i < onePass; ++i)
            creditos->step();
        QCOMPARE(creditos->offset(), 0);
    }

    void dateAndTimeFitTheirPanels_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"C", "en_US", "pt_BR", "de_DE", "fi_FI"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void dateAndTimeFitTheirPanels()
    {
        QFETCH(QString, locale);
        const QLocale before;
        // The default locale is set only while the window is built, as its panels are filled then;
        // restoring it keeps the other tests on the system's.
        QLocale::setDefault(QLocale(locale));
        TFrmSenha w;
        QLocale::setDefault(before);
        w.show();
        for (QLabel *panel : {controle<QLabel>(&w, "PanelData"), controle<QLabel>(&w, "PanelHora")}) {
            QVERIFY(!panel->text().isEmpty());
            const int width = QFontMetrics(panel->font()).horizontalAdvance(panel->text());
            // The text must fit the contents width less the indent on both sides.
            QVERIFY2(width <= panel->contentsRect().width() - 2 * panel->indent(),
                     qPrintable(panel->text() + QStringLiteral(": %1 px").arg(width)));
        }
        // The date panel uses the short date format of the row's locale.
        QCOMPARE(controle<QLabel>(&w, "PanelData")->text(),
                 QLocale(locale).toString(QDate::currentDate(), QLocale::ShortFormat));
    }

    void windowsCentredOnTheScreen()
    {
        TFrmSenha login;
        // The unit dialog is built on the login's access data, so the user and authorisation
        // look-ups run first.
        QVERIFY(login.acesso()->ProcuraUsuario(QStringLiteral("1001"), QStringLiteral("123456")));
        QVERIFY(login.acesso()->ProcuraAutorizacao(
            NomeAplicacao(QCoreApplication::applicationFilePath(), QCoreApplication::arguments())));
        TForm_SelecionaUnidade unidade(&login, TForm_SelecionaUnidade::Modo::Escolher);
        TFSobre sobre;
        // Centred within the available area, with 2 px of tolerance for odd sizes.
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        for (QWidget *w : std::initializer_list<QWidget *>{&login, &unidade, &sobre}) {
            w->show();
            QVERIFY2((w->frameGeometry().center() - centre).manhattanLength() <= 2,
                     qPrintable(describe(w)
                                + QStringLiteral(" at %1,%2")
                                      .arg(w->frameGeometry().center().x())
                                      .arg(w->frameGeometry().center().y())));
            // Hidden before the next window shows.
            w->hide();
        }
    }

    void passwordsShowAsterisks()
    {
        TFrmSenha w;
        w.show();
        for (QLineEdit *box : {campo(w, "edtSenha"), campo(w, "edtNovaSenha"), campo(w, "edtConfirmacao")}) {
            typeText(box, QStringLiteral("abc"));
            QCOMPARE(box->displayText(), QStringLiteral("***"));
        }
    }

    void registrationNumberTakesDigitsOnly()
    {
        TFrmSenha w;
        w.show();
        // Only digits are kept: letters, blanks and signs typed in between vanish.
        typeText(campo(w, "edtMatricula"), QStringLiteral("1a0 0-4.x"));
        QCOMPARE(campo(w, "edtMatricula")->text(), QStringLiteral("1004"));
        QTest::keyClick(campo(w, "edtMatricula"), Qt::Key_Backspace);
        QCOMPARE(campo(w, "edtMatricula")->text(), QStringLiteral("100"));
        // Tab moves between the two fields only: the buttons take no focus.
        QApplication::setActiveWindow(&w);
        campo(w, "edtMatricula")->setFocus();
        QTest::keyClick(campo(w, "edtMatricula"), Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), campo(w, "edtSenha"));
        QTest::keyClick(campo(w, "edtSenha"), Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), campo(w, "edtMatricula"));
        // The password accepts letters, blanks and signs as typed.
        typeText(campo(w, "edtSenha"), QStringLiteral("a B.1"));
        QCOMPARE(campo(w, "edtSenha")->text(), QStringLiteral("a B.1"));
    }

    void emptyFieldsAreNotAttempts()
    {
        ModalDriver driver;
        TFrmSenha w;
        w.show();
        driver.expectAtencao(QStringLiteral("A Matrícula não foi Informada!"));
        QTest::keyClick(campo(w, "edtSenha"), Qt::Key_Return);
        // QTRY_VERIFY runs the event loop until the driver has answered the box.
        QTRY_VERIFY(driver.allHandled());
        // After the box, focus goes to the empty field.
        QCOMPARE(w.focusWidget(), campo(w, "edtMatricula"));

        typeText(campo(w, "edtMatricula"), QStringLiteral("1004"));
        driver.expectAtencao(QStringLiteral("A Senha não foi Informada!"));
        QTest::mouseClick(botao(w, "btnOK"), Qt::LeftButton);
        QCOMPARE(w.focusWidget(), campo(w, "edtSenha"));

        // The same checks guard the password change.
        campo(w, "edtMatricula")->clear();
        driver.expectAtencao(QStringLiteral("A Matrícula não foi Informada!"));
        QTest::mouseClick(botao(w, "btnAlterar"), Qt::LeftButton);
        verifyDriver(driver);
        // None of these refusals counts as an attempt, and the window stays open.
        QCOMPARE(w.tentativas(), 0);
        QVERIFY(w.isVisible());
    }

    void thirdFailureClosesSilently()
    {
        ModalDriver driver;
        bool kept = false;
        const Login r = autentica(driver, [&](TFrmSenha *w) {
            driver.expectAtencao(kInvalida);
            enter(w, QStringLiteral("1004"), QStringLiteral("654321"));
            // The fields keep what was typed after a failure.
            kept = campo(*w, "edtMatricula")->text() == QLatin1String("1004")
                   && campo(*w, "edtSenha")->text() == QLatin1String("654321");
            driver.expectAtencao(kInvalida);
            // The fields still hold the wrong pair, so Return submits it again.
            QTest::keyClick(campo(*w, "edtMatricula"), Qt::Key_Return);
            QTest::keyClick(campo(*w, "edtMatricula"), Qt::Key_Return);  // third: no message, the window closes
        });
        verifyDriver(driver);
        QVERIFY(kept);
        QVERIFY(!r.aceito);
        QCOMPARE(r.tentativas, 3);
        // A refused login writes no usage record.
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_AUDITUSOS")).toInt(), 0);
    }

    void counterIsSharedWithPasswordChange()
    {
        ModalDriver driver;
        // One failure with a wrong password and one with an unknown number.
        const Login r = autentica(driver, [&driver](TFrmSenha *w) {
            driver.expectAtencao(kInvalida);
            enter(w, QStringLiteral("1004"), QStringLiteral("x"));
            driver.expectAtencao(kInvalida);
            enter(w, QStringLiteral("9999"), QStringLiteral("123456"));
            // No box is queued here: a third-failure box would show up as an unexpected window in
            // verifyDriver.
            QTest::mouseClick(botao(*w, "btnAlterar"), Qt::LeftButton);  // third failure, at the change
        });
        verifyDriver(driver);
        QVERIFY(!r.aceito);
        QCOMPARE(r.tentativas, 3);
    }

    void passwordIsCaseSensitive()
    {
        // SENHA holds the MD5 hex of the password, so storing it in mixed case makes case count.
        db()->execute(QStringLiteral("UPDATE VORN_USUARIOS SET SENHA = :S WHERE NUMMATRIC = 1004"),
                      {{"S", MD5Hex(QStringLiteral("Segredo1"))}});
        ModalDriver driver;
        const Login r = autentica(driver, [&driver](TFrmSenha *w) {
            driver.expectAtencao(kInvalida);
            enter(w, QStringLiteral("1004"), QStringLiteral("segredo1"));
            // Accepted without a box, so the count stays at the one failure.
            enter(w, QStringLiteral("1004"), QStringLiteral("Segredo1"));
        });
        verifyDriver(driver);
        QVERIFY(r.aceito);
        QCOMPARE(r.tentativas, 1);
    }

    void registrationNumberBeyondTheColumnIsInvalid_data()
    {
        QTest::addColumn<QString>("matricula");
        // 2147483648 is 2^31, the first number above the signed 32-bit range.
        QTest::newRow("just beyond") << "2147483648";
        QTest::newRow("far beyond") << "99999999999999999999999";
    }

    void registrationNumberBeyondTheColumnIsInvalid()
    {
        QFETCH(QString, matricula);
        ModalDriver driver;
        TFrmSenha w;
        w.show();
        driver.expectAtencao(kInvalida);
        enter(&w, matricula, QStringLiteral("123456"));
        // The same at the start of a password change.
        driver.expectAtencao(kInvalida);
        QTest::mouseClick(botao(w, "btnAlterar"), Qt::LeftButton);
        verifyDriver(driver);
        // Both refusals count, the one at the change included.
        QCOMPARE(w.tentativas(), 2);
    }

    void userWithoutStaffRowIsInvalid()
    {
        // Checks the demo data still has the user row without a staff row that this test relies
        // on.
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_USUARIOS where NUMMATRIC = 1009")).toInt(), 1);
        ModalDriver driver;
        TFrmSenha w;
        w.show();
        driver.expectAtencao(kInvalida);
        enter(&w, QStringLiteral("1009"), QStringLiteral("123456"));
        verifyDriver(driver);
        QCOMPARE(w.tentativas(), 1);
        QVERIFY(w.isVisible());
    }

    void passwordChange()
    {
        ModalDriver driver;
        TFrmSenha w;
        w.show();
        beginChange(w);
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isVisible());
        QVERIFY(campo(w, "edtMatricula")->text().isEmpty() && campo(w, "edtSenha")->text().isEmpty());
        QVERIFY(!botao(w, "btnOK")->isEnabled() && !botao(w, "btnCancelar")->isEnabled()
                && !botao(w, "btnAlterar")->isEnabled());
        QCOMPARE(w.focusWidget(), campo(w, "edtNovaSenha"));

        // Five characters are one short of the minimum.
        driver.expectAtencao(QStringLiteral("A Senha deve conter no mínimo 6 caracteres!"));
        typeText(campo(w, "edtNovaSenha"), QStringLiteral("Ab1Cd"));
        typeText(campo(w, "edtConfirmacao"), QStringLiteral("Ab1Cd"));
        QTest::keyClick(campo(w, "edtConfirmacao"), Qt::Key_Return);
        QTRY_VERIFY(driver.allHandled());
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isVisible());
        QCOMPARE(campo(w, "edtNovaSenha")->text(), QStringLiteral("Ab1Cd"));

        driver.expectAtencao(QStringLiteral("A Nova Senha e sua Confirmação não Conferem!"));
        // typeText appends, so the fields now hold Ab1Cdé and Ab1Cde, differing only by the
        // accent.
        typeText(campo(w, "edtNovaSenha"), QStringLiteral("é"));
        typeText(campo(w, "edtConfirmacao"), QStringLiteral("e"));
        QTest::mouseClick(botao(w, "btnSenhaOK"), Qt::LeftButton);
        QTRY_VERIFY(driver.allHandled());
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isVisible());

        // Only the confirmation is retyped; the new password keeps Ab1Cdé.
        campo(w, "edtConfirmacao")->clear();
        typeText(campo(w, "edtConfirmacao"), QStringLiteral("Ab1Cdé"));
        // Return in the new-password field saves too, and the window goes back to the login panel.
        QTest::keyClick(campo(w, "edtNovaSenha"), Qt::Key_Return);
        verifyDriver(driver);
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isHidden());
        QVERIFY(botao(w, "btnOK")->isEnabled() && botao(w, "btnCancelar")->isEnabled()
                && botao(w, "btnAlterar")->isEnabled());
        QCOMPARE(w.focusWidget(), campo(w, "edtMatricula"));
        QVERIFY(campo(w, "edtMatricula")->text().isEmpty() && campo(w, "edtSenha")->text().isEmpty());

        // Committed at once: another session sees both forms.
        const QString senha = scalar(QStringLiteral("select SENHA from VORN_USUARIOS where NUMMATRIC = 1004"))
                                  .toString();
        // SENHA holds 32 lower-case hex digits, the MD5 of the password; PASSWORD holds the
        // password as typed.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(senha).hasMatch());
        QCOMPARE(senha, MD5Hex(QStringLiteral("Ab1Cdé")));
        QCOMPARE(scalar(QStringLiteral("select PASSWORD from VORN_USUARIOS where NUMMATRIC = 1004")).toString(),
                 QStringLiteral("Ab1Cdé"));
        QCOMPARE(w.tentativas(), 0);

        // The old password no longer works; the new one does.
        driver.expectAtencao(kInvalida);
        // The old password is refused once, which the box queued above answers.
        enter(&w, QStringLiteral("1004"), QStringLiteral("123456"));
        enter(&w, QStringLiteral("1004"), QStringLiteral("Ab1Cdé"));
        verifyDriver(driver);
        QVERIFY(w.loginAceito());
        // An accepted login hides the window.
        QVERIFY(!w.isVisible());
    }

    void newPasswordRefused_data()
    {
        QTest::addColumn<QString>("nova");
        // The Cyrillic letters lie outside the Western code page; the 31 letters are more than the
        // column takes.
        QTest::addColumn<QString>("message");  // the box "Atenção"; empty: the error box naming the column
        QTest::newRow("outside the Western code page")
            << QString::fromUtf8("ЖЖЖЖЖЖ")
            << QStringLiteral("A Senha só pode conter letras, algarismos e símbolos do alfabeto ocidental!");
        QTest::newRow("longer than the column") << QString(31, u'a') << QString();
    }

    void newPasswordRefused()
    {
        QFETCH(QString, nova);
        QFETCH(QString, message);
        ModalDriver driver;
        TFrmSenha w;
        w.show();
        beginChange(w);
        typeText(campo(w, "edtNovaSenha"), nova);
        typeText(campo(w, "edtConfirmacao"), nova);
        // Picks the box the row expects; an error box comes when message is empty.
        message.isEmpty() ? driver.expectError() : driver.expectAtencao(message);
        QTest::mouseClick(botao(w, "btnSenhaOK"), Qt::LeftButton);
        verifyDriver(driver);
        if (message.isEmpty())
            QVERIFY2(driver.errors().value(0).contains(QLatin1String("PASSWORD")),
                     qPrintable(driver.errors().value(0)));
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isVisible());
        // The stored hash is still that of the demo password.
        QCOMPARE(scalar(QStringLiteral("select SENHA from VORN_USUARIOS where NUMMATRIC = 1004")).toString(),
                 MD5Hex(QStringLiteral("123456")));
    }

    void leavingPasswordChangeStoresNothing()
    {
        TFrmSenha w;
        w.show();
        beginChange(w);
        typeText(campo(w, "edtNovaSenha"), QStringLiteral("novasenha"));
        typeText(campo(w, "edtConfirmacao"), QStringLiteral("novasenha"));
        // Escape leaves the change panel only, not the window.
        QTest::keyClick(campo(w, "edtConfirmacao"), Qt::Key_Escape);
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isHidden());
        QVERIFY(botao(w, "btnOK")->isEnabled());
        QVERIFY(w.isVisible());
        // Nothing is left waiting on the user's record set to be stored later.
        QVERIFY(!w.acesso()->qryUsuario->updatesPending());
        QCOMPARE(scalar(QStringLiteral("select SENHA from VORN_USUARIOS where NUMMATRIC = 1004")).toString(),
                 MD5Hex(QStringLiteral("123456")));
    }

    // A failed save of the new password keeps the panel, and OK saves once
    // the cause is gone: a server that cannot take it, a password too long
    // for its column (refused before anything is sent).
    void passwordChangeFailureCanBeRetried_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::newRow("table gone meanwhile") << true;
        QTest::newRow("longer than the column") << false;
    }
    // servidor true makes the save fail at the server by renaming the table; false sends 31
    // letters, refused before reaching the server.
    void passwordChangeFailureCanBeRetried()
    {
        QFETCH(bool, servidor);
        ModalDriver driver;
        TFrmSenha w;
        w.show();
        beginChange(w);
        const QString primeira = servidor ? QStringLiteral("novasenha") : QString(31, u'a');
        typeText(campo(w, "edtNovaSenha"), primeira);
        typeText(campo(w, "edtConfirmacao"), primeira);

        // Renamed after the fields are filled, so only the save meets the missing table.
        if (servidor)
            renameTable(QStringLiteral("VORN_USUARIOS"), QStringLiteral("VORN_AUSENTE"));
        driver.expectError();
        QTest::mouseClick(botao(w, "btnSenhaOK"), Qt::LeftButton);
        verifyDriver(driver);
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isVisible());
        // The typed password stays so OK can be pressed again.
        QCOMPARE(campo(w, "edtNovaSenha")->text(), primeira);

        if (servidor) {
            renameTable(QStringLiteral("VORN_AUSENTE"), QStringLiteral("VORN_USUARIOS"));
        } else {
            for (const char *nome : {"edtNovaSenha", "edtConfirmacao"}) {
                // Cleared first, as typeText appends to what is there.
                campo(w, nome)->clear();
                typeText(campo(w, nome), QStringLiteral("novasenha"));
            }
        }
        QTest::mouseClick(botao(w, "btnSenhaOK"), Qt::LeftButton);
        // No box is expected now: any box would count as a failure.
        verifyDriver(driver);
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isHidden());
        QCOMPARE(scalar(QStringLiteral("select SENHA from VORN_USUARIOS where NUMMATRIC = 1004")).toString(),
                 MD5Hex(QStringLiteral("novasenha")));
    }

    void passwordChangeOfAVanishedUserIsAFailedSave()
    {
        ModalDriver driver;
        TFrmSenha w;
        w.show();
        beginChange(w);
        typeText(campo(w, "edtNovaSenha"), QStringLiteral("novasenha"));
        typeText(campo(w, "edtConfirmacao"), QStringLiteral("novasenha"));
        // Meanwhile the user's row goes away.
        for (const char *sql :
             {"DELETE FROM VORN_AUTAPLICACOES WHERE CODUSUARIO = 4",
              "DELETE FROM VORN_SERVIDORES WHERE CODSERVIDOR = 4", "DELETE FROM VORN_USUARIOS WHERE CODUSUARIO = 4"})
            db()->execute(QLatin1String(sql));
        driver.expectError();
        QTest::mouseClick(botao(w, "btnSenhaOK"), Qt::LeftButton);
        verifyDriver(driver);
        // The error box names the table whose row was gone.
        QVERIFY2(driver.errors().value(0).contains(QLatin1String("VORN_USUARIOS")),
                 qPrintable(driver.errors().value(0)));
        QVERIFY(controle<QFrame>(&w, "PanelAlterar")->isVisible());
        // OK stays disabled while the change panel is open.
        QVERIFY(!botao(w, "btnOK")->isEnabled());
    }

    void escapeCancelsTheLogin()
    {
        ModalDriver driver;
        const Login r = autentica(driver, [](TFrmSenha *w) {
            typeText(campo(*w, "edtMatricula"), QStringLiteral("1004"));
            QTest::keyClick(campo(*w, "edtMatricula"), Qt::Key_Escape);
        });
        verifyDriver(driver);
        QVERIFY(!r.aceito);
        // Escape ends the login without counting an attempt.
        QCOMPARE(r.tentativas, 0);
    }

    void notAuthorised()
    {
        ModalDriver driver;
        const QString nome = nomeDoUsuario(8);
        const Login r = autentica(driver, [&](TFrmSenha *w) {
            driver.expectAtencao(QStringLiteral("O usuário ") + nome
                                 + QStringLiteral("\nnão está autorizado a utilizar aplicação!"));
            enter(w, QStringLiteral("1008"), QStringLiteral("123456"));
        });
        verifyDriver(driver);
        QVERIFY(!r.aceito);
        // The window closes with its count at 3 after the single refused user, and no usage record
        // is written.
        QCOMPARE(r.tentativas, 3);
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_AUDITUSOS")).toInt(), 0);
    }

    void profiles_data()
    {
        QTest::addColumn<QString>("matricula");
        // Stored over the demo's profile for the user before the login.
        QTest::addColumn<QString>("perfil");         // stored, when the demo's is replaced
        QTest::addColumn<QString>("dialogCaption");  // empty: no dialog
        // -1 stands for the code -1 itself, -2 for the user's own unit read from the staff row.
        QTest::addColumn<int>("codUnidade");         // -2: the user's own unit

        QTest::newRow("A: choose, Enter keeps own unit") << "1001"
                                                         << ""
                                                         << "SELECIONE A UNIDADE" << -2;
        QTest::newRow("U: inform") << "1002"
                                   << ""
                                   << "VOCÊ ESTÁ NA UNIDADE" << -2;
        QTest::newRow("C") << "1003"
                           << ""
                           << "" << -2;
        QTest::newRow("G") << "1004"
                           << ""
                           << "" << -2;
        QTest::newRow("D") << "1005"
                           << ""
                           << "" << -2;
        QTest::newRow("unknown letter") << "1006"
                                        << ""
                                        << "" << -1;
        QTest::newRow("no profile") << "1007"
                                    << ""
                                    << "" << -1;
        // The lower-case a replaces 1001's profile: no dialog, and the unit code is -1.
        QTest::newRow("lower-case a") << "1001"
                                      << "a"
                                      << "" << -1;
    }

    void profiles()
    {
        QFETCH(QString, matricula);
        QFETCH(QString, perfil);
        QFETCH(QString, dialogCaption);
        QFETCH(int, codUnidade);
        const int codUsuario = scalar(QStringLiteral("select CODUSUARIO from VORN_USUARIOS where NUMMATRIC = :M"),
                                      {{"M", matricula}})
                                   .toInt();
        if (!perfil.isEmpty())
            db()->execute(QStringLiteral("UPDATE VORN_AUTAPLICACOES SET PERFIL = :P WHERE CODUSUARIO = :C"),
                          {{"P", perfil}, {"C", codUsuario}});
        // Read after any update, so it is the profile the login must hand back.
        const QVariant stored = scalar(
            QStringLiteral("select PERFIL from VORN_AUTAPLICACOES where CODUSUARIO = :C and CODAPLICACAO = 7"),
            {{"C", codUsuario}});
        const int ownUnit = scalar(QStringLiteral("select CODUNIDADE from VORN_SERVIDORES where CODSERVIDOR = :C"),
                                   {{"C", codUsuario}})
                                .toInt();
        const QString ownSigla = scalar(QStringLiteral("select SIGLA from VORN_UNIDADES where CODUNIDADE = :U"),
                                        {{"U", ownUnit}})
                                     .toString();
        const QString nome = nomeDoUsuario(codUsuario);

        ModalDriver driver;
        QString seenCaption, seenName, seenUnit;
        bool listVisible = false, closedByEnter = false;
        QString seenFocus;  // the dialog's control with the keyboard focus
        const Login r = autentica(driver, [&](TFrmSenha *w) {
            if (!dialogCaption.isEmpty()) {
                // Queued inside the login handler, before the attempt: the unit dialog appears
                // within enter's nested event loop. The captured locals outlive autentica.
                driver.then([&](QWidget *d) {
                    auto *dialog = qobject_cast<TForm_SelecionaUnidade *>(d);
                    seenCaption = controle<QGroupBox>(dialog, "GroupBoxUnidades")->title();
                    seenName = controle<QLineEdit>(dialog, "DBEdit2")->text();
                    seenUnit = controle<QLineEdit>(dialog, "DBEdit1")->text();
                    listVisible = controle<QComboBox>(dialog, "DBLookupComboBoxUnidades")->isVisible();
                    // Enter at once closes it: in the list (choose mode) or on OK (inform mode).
                    QWidget *focus = d->focusWidget();
                    seenFocus = focus ? focus->objectName() : QString();
                    // With no focused control the key goes to the dialog itself.
                    QTest::keyClick(focus ? focus : d, Qt::Key_Return);
                    closedByEnter = !d->isVisible();
                    if (!closedByEnter)
                        dialog->reject();
                });
            }
            enter(w, matricula, QStringLiteral("123456"));
        });
        verifyDriver(driver);
        QVERIFY(r.aceito);
        QCOMPARE(r.codUsuario, codUsuario);
        QCOMPARE(r.codAplicacao, 7);
        // -2 maps to the user's own unit.
        QCOMPARE(r.codUnidade, codUnidade == -2 ? ownUnit : codUnidade);
        QCOMPARE(r.nomeMaquina, ObtemNomeMaquina());
        QCOMPARE(r.perfil, stored.toString());
        QCOMPARE(seenCaption, dialogCaption);
        if (!dialogCaption.isEmpty()) {
            QCOMPARE(seenName, nome);
            QCOMPARE(seenUnit, ownSigla);
            const bool choose = dialogCaption == QLatin1String("SELECIONE A UNIDADE");
            QCOMPARE(listVisible, choose);
            // The choose mode puts focus on the unit list, the inform mode on OK.
            QCOMPARE(seenFocus, QString::fromLatin1(choose ? "DBLookupComboBoxUnidades" : "btnOK"));
            QVERIFY(closedByEnter);
        }
    }

    void chooseAnotherUnit()
    {
        ModalDriver driver;
        QString shown;
        const Login r = autentica(driver, [&](TFrmSenha *w) {
            driver.then([&](QWidget *d) {
                auto *dialog = qobject_cast<TForm_SelecionaUnidade *>(d);
                // Typing the first letters of an abbreviation picks the unit.
                QTest::keyClicks(controle<QComboBox>(dialog, "DBLookupComboBoxUnidades"), QStringLiteral("CAMPUS-S"));
                // The unit field follows the list's choice before OK.
                shown = controle<QLineEdit>(dialog, "DBEdit1")->text();
                QTest::mouseClick(controle<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            });
            enter(w, QStringLiteral("1001"), QStringLiteral("123456"));
        });
        verifyDriver(driver);
        QVERIFY(r.aceito);
        QCOMPARE(shown, QStringLiteral("CAMPUS-SERRA"));
        QCOMPARE(r.codUnidade,
                 scalar(QStringLiteral("select CODUNIDADE from VORN_UNIDADES where SIGLA = 'CAMPUS-SERRA'")).toInt());
    }

    void auditRowStartsAtMidnight()
    {
        ModalDriver driver;
        const Login r = autentica(driver,
                                  [](TFrmSenha *w) { enter(w, QStringLiteral("1004"), QStringLiteral("123456")); });
        verifyDriver(driver);
        QVERIFY(r.aceito);
        RecordSet rows(db());
        rows.setSql(QStringLiteral("select CODUSUARIO, CODAPLICACAO, DTINICIOUSO, MAQUINA from VORN_AUDITUSOS"));
        rows.open();
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.fieldByName(QStringLiteral("CODUSUARIO"))->asInteger(), 4);
        QCOMPARE(rows.fieldByName(QStringLiteral("CODAPLICACAO"))->asInteger(), 7);
        // The usage starts at midnight of the current day, not at the time of login.
        QCOMPARE(rows.fieldByName(QStringLiteral("DTINICIOUSO"))->asDateTime(),
                 QDateTime(QDate::currentDate(), QTime(0, 0)));
        QCOMPARE(rows.fieldByName(QStringLiteral("MAQUINA"))->asString(), ObtemNomeMaquina());
    }

    void unfinishedUseIsReportedAndRenewed()
    {
        const QDateTime earlier(QDate(2026, 1, 5), QTime(8, 15, 0));
        db()->execute(QStringLiteral("INSERT INTO VORN_AUDITUSOS (CODUSUARIO, CODAPLICACAO, DTINICIOUSO, MAQUINA) "
                                     "VALUES (4, 7, :D, :M)"),
                      {{"D", earlier}, {"M", ObtemNomeMaquina()}});
        ModalDriver driver;
        // One second earlier because the renewed start is stored in whole seconds: a login at
        // 10:00:00.700 stores 10:00:00, which is below a before of 10:00:00.700.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const Login r = autentica(driver, [&](TFrmSenha *w) {
            driver.expectAtencao(QStringLiteral("O usuário ") + nomeDoUsuario(4)
                                 + QStringLiteral("\nnão finalizou esta aplicação no dia (")
                                 + QLocale().toString(earlier.date(), QLocale::ShortFormat) + QStringLiteral(")."));
            enter(w, QStringLiteral("1004"), QStringLiteral("123456"));
        });
        const QDateTime after = QDateTime::currentDateTime();
        verifyDriver(driver);
        QVERIFY(r.aceito);
        // The old record is replaced, not kept beside the new one.
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_AUDITUSOS")).toInt(), 1);
        const QDateTime renewed = scalar(QStringLiteral("select DTINICIOUSO from VORN_AUDITUSOS")).toDateTime();
        QVERIFY2(renewed >= before && renewed <= after, qPrintable(renewed.toString(Qt::ISODate)));
        QCOMPARE(renewed.time().msec(), 0);
    }

    void endOfUseDeletesOnlyThisWorkstation()
    {
        const QString here = ObtemNomeMaquina();
        for (const QString &machine : {here, QStringLiteral("OUTRA-ESTACAO")})
            db()->execute(QStringLiteral("INSERT INTO VORN_AUDITUSOS (CODUSUARIO, CODAPLICACAO, DTINICIOUSO, "
                                         "MAQUINA) VALUES (4, 7, :D, :M)"),
                          {{"D", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}, {"M", machine}});
        // Finishing the use removes only the record of the given workstation.
        ControleAcesso::FinalizaUsoAplicacao(4, 7, here);
        QCOMPARE(scalar(QStringLiteral("select MAQUINA from VORN_AUDITUSOS")).toString(),
                 QStringLiteral("OUTRA-ESTACAO"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from VORN_AUDITUSOS")).toInt(), 1);
        // A use already ended is no error.
        ControleAcesso::FinalizaUsoAplicacao(4, 7, here);
    }

    void databaseErrorDuringLogin_data()
    {
        QTest::addColumn<QString>("table");
        // The staff table fails the user look-up; the audit table fails the usage record after the
        // user is found.
        QTest::newRow("user look-up") << "VORN_SERVIDORES";
        QTest::newRow("usage audit") << "VORN_AUDITUSOS";
    }

    void databaseErrorDuringLogin()
    {
        QFETCH(QString, table);
        ModalDriver driver;
        TFrmSenha w;
        w.show();
        renameTable(table, QStringLiteral("VORN_AUSENTE"));
        driver.expectError();
        enter(&w, QStringLiteral("1004"), QStringLiteral("123456"));
        verifyDriver(driver);
        // The error box names the missing table, in any letter case.
        QVERIFY2(driver.errors().value(0).contains(table, Qt::CaseInsensitive), qPrintable(driver.errors().value(0)));
        // A database error counts no attempt.
        QCOMPARE(w.tentativas(), 0);
        QVERIFY(!w.loginAceito());
        QVERIFY(w.isVisible());

        // Once the table is back the same window logs in.
        renameTable(QStringLiteral("VORN_AUSENTE"), table);
        // The fields still hold 1004 and its password, so Return alone tries again.
        QTest::keyClick(campo(w, "edtSenha"), Qt::Key_Return);
        verifyDriver(driver);
        QVERIFY(w.loginAceito());
    }

    void endOfUseFailureIsReported()
    {
        renameTable(QStringLiteral("VORN_AUDITUSOS"), QStringLiteral("VORN_AUSENTE"));
        // Without its table, finishing the use throws DbError to the caller.
        QVERIFY_THROWS_EXCEPTION(DbError, ControleAcesso::FinalizaUsoAplicacao(4, 7, ObtemNomeMaquina()));
    }
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
