#include "USenha.h"

#include "Autorizacao.h"
#include "ControleAcesso.h"
#include "NomeMaquina.h"
#include "U_SelecionaUnidade.h"
#include "md5.h"

#include "data/DbError.h"
#include "data/RecordSet.h"
#include "widgets/Centraliza.h"
#include "widgets/FlatButton.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"
#include "widgets/MessageBox.h"
#include "widgets/ScrollingTextPanel.h"
#include "widgets/ShadowLabel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QValidator>

namespace USenha {
bool LoginAceito = false;
int TentativasLogin = 0;
namespace {
// The session values the authorisation step finds, until AutenticaUsuario copies them out.
qint64 CodUsuario = 0;
qint64 CodAplicacao = 0;
qint64 CodUnidade = 0;
QString NomeMaquina;
QString Perfil;
}  // namespace
}  // namespace USenha

using namespace USenha;

namespace {

const int kMaxTentativas = 3;

template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *boldLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = named(new QLabel(text, parent), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A lowered panel of the window's bottom line.
QLabel *loweredPanel(const QString &text, QWidget *parent, const char *name, const QRect &geometry, bool bold)
{
    auto *panel = bold ? boldLabel(text, parent, name) : named(new QLabel(text, parent), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(geometry);
    return panel;
}

QLineEdit *edit(QWidget *parent, const char *name, const QRect &geometry, bool password)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setGeometry(geometry);
    if (password) {
        e->setEchoMode(QLineEdit::Password);
        // Every typed character shows as "*", whatever the style's own mark.
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    return e;
}

// Shows the text in the panel, in a smaller font where the locale's form of
// a date or time is wider than the panel, so that none is cut.
void mostraNoPainel(QLabel *panel, const QString &text)
{
    panel->setIndent(1);
    panel->setText(text);
    const int room = panel->contentsRect().width() - 2 * panel->indent();
    QFont font = panel->font();
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 4)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    panel->setFont(font);
}

// Accepts text made of the digits 0 to 9 only.
class DigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : input)
            if (c < u'0' || c > u'9')
                return Invalid;
        return Acceptable;
    }
};

