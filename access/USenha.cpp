/*
 * Runs the login dialog over a ControleAcesso on its own session. OK checks the fields and the
 * machine name, looks the user up, then Autoriza finds the authorisation, settles the unit by
 * profile, fills the session context and records the use. Login and password change share one
 * failure count; three failures, or an unauthorised user, close the window rejected. The password
 * change panel replaces the main buttons until its OK or Cancel. Enter and Escape are routed by
 * the event filter to the pair of fields being edited.
 */
#include "USenha.h"
#include "ui_Senha.h"

#include "Autorizacao.h"
#include "ControleAcesso.h"
#include "NomeMaquina.h"
#include "U_SelecionaUnidade.h"
#include "md5.h"

#include "data/DbError.h"
#include "data/RecordSet.h"
#include "widgets/Algarismos.h"
#include "widgets/Centraliza.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace {

// At the third failure the window closes rejected.
const int kMaxTentativas = 3;

// Shows the text in the panel, in a smaller font where the locale's form of
// a date or time is wider than the panel, so that none is cut.
void mostraNoPainel(QLabel *panel, const QString &text)
{
    panel->setIndent(1);
    panel->setText(text);
    // The room leaves out the indent on both sides.
    const int room = panel->contentsRect().width() - 2 * panel->indent();
    QFont font = panel->font();
    // Steps down half a point at a time and stops at 4 points: text 120 pixels wide in 100 pixels
    // at 9 points tries 8.5, 8 and so on until it fits.
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 4)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    panel->setFont(font);
}