// The locale's long time format without the time zone, which Qt's long
// format carries and a clock on the screen does not.
QString horaLonga(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return format.trimmed();
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TFrmSenha::TFrmSenha(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmSenha"));
    setWindowTitle(QStringLiteral("Controle de Acesso de Sistemas"));
    setFixedSize(393, 237);
    CentralizaNaTela(this);
    setFont(FonteDasJanelas(font()));
    createControls();
    Acesso = named(new ControleAcesso(this), "Acesso");
    FormCreate();
}

TFrmSenha::~TFrmSenha() = default;

void TFrmSenha::createControls()
{
    RxLabel1 = named(new ShadowLabel(QStringLiteral("Autenticação de Usuários"), this), "RxLabel1");
    RxLabel1->setGeometry(10, 8, 376, 25);
    RxLabel1->setAlignment(Qt::AlignCenter);
    // Verdana where it is installed; elsewhere the window's own family,
    // without a search for the nearest substitute.
    QFont title = font();
    if (QFontDatabase::families().contains(QStringLiteral("Verdana"), Qt::CaseInsensitive))
        title.setFamily(QStringLiteral("Verdana"));
    title.setBold(true);
    title.setPixelSize(21);
    RxLabel1->setFont(title);

    PanelLogin = named(new QFrame(this), "PanelLogin");
    PanelLogin->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelLogin->setGeometry(8, 43, 161, 130);
    Label1 = boldLabel(QStringLiteral("Matrícula"), PanelLogin, "Label1");
    Label1->move(14, 21);
    edtMatricula = edit(PanelLogin, "edtMatricula", QRect(14, 37, 131, 19), false);
    QFont bold = edtMatricula->font();
    bold.setBold(true);
    edtMatricula->setFont(bold);
    edtMatricula->setFrame(false);
    // Pasted or dropped text obeys the same rule as typed keys.
    edtMatricula->setValidator(new DigitsValidator(edtMatricula));
    Label2 = boldLabel(QStringLiteral("Senha"), PanelLogin, "Label2");
    Label2->move(14, 73);
    edtSenha = edit(PanelLogin, "edtSenha", QRect(14, 89, 131, 19), true);

    SecretPanel1 = named(new ScrollingTextPanel(this), "SecretPanel1");
    SecretPanel1->setGeometry(173, 42, 213, 131);
    SecretPanel1->setPicture(QPixmap(QStringLiteral(":/images/acesso.png")));
    QStringList lines(7, QString());
    lines << QStringLiteral("Controle de Acesso de Sistemas") << QString() << QString()
          << QStringLiteral("Vorlane - Tramix") << QStringLiteral("Protocolo e Tramitação")
          << QStringLiteral("de Processos") << QString() << QStringLiteral("Núcleo de Tecnologia")
          << QStringLiteral("da Informação do Vorlane");
    SecretPanel1->setLines(lines);

    PanelAlterar = named(new QFrame(this), "PanelAlterar");
    PanelAlterar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelAlterar->setAutoFillBackground(true);
    PanelAlterar->setGeometry(7, 41, 379, 134);
    PanelAlterar->hide();
    GroupBox1 = named(new QGroupBox(QStringLiteral("Alteração de Senha"), PanelAlterar), "GroupBox1");
    GroupBox1->setGeometry(8, 8, 185, 113);
    Label3 = named(new QLabel(QStringLiteral("Nova Senha"), GroupBox1), "Label3");
    Label3->move(16, 19);
    edtNovaSenha = edit(GroupBox1, "edtNovaSenha", QRect(16, 35, 145, 19), true);
    Label4 = named(new QLabel(QStringLiteral("Confirmação da Senha"), GroupBox1), "Label4");
    Label4->move(16, 65);
    edtConfirmacao = edit(GroupBox1, "edtConfirmacao", QRect(16, 80, 145, 19), true);

    const QIcon ok = icone(Icone::Ok);
    const QIcon cancel = icone(Icone::Cancelar);
    btnSenhaOK = named(new FlatButton(ok, QStringLiteral("OK"), PanelAlterar), "btnSenhaOK");
    btnSenhaOK->setGeometry(234, 32, 113, 31);
    btnSenhaCanc = named(new FlatButton(cancel, QStringLiteral("Cancelar"), PanelAlterar), "btnSenhaCanc");
    btnSenhaCanc->setGeometry(234, 80, 113, 31);
    btnOK = named(new FlatButton(ok, QStringLiteral("OK"), this), "btnOK");
    btnOK->setGeometry(11, 181, 113, 31);
    btnCancelar = named(new FlatButton(cancel, QStringLiteral("Cancelar"), this), "btnCancelar");
    btnCancelar->setGeometry(142, 181, 113, 31);
    btnAlterar = named(new FlatButton(icone(Icone::Chave), QStringLiteral("Alterar Senha"), this), "btnAlterar");
    btnAlterar->setGeometry(272, 181, 113, 31);

    Panel2 = loweredPanel(QStringLiteral(" Máquina:"), this, "Panel2", QRect(8, 218, 63, 17), false);
    panelMaquina = loweredPanel(QString(), this, "panelMaquina", QRect(73, 218, 75, 17), true);
    Panel4 = loweredPanel(QStringLiteral(" Data:"), this, "Panel4", QRect(150, 218, 43, 17), false);
    PanelData = loweredPanel(QString(), this, "PanelData", QRect(195, 218, 73, 17), true);
    Panel7 = loweredPanel(QStringLiteral(" Hora:"), this, "Panel7", QRect(270, 218, 43, 17), false);
    PanelHora = loweredPanel(QString(), this, "PanelHora", QRect(315, 218, 70, 17), true);

    connect(btnOK, &QPushButton::clicked, this, &TFrmSenha::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmSenha::btnCancelarClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TFrmSenha::btnAlterarClick);
    connect(btnSenhaOK, &QPushButton::clicked, this, &TFrmSenha::btnSenhaOKClick);
    connect(btnSenhaCanc, &QPushButton::clicked, this, &TFrmSenha::btnSenhaCancClick);
    for (QLineEdit *e : {edtMatricula, edtSenha, edtNovaSenha, edtConfirmacao})
        e->installEventFilter(this);
    setTabOrder(edtMatricula, edtSenha);
}

void TFrmSenha::FormCreate()
{
    SecretPanel1->start();
    TentativasLogin = 0;
    LoginAceito = false;
    const QLocale locale;
    panelMaquina->setText(ObtemNomeMaquina());
    mostraNoPainel(PanelData, locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    mostraNoPainel(PanelHora, locale.toString(QTime::currentTime(), horaLonga(locale)));
}

bool TFrmSenha::AutenticaUsuario(qint64 &CodUsuario, qint64 &CodAplicacao, qint64 &CodUnidade, QString &NomeMaquina,
                                 QString &Perfil)
{
    // Nothing of an earlier login in this process is handed out again.
    USenha::CodUsuario = USenha::CodAplicacao = USenha::CodUnidade = 0;
    USenha::NomeMaquina.clear();
    USenha::Perfil.clear();
    {
        std::unique_ptr<TFrmSenha> window;
        try {
            window = std::make_unique<TFrmSenha>();
        } catch (const AppError &error) {
            MessageBox::Erro(nullptr, error.message());
            return false;
        }
        window->exec();
    }
    CodUsuario = USenha::CodUsuario;
    CodAplicacao = USenha::CodAplicacao;
    CodUnidade = USenha::CodUnidade;
    NomeMaquina = USenha::NomeMaquina;
    Perfil = USenha::Perfil;
    return LoginAceito;
}

void TFrmSenha::Habilita(bool enabled)
{
    btnOK->setEnabled(enabled);
    btnCancelar->setEnabled(enabled);
    btnAlterar->setEnabled(enabled);
}

bool TFrmSenha::CamposInformados()
{
    if (edtMatricula->text().isEmpty()) {
        MessageBox::Atencao(this, QStringLiteral("A Matrícula não foi Informada!"));
        edtMatricula->setFocus();
        return false;
    }
    if (edtSenha->text().isEmpty()) {
        MessageBox::Atencao(this, QStringLiteral("A Senha não foi Informada!"));
        edtSenha->setFocus();
        return false;
    }
    return true;
}

void TFrmSenha::btnOKClick()
{
    if (!CamposInformados())
        return;
    NomeMaquina = ObtemNomeMaquina();
    if (NomeMaquina.isEmpty()) {
        MessageBox::Atencao(this,
                            QStringLiteral("O sistema não achou o Nome da Máquina.\nA Aplicação será finalizada!"));
        LoginAceito = false;
        Fecha();
        return;
    }
    try {
        const bool encontrado = Acesso->ProcuraUsuario(edtMatricula->text(), edtSenha->text());
        LoginAceito = false;
        if (!encontrado) {
            ++TentativasLogin;
            if (TentativasLogin < kMaxTentativas)
                MessageBox::Atencao(this, QStringLiteral("Matrícula / Senha Inválida!"));
        } else {
            Autoriza();
        }
    } catch (const DbError &error) {
        MessageBox::Erro(this, error.message());
        return;
    }
    if (LoginAceito || TentativasLogin >= kMaxTentativas)
        Fecha();
}

void TFrmSenha::Autoriza()
{
    CodUnidade = -1;
    if (!Acesso->ProcuraAutorizacao(
            NomeAplicacao(QCoreApplication::applicationFilePath(), QCoreApplication::arguments()))) {
        MessageBox::Atencao(this, QStringLiteral("O usuário ") + Acesso->NomeDoUsuario()
                                      + QStringLiteral("\nnão está autorizado a utilizar aplicação!"));
        TentativasLogin = kMaxTentativas;
        return;
    }
    const qint64 unidadePropria = Acesso->UnidadeDoUsuario().toLongLong();
    const QString perfil = Acesso->qryAutorizaPERFIL->asString();
    switch (ModoDoPerfil(perfil)) {
    case ModoUnidade::Escolher: {
        TForm_SelecionaUnidade dialog(this, TForm_SelecionaUnidade::Modo::Escolher);
        dialog.exec();
        CodUnidade = Acesso->QryUnidadesCODUNIDADE->asInteger();
        Acesso->QryUnidades->close();
        break;
    }
    case ModoUnidade::Informar: {
        TForm_SelecionaUnidade dialog(this, TForm_SelecionaUnidade::Modo::Informar);
        dialog.exec();
        CodUnidade = unidadePropria;
        Acesso->QryUnidades->close();
        break;
    }
    case ModoUnidade::Propria:
        CodUnidade = unidadePropria;
        break;
    case ModoUnidade::Nenhuma:
        break;
    }

    CodUsuario = Acesso->CodigoDoUsuario();
    CodAplicacao = Acesso->qryAutorizaCODAPLICACAO->asInteger();
    Perfil = perfil;
    LoginAceito = IniciaUsoAplicacao(CodUsuario, CodAplicacao, NomeMaquina);
}

bool TFrmSenha::IniciaUsoAplicacao(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina)
{
    const QDateTime anterior = Acesso->UsoNaoFinalizado(codUsuario, codAplicacao, nomeMaquina);
    // An earlier use on this workstation was never ended: say so, then renew it.
    if (anterior.isValid())
        MessageBox::Atencao(this, QStringLiteral("O usuário ") + Acesso->NomeDoUsuario()
                                      + QStringLiteral("\nnão finalizou esta aplicação no dia (")
                                      + QLocale().toString(anterior.date(), QLocale::ShortFormat)
                                      + QStringLiteral(")."));
    Acesso->RegistraUso(codUsuario, codAplicacao, nomeMaquina);
    return true;
}

void TFrmSenha::btnCancelarClick()
{
    LoginAceito = false;
    Fecha();
}

void TFrmSenha::btnAlterarClick()
{
    if (!CamposInformados())
        return;
    bool encontrado = false;
    try {
        encontrado = Acesso->ProcuraUsuario(edtMatricula->text(), edtSenha->text());
        if (encontrado)
            Acesso->IniciaAlteracaoDeSenha();
    } catch (const DbError &error) {
        MessageBox::Erro(this, error.message());
        return;
    }
    if (encontrado) {
        for (QLineEdit *e : {edtMatricula, edtSenha, edtNovaSenha, edtConfirmacao})
            e->clear();
        Habilita(false);
        PanelAlterar->show();
        PanelAlterar->raise();
        edtNovaSenha->setFocus();
        return;
    }
    ++TentativasLogin;
    if (TentativasLogin != kMaxTentativas)
        MessageBox::Atencao(this, QStringLiteral("Matrícula / Senha Inválida!"));
    else
        btnCancelarClick();
}

void TFrmSenha::btnSenhaOKClick()
{
    const QString nova = edtNovaSenha->text();
    if (nova.size() < 6) {
        MessageBox::Atencao(this, QStringLiteral("A Senha deve conter no mínimo 6 caracteres!"));
        return;
    }
    if (nova != edtConfirmacao->text()) {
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
        Acesso->GravaSenha(nova);
    } catch (const DbError &error) {
        // The panel stays with what was typed, so that OK can be tried again.
        MessageBox::Erro(this, error.message());
        return;
    }
    Habilita(true);
    PanelAlterar->hide();
    edtMatricula->setFocus();
}

void TFrmSenha::btnSenhaCancClick()
{
    Acesso->CancelaAlteracaoDeSenha();
    Habilita(true);
    PanelAlterar->hide();
    edtMatricula->setFocus();
}

void TFrmSenha::Fecha()
{
    done(LoginAceito ? QDialog::Accepted : QDialog::Rejected);
}

void TFrmSenha::done(int result)
{
    Habilita(false);
    QDialog::done(result);
}

bool TFrmSenha::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool login = watched == edtMatricula || watched == edtSenha;
    if (!login && watched != edtNovaSenha && watched != edtConfirmacao)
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
    if (watched == edtMatricula && !key->text().isEmpty() && !navigation) {
        const QChar c = key->text().at(0);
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
    QDialog::keyPressEvent(event);
}