// The locale's long time format without the time zone, which Qt's long
// format carries and a clock on the screen does not.
QString horaLonga(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Removes every 't', the zone in Qt formats; the trim drops the space before it, so "HH:mm:ss
    // t" becomes "HH:mm:ss".
    format.remove(u't');
    return format.trimmed();
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// Only the title hint is given with CustomizeWindowHint, so the title bar has no close button.
TFrmSenha::TFrmSenha(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::FrmSenha>())
{
    m_ui->setupUi(this);
    setFixedSize(size());
    CentralizaNaTela(this);
    setFont(FonteDasJanelas(font()));
    createControls();
    // Creating the access rules connects to the server; a failure leaves the constructor as an
    // exception before FormCreate.
    m_acesso = new ControleAcesso(this);
    m_acesso->setObjectName(QStringLiteral("Acesso"));
    FormCreate();
}

TFrmSenha::~TFrmSenha() = default;

void TFrmSenha::createControls()
{
    // Verdana where it is installed; elsewhere the window's own family,
    // without a search for the nearest substitute.
    QFont title = font();
    if (QFontDatabase::families().contains(QStringLiteral("Verdana"), Qt::CaseInsensitive))
        title.setFamily(QStringLiteral("Verdana"));
    title.setBold(true);
    title.setPixelSize(21);
    m_ui->RxLabel1->setFont(title);

    // Pasted or dropped text obeys the same rule as typed keys.
    m_ui->edtMatricula->setValidator(new Algarismos(m_ui->edtMatricula));

    m_ui->SecretPanel1->setPicture(QPixmap(QStringLiteral(":/images/acesso.png")));
    // Seven empty lines come first, before the text lines.
    QStringList lines(7, QString());
    lines << QStringLiteral("Controle de Acesso de Sistemas") << QString() << QString()
          << QStringLiteral("Vorlane - Tramix") << QStringLiteral("Protocolo e Tramitação")
          << QStringLiteral("de Processos") << QString() << QStringLiteral("Núcleo de Tecnologia")
          << QStringLiteral("da Informação do Vorlane");
    m_ui->SecretPanel1->setLines(lines);

    // Hidden until a password change begins.
    m_ui->PanelAlterar->hide();

    const QIcon ok = icone(Icone::Ok);
    const QIcon cancel = icone(Icone::Cancelar);
    m_ui->btnSenhaOK->setIcon(ok);
    m_ui->btnSenhaCanc->setIcon(cancel);
    m_ui->btnOK->setIcon(ok);
    m_ui->btnCancelar->setIcon(cancel);
    m_ui->btnAlterar->setIcon(icone(Icone::Chave));

    connect(m_ui->btnOK, &QPushButton::clicked, this, &TFrmSenha::btnOKClick);
    connect(m_ui->btnCancelar, &QPushButton::clicked, this, &TFrmSenha::btnCancelarClick);
    connect(m_ui->btnAlterar, &QPushButton::clicked, this, &TFrmSenha::btnAlterarClick);
    connect(m_ui->btnSenhaOK, &QPushButton::clicked, this, &TFrmSenha::btnSenhaOKClick);
    connect(m_ui->btnSenhaCanc, &QPushButton::clicked, this, &TFrmSenha::btnSenhaCancClick);
    // The filter gives Enter and Escape their meaning in these four fields.
    for (QLineEdit *e : {m_ui->edtMatricula, m_ui->edtSenha, m_ui->edtNovaSenha, m_ui->edtConfirmacao})
        e->installEventFilter(this);
}

void TFrmSenha::FormCreate()
{
    m_ui->SecretPanel1->start();
    const QLocale locale;
    // Shown when the window opens; btnOKClick reads it again at each OK.
    m_ui->panelMaquina->setText(ObtemNomeMaquina());
    mostraNoPainel(m_ui->PanelData, locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    mostraNoPainel(m_ui->PanelHora, locale.toString(QTime::currentTime(), horaLonga(locale)));
}

std::optional<SessionContext> TFrmSenha::AutenticaUsuario()
{
    std::unique_ptr<TFrmSenha> window;
    try {
        // Building the window can fail, for example when the session cannot connect; the error is
        // shown and counts as no login.
        window = std::make_unique<TFrmSenha>();
    } catch (const AppError &error) {
        MessageBox::Erro(nullptr, error.message());
        return std::nullopt;
    }
    // The result comes from loginAceito, not from the value exec returns.
    window->exec();
    if (!window->loginAceito())
        return std::nullopt;
    // The context is copied out before the window is destroyed.
    return window->contexto();
}

void TFrmSenha::Habilita(bool enabled)
{
    m_ui->btnOK->setEnabled(enabled);
    m_ui->btnCancelar->setEnabled(enabled);
    m_ui->btnAlterar->setEnabled(enabled);
}

bool TFrmSenha::CamposInformados()
{
    // Registration number first, then password; focus goes to the first one missing.
    if (m_ui->edtMatricula->text().isEmpty()) {
        MessageBox::Atencao(this, QStringLiteral("A Matrícula não foi Informada!"));
        m_ui->edtMatricula->setFocus();
        return false;
    }
    if (m_ui->edtSenha->text().isEmpty()) {
        MessageBox::Atencao(this, QStringLiteral("A Senha não foi Informada!"));
        m_ui->edtSenha->setFocus();
        return false;
    }
    return true;
}

void TFrmSenha::btnOKClick()
{
    if (!CamposInformados())
        return;
    m_contexto.NomeMaquina = ObtemNomeMaquina();
    if (m_contexto.NomeMaquina.isEmpty()) {
        MessageBox::Atencao(this,
                            QStringLiteral("O sistema não achou o Nome da Máquina.\nA Aplicação será finalizada!"));
        // Without a machine name the window closes rejected, whatever the attempts.
        m_loginAceito = false;
        Fecha();
        return;
    }
    try {
        const bool encontrado = m_acesso->ProcuraUsuario(m_ui->edtMatricula->text(), m_ui->edtSenha->text());
        // Only Autoriza can set it true again.
        m_loginAceito = false;
        if (!encontrado) {
            ++m_tentativas;
            // The third failure gets no message: with counts 1 and 2 it is shown, at 3 the window
            // closes below.
            if (m_tentativas < kMaxTentativas)
                MessageBox::Atencao(this, QStringLiteral("Matrícula / Senha Inválida!"));
        } else {
            Autoriza();
        }
    } catch (const AppError &error) {
        // A database error counts as no attempt and leaves the window open.
        MessageBox::Erro(this, error.message());
        return;
    }
    if (m_loginAceito || m_tentativas >= kMaxTentativas)
        Fecha();
}

void TFrmSenha::Autoriza()
{
    // Kept at -1 for a profile of any other letter.
    m_contexto.CodUnidade = -1;
    if (!m_acesso->ProcuraAutorizacao(
            NomeAplicacao(QCoreApplication::applicationFilePath(), QCoreApplication::arguments()))) {
        MessageBox::Atencao(this, QStringLiteral("O usuário ") + m_acesso->NomeDoUsuario()
                                      + QStringLiteral("\nnão está autorizado a utilizar aplicação!"));
        // Makes the check below close the window at once.
        m_tentativas = kMaxTentativas;
        return;
    }
    // A null unit becomes 0 here.
    const qint64 unidadePropria = m_acesso->UnidadeDoUsuario().toLongLong();
    const QString perfil = m_acesso->qryAutorizaPERFIL->asString();
    switch (ModoDoPerfil(perfil)) {
    case ModoUnidade::Escolher: {
        TForm_SelecionaUnidade dialog(this, TForm_SelecionaUnidade::Modo::Escolher);
        dialog.exec();
        // The unit picked in the dialog is the list's current row once it closes.
        m_contexto.CodUnidade = m_acesso->QryUnidadesCODUNIDADE->asInteger();
        m_acesso->QryUnidades->close();
        break;
    }
    case ModoUnidade::Informar: {
        TForm_SelecionaUnidade dialog(this, TForm_SelecionaUnidade::Modo::Informar);
        dialog.exec();
        // The dialog only shows the unit; the user's own unit is used.
        m_contexto.CodUnidade = unidadePropria;
        m_acesso->QryUnidades->close();
        break;
    }
    case ModoUnidade::Propria:
        m_contexto.CodUnidade = unidadePropria;
        break;
    case ModoUnidade::Nenhuma:
        break;
    }

    m_contexto.CodUsuario = m_acesso->CodigoDoUsuario();
    m_contexto.CodAplicacao = m_acesso->qryAutorizaCODAPLICACAO->asInteger();
    m_contexto.Perfil = perfil;
    // When RegistraUso throws, this assignment never happens; btnOKClick shows the error and the
    // window stays open with the login not accepted.
    m_loginAceito = IniciaUsoAplicacao(m_contexto.CodUsuario, m_contexto.CodAplicacao, m_contexto.NomeMaquina);
}

bool TFrmSenha::IniciaUsoAplicacao(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina)
{
    const QDateTime anterior = m_acesso->UsoNaoFinalizado(codUsuario, codAplicacao, nomeMaquina);
    // An earlier use on this workstation was never ended: say so, then renew it.
    if (anterior.isValid())
        MessageBox::Atencao(this, QStringLiteral("O usuário ") + m_acesso->NomeDoUsuario()
                                      + QStringLiteral("\nnão finalizou esta aplicação no dia (")
                                      + QLocale().toString(anterior.date(), QLocale::ShortFormat)
                                      + QStringLiteral(")."));
    m_acesso->RegistraUso(codUsuario, codAplicacao, nomeMaquina);
    // An unfinished earlier use only adds a message; the login still goes on.
    return true;
}

void TFrmSenha::btnCancelarClick()
{
    m_loginAceito = false;
    Fecha();
}

void TFrmSenha::btnAlterarClick()
{
    if (!CamposInformados())
        return;
    bool encontrado = false;
    try {
        // The current password must be right before a new one can be set.
        encontrado = m_acesso->ProcuraUsuario(m_ui->edtMatricula->text(), m_ui->edtSenha->text());
        if (encontrado)
            m_acesso->IniciaAlteracaoDeSenha();
    } catch (const AppError &error) {
        MessageBox::Erro(this, error.message());
        return;
    }
    if (encontrado) {
        // Clears the typed password as well, so that nothing of the login stays visible.
        for (QLineEdit *e : {m_ui->edtMatricula, m_ui->edtSenha, m_ui->edtNovaSenha, m_ui->edtConfirmacao})
            e->clear();
        // The main buttons stay off while the panel is shown.
        Habilita(false);
        m_ui->PanelAlterar->show();
        m_ui->PanelAlterar->raise();
        m_ui->edtNovaSenha->setFocus();
        return;
    }
    ++m_tentativas;
    // The third failure cancels the login instead of showing a message.
    if (m_tentativas != kMaxTentativas)
        MessageBox::Atencao(this, QStringLiteral("Matrícula / Senha Inválida!"));
    else
        btnCancelarClick();
}

void TFrmSenha::btnSenhaOKClick()
{
    const QString nova = m_ui->edtNovaSenha->text();
    // For example "abcde" is refused and "abcdef" passes.
    if (nova.size() < 6) {
        MessageBox::Atencao(this, QStringLiteral("A Senha deve conter no mínimo 6 caracteres!"));
        return;
    }
    if (nova != m_ui->edtConfirmacao->text()) {
        MessageBox::Atencao(this, QStringLiteral("A Nova Senha e sua Confirmação não Conferem!"));
        return;
    }
    // The digest is taken over the Western code page, where any other
    // character would become "?" and match every password of question marks.
    if (!cabeNoCodigoOcidental(nova)) {
        MessageBox::Atencao(this, QStringLiteral("A Senha só pode conter letras, algarismos e símbolos "
                                                 "do alfabeto ocidental!"));
        return;
    }
    try {
        m_acesso->GravaSenha(nova);
    } catch (const AppError &error) {
        // The panel stays with what was typed, so that OK can be tried again.
        MessageBox::Erro(this, error.message());
        return;
    }
    fechaAlteracao();
}

void TFrmSenha::btnSenhaCancClick()
{
    // Drops the pending edit, so the stored password stays as it was.
    m_acesso->CancelaAlteracaoDeSenha();
    fechaAlteracao();
}

void TFrmSenha::fechaAlteracao()
{
    Habilita(true);
    m_ui->PanelAlterar->hide();
    m_ui->edtMatricula->setFocus();
}

void TFrmSenha::Fecha()
{
    done(m_loginAceito ? QDialog::Accepted : QDialog::Rejected);
}

void TFrmSenha::done(int result)
{
    // Disabling the buttons as the window closes keeps a second click from acting again.
    Habilita(false);
    QDialog::done(result);
}

bool TFrmSenha::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The registration and password fields form the login pair; the other two belong to the
    // password change.
    const bool login = watched == m_ui->edtMatricula || watched == m_ui->edtSenha;
    if (!login && watched != m_ui->edtNovaSenha && watched != m_ui->edtConfirmacao)
        return QDialog::eventFilter(watched, event);
    // Enter acts and Escape gives up: the login in its two fields, the
    // password change in its own two.
    if (isEnter(key->key())) {
        login ? btnOKClick() : btnSenhaOKClick();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        login ? btnCancelarClick() : btnSenhaCancClick();
        return true;
    }
    // Tab moves between the fields as everywhere; other characters typed
    // into the registration number get through only as digits and Backspace.
    const bool navigation = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Delete;
    if (watched == m_ui->edtMatricula && !key->text().isEmpty() && !navigation) {
        const QChar c = key->text().at(0);
        // Backspace arrives as the character '\b' and must pass to erase digits.
        if (!(c >= u'0' && c <= u'9') && c != u'\b')
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmSenha::keyPressEvent(QKeyEvent *event)
{
    // Escape and Enter act only in the entry fields, as their rules say.
    if (event->key() == Qt::Key_Escape || isEnter(event->key()))
        return;
    // Every other key keeps the dialog's usual handling.
    QDialog::keyPressEvent(event);
}
