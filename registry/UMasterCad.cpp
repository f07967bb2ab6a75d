#include "UMasterCad.h"

#include "RegrasRegistro.h"

#include "widgets/USobre.h"
#include "data/DbError.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "search/UpesqPadrao.h"
#include "widgets/DataSource.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCadastrandoNovo = QStringLiteral("Cadastrando NOVO...");
const QString kEditando = QStringLiteral("EDITANDO...");

QFrame *faixa(QFrame::Shadow shadow, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameStyle(QFrame::HLine | shadow);
    f->setFixedHeight(2);
    return f;
}

// Shows a separator only between two shown entries, and one at most.
template <typename T, typename EhSeparador, typename Mostrado, typename Mostra>
void arrumaSeparadores(const QList<T *> &itens, EhSeparador ehSeparador, Mostrado mostrado, Mostra mostra)
{
    T *pendente = nullptr;
    bool algoAntes = false;
    for (T *item : itens) {
        if (ehSeparador(item)) {
            mostra(item, false);
            if (algoAntes)
                pendente = item;
        } else if (mostrado(item)) {
            if (pendente)
                mostra(pendente, true);
            pendente = nullptr;
            algoAntes = true;
        }
    }
}

}  // namespace

TMasterCad::TMasterCad(QWidget *parent) : TMaster(parent), m_unidade(DM->Conexao)
{
    setObjectName(QStringLiteral("MasterCad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    Query = new RecordSet(DM->Conexao, this);
    Query->setObjectName(QStringLiteral("Query"));
    // Queued: the action that met the lost link finishes, with its message, first.
    connect(DM->Conexao, &Session::changeLost, this, &TMasterCad::descartaAlteracaoPerdida, Qt::QueuedConnection);
    DS = new DataSource(Query, this);
    DS->setObjectName(QStringLiteral("DS"));
    Query->afterOpen = [this] { QueryAfterOpen(); };
    Query->afterInsert = [this] { QueryAfterInsert(); };
    Query->afterEdit = [this] { QueryAfterEdit(); };
    Query->afterPost = [this] { QueryAfterPost(); };
    Query->afterCancel = [this] { QueryAfterCancel(); };
    for (auto signal : {&RecordSet::stateChanged, &RecordSet::wasReset, &RecordSet::rowsAdded, &RecordSet::rowRemoved})
        connect(Query, signal, this, &TMasterCad::AtualizaAcoes);

    criaAcoes();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    criaMenu();
    layout->setMenuBar(MainMenu);
    criaBarra();
    layout->addWidget(PainelDock);
    layout->addWidget(faixa(QFrame::Plain, this));
    layout->addWidget(faixa(QFrame::Sunken, this));
    m_corpo = new QWidget(this);
    layout->addWidget(m_corpo, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    m_status0 = new QLabel(StatusBar);
    m_status0->setFixedWidth(150);
    auto *status1 = new QLabel(QStringLiteral("Vorlane"), StatusBar);
    status1->setAlignment(Qt::AlignCenter);
    for (QLabel *panel : {m_status0, status1})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar->addWidget(m_status0);
    StatusBar->addWidget(status1, 1);
    layout->addWidget(StatusBar);

    setTamanhoCliente(491, 282);
    AtualizaAcoes();
}

TMasterCad::~TMasterCad() = default;

QAction *TMasterCad::acao(const char *name, const QString &caption, const QString &hint)
{
    auto *a = new QAction(caption, ActionList);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    addAction(a);
    return a;
}

void TMasterCad::criaAcoes()
{
    ActionList = new QActionGroup(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    ActionList->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    actNovo = acao("actNovo", QStringLiteral("&Novo"), QStringLiteral("Novo"));
    actNovo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actEditar = acao("actEditar", QStringLiteral("&Editar"), QStringLiteral("Editar"));
    actExcluir = acao("actExcluir", QStringLiteral("Excluir"), QStringLiteral("Excluir"));
    actSalvar = acao("actSalvar", QStringLiteral("&Salvar"), QStringLiteral("Salvar"));
    actSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    actCancelar = acao("actCancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancelar"));
    actLocalizar = acao("actLocalizar", QStringLiteral("Localizar..."), QStringLiteral("Localizar"));
    actLocalizar->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_F3)});
    actLocalizarProxima = acao("actLocalizarProxima", QStringLiteral("Próximo >"), QStringLiteral("Localizar Próxima"));
    actLocalizarProxima->setShortcut(QKeySequence(Qt::Key_F3));
    actLocalizarProxima->setEnabled(false);
    actImprimir = acao("actImprimir", QStringLiteral("Imprimir..."), QStringLiteral("Imprimir"));
    actImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actImprimir->setProperty("Tag", 0);
    actImprimir->setEnabled(false);
    actAjuda = acao("actAjuda", QStringLiteral("Tópicos da Ajuda"), QStringLiteral("Ajuda"));
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actSobre = acao("actSobre", QStringLiteral("Sobre ..."), QString());
    actFechar = acao("actFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar"));

    const std::pair<QAction *, void (TMasterCad::*)()> operations[] = {
        {actNovo, &TMasterCad::actNovoExecute},
        {actEditar, &TMasterCad::actEditarExecute},
        {actExcluir, &TMasterCad::actExcluirExecute},
        {actSalvar, &TMasterCad::actSalvarExecute},
        {actCancelar, &TMasterCad::actCancelarExecute},
        {actLocalizar, &TMasterCad::actLocalizarExecute},
        {actLocalizarProxima, &TMasterCad::actLocalizarProximaExecute},
        {actImprimir, &TMasterCad::actImprimirExecute},
        {actSobre, &TMasterCad::actSobreExecute},
        {actFechar, &TMasterCad::actFecharExecute},
    };
    // The help topics have no operation.
    for (const auto &[action, operation] : operations)
        connect(action, &QAction::triggered, this,
                [this, operation = operation] { executaAcao(this, [this, operation] { (this->*operation)(); }); });
}

void TMasterCad::criaMenu()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QAction *vazio = MainMenu->addAction(QString());
    vazio->setEnabled(false);
    menuAcao = MainMenu->addMenu(QStringLiteral("   Ação   "));
    menuAcao->setObjectName(QStringLiteral("menuAcao"));
    menuAcao->addActions({actNovo, actEditar, actExcluir});
    menuAcao->addSeparator();
    menuAcao->addActions({actSalvar, actCancelar});
    menuAcao->addSeparator();
    menuAcao->addActions({actLocalizar, actLocalizarProxima, actImprimir});
    menuAcao->addSeparator();
    menuAcao->addAction(actFechar);
    menuAjuda = MainMenu->addMenu(QStringLiteral("   Ajuda   "));
    menuAjuda->setObjectName(QStringLiteral("menuAjuda"));
    menuAjuda->addAction(actAjuda);
    menuAjuda->addSeparator();
    menuAjuda->addAction(actSobre);
}

QToolButton *TMasterCad::botao(QAction *action, const QIcon &icon)
{
    action->setIcon(icon);
    auto *b = new QToolButton(PainelDock);
    b->setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFixedSize(55, 58);
    // The caption under the glyph shows whole: the style cuts what is wider
    // than the button inside its frame.
    const int moldura = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    b->setFont(FonteQueCabe(b->font(), action->iconText(), b->width() - 2 * moldura));
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TMasterCad::criaBarra()
{
    PainelDock = new QFrame(this);
    PainelDock->setObjectName(QStringLiteral("PainelDock"));
    PainelDock->setFixedHeight(62);
    PainelDock->setAutoFillBackground(true);
    QPalette palette = PainelDock->palette();
    palette.setColor(QPalette::Window, QColor(239, 239, 239));
    PainelDock->setPalette(palette);
    auto *row = new QHBoxLayout(PainelDock);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    const QList<QList<std::pair<QAction *, Icone>>> groups = {
        {{actNovo, Icone::Novo}, {actEditar, Icone::Editar}, {actExcluir, Icone::Excluir}},
        {{actSalvar, Icone::Salvar}, {actCancelar, Icone::Cancelar}},
        {{actLocalizar, Icone::Lupa}, {actLocalizarProxima, Icone::Seta}},
        {{actFechar, Icone::Sair}},
    };
    for (int g = 0; g < groups.size(); ++g) {
        if (g > 0) {
            auto *separator = new QFrame(PainelDock);
            separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            separator->setFixedWidth(6);
            row->addWidget(separator);
        }
        for (const auto &[action, icon] : groups.at(g))
            row->addWidget(botao(action, icone(icon)));
    }
    actAjuda->setIcon(icone(Icone::Ajuda));
    actSobre->setIcon(icone(Icone::Sobre));
    row->addStretch(1);
}

void TMasterCad::setTamanhoCliente(int width, int height)
{
    setFixedSize(width, height + MainMenu->sizeHint().height());
}

void TMasterCad::escondeAcoes(const QList<QAction *> &acoes)
{
    // An action that is not visible is not enabled either, shortcut keys included.
    for (QAction *acao : acoes)
        acao->setVisible(false);
    arrumaSeparadores(
        menuAcao->actions(), [](QAction *a) { return a->isSeparator(); }, [](QAction *a) { return a->isVisible(); },
        [](QAction *a, bool visivel) { a->setVisible(visivel); });

    QList<QWidget *> barra;
    for (int i = 0; i < PainelDock->layout()->count(); ++i)
        if (QWidget *w = PainelDock->layout()->itemAt(i)->widget())
            barra << w;
    for (QWidget *w : barra)
        if (auto *botao = qobject_cast<QToolButton *>(w); botao && acoes.contains(botao->defaultAction()))
            botao->hide();
    arrumaSeparadores(
        barra, [](QWidget *w) { return !qobject_cast<QToolButton *>(w); }, [](QWidget *w) { return !w->isHidden(); },
        [](QWidget *w, bool visivel) { w->setVisible(visivel); });
}

void TMasterCad::Executa()
{
    m_salvo = true;
    exec();
}

QString TMasterCad::textoStatus() const
{
    return m_status0->text();
}

void TMasterCad::setStatus(const QString &text)
{
    m_status0->setText(text);
}

bool TMasterCad::editando() const
{
    return Query->state() == RecordSet::State::Insert || Query->state() == RecordSet::State::Edit;
}

void TMasterCad::AtualizaAcoes()
{
    const AcoesDisponiveis a = acoesDisponiveis(Query->isOpen(), Query->isModifiable(), Query->state(),
                                                Query->isEmpty());
    actNovo->setEnabled(a.novo);
    actEditar->setEnabled(a.editar);
    actExcluir->setEnabled(a.excluir);
    actSalvar->setEnabled(a.salvar);
    actCancelar->setEnabled(a.cancelar);
}

bool TMasterCad::event(QEvent *event)
{
    // Shown, and active again: a window that is never made active (no
    // window manager) still opens its list when shown.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        executaAcao(this, [this] { FormActivate(); });
    return TMaster::event(event);
}

void TMasterCad::FormActivate()
{
    sqlORIG = Query->sql();
    for (int i = 0; i < Query->fieldCount(); ++i)
        if (Query->field(i)->origin.isEmpty())
            Query->field(i)->origin = Query->field(i)->fieldName();
    // A list that failed to open is not tried again at every activation
    // (the error box itself reactivates the window); a re-read tries again.
    if (!Query->isOpen() && !m_aberturaFalhou) {
        m_aberturaFalhou = true;
        Query->open();
        m_aberturaFalhou = false;
    }
}

void TMasterCad::ReabreLista()
{
    Query->close();
    Query->setSql(sqlORIG);
    Query->open();
    m_aberturaFalhou = false;
}

void TMasterCad::actNovoExecute()
{
    if (Query->state() != RecordSet::State::Browse)
        return;
    comecaAlteracao([this] { Query->append(); });
}

void TMasterCad::actEditarExecute()
{
    if (Query->state() != RecordSet::State::Browse)
        return;
    comecaAlteracao([this] { Query->isEmpty() ? Query->append() : Query->edit(); });
}

void TMasterCad::comecaAlteracao(const std::function<void()> &comeca)
{
    m_salvo = false;
    m_unidade.begin();
    try {
        comeca();
    } catch (const AppError &) {
        m_unidade.rollback();
        m_salvo = true;
        throw;
    }
}

void TMasterCad::actExcluirExecute()
{
    if (Query->state() != RecordSet::State::Browse)
        return;
    if (MessageBox::Dialogo(this, QStringLiteral("Deseja realmente EXCLUIR?"), MessageBox::Tipo::Confirmation,
                            MessageBox::Yes | MessageBox::No)
        == MessageBox::Yes) {
        try {
            m_unidade.begin();
            Query->remove();
            m_unidade.commit();
        } catch (const ChangeLostError &error) {
            descartaSemReler(false);
            MessageBox::Dialogo(this, error.message(), MessageBox::Tipo::Error, MessageBox::Ok);
            return;
        } catch (const BusyError &error) {
            // Nothing was deleted: the row stays, to be deleted again.
            m_unidade.rollback();
            MessageBox::Dialogo(this, error.message(), MessageBox::Tipo::Warning, MessageBox::Ok);
            return;
        } catch (const DbError &) {
            m_unidade.rollback();
            MessageBox::Dialogo(this, mensagemErroExcluir(Suporte::carrega()), MessageBox::Tipo::Error, MessageBox::Ok);
            ReabreLista();
        }
    }
    if (Query->isOpen() && Query->isEmpty())
        ReabreLista();
}

TMasterCad::Gravacao TMasterCad::salva()
{
    if (!editando())
        return Gravacao::NadaAGravar;
    const Gravacao g = gravaRegistro();
    if (g == Gravacao::Gravada) {
        // Saved: a list that cannot be read again is an error of its own,
        // shown as it is, and the save stands.
        listaAposSalvar();
        ReabreLista();
    }
    aposGravacao(g);
    return g;
}

TMasterCad::Gravacao TMasterCad::gravaRegistro()
{
    // Until the save stands, the change counts as pending: a save stopped
    // here keeps the window open when it was asked to close.
    m_salvo = false;
    if (!podeGravar())
        return Gravacao::Recusada;
    // The control being typed in hands its text over, and so do the others.
    focusNextChild();
    DS->updateRecord();
    preparaRegistro();
    if (const Field *vazio = primeiroObrigatorioVazio(*Query)) {
        MessageBox::Dialogo(this, mensagemCampoObrigatorio(vazio->displayLabel()), MessageBox::Tipo::Warning,
                            MessageBox::Ok);
        return Gravacao::Recusada;
    }
    try {
        Query->post();
        dentroDaTransacao();
        m_unidade.commit();
    } catch (const BusyError &error) {
        // Another workstation kept the write lock: nothing was written, and the
        // record stays as typed, to be saved again.
        if (editando()) {
            MessageBox::Dialogo(this, error.message(), MessageBox::Tipo::Warning, MessageBox::Ok);
            return Gravacao::Recusada;
        }
        falhaAoSalvar(error.message());
        return Gravacao::Falhou;
    } catch (const ChangeLostError &error) {
        // The post may have gone through before the link went: taken back too.
        descartaSemReler(true);
        MessageBox::Dialogo(this, error.message(), MessageBox::Tipo::Error, MessageBox::Ok);
        return Gravacao::LigacaoPerdida;
    } catch (const DbError &) {
        // A refused post or a failed commit: the change is dropped before
        // the box is shown.
        falhaAoSalvar(mensagemErroSalvar(Suporte::carrega()));
        return Gravacao::Falhou;
    } catch (const RequiredFieldError &) {
        falhaAoSalvar(mensagemErroSalvar(Suporte::carrega()));
        return Gravacao::Falhou;
    }
    m_salvo = true;
    return Gravacao::Gravada;
}

void TMasterCad::falhaAoSalvar(const QString &mensagem)
{
    TMasterCad::actCancelarExecute();
    MessageBox::Dialogo(this, mensagem, MessageBox::Tipo::Error, MessageBox::Ok);
}

void TMasterCad::descartaSemReler(bool desfazPost)
{
    m_salvo = true;
    if (editando())
        Query->cancel();
    else if (desfazPost)
        Query->revertLastPost();
    // The unit lost with the link ends without a word to the server.
    m_unidade.rollback();
}

void TMasterCad::actCancelarExecute()
{
    m_salvo = true;
    if (editando())
        Query->cancel();
    m_unidade.rollback();
    ReabreLista();
}

void TMasterCad::descartaAlteracaoPerdida()
{
    if (editando() && m_unidade.isOpen())
        executaAcao(this, [this] { actCancelarExecute(); });
}

bool TMasterCad::resolveAlteracaoPendente()
{
    if (!editando())
        return true;
    switch (MessageBox::Dialogo(this, QStringLiteral("Deseja SALVAR?"), MessageBox::Tipo::Confirmation,
                                MessageBox::Yes | MessageBox::No | MessageBox::Cancel)) {
    case MessageBox::Yes:
        return salva() == Gravacao::Gravada;
    case MessageBox::No:
        actCancelarExecute();
        return true;
    default:
        return false;
    }
}

void TMasterCad::actLocalizarExecute()
{
    // A search replaces the list's statement: the change being typed is
    // saved or dropped first, as the user answers, so that no unit of work
    // stays open with nothing to show for it.
    if (!resolveAlteracaoPendente())
        return;
    AbrePesquisa(Query, sqlORIG, NomeTabela, Fields, Where, TituloTela, this);
}

void TMasterCad::perguntaVoltarAoInicio()
{
    if (MessageBox::Dialogo(this, QStringLiteral("Não há mais registros. Deseja voltar ao início?"),
                            MessageBox::Tipo::Confirmation, MessageBox::Yes | MessageBox::No)
        == MessageBox::Yes)
        Query->first();
}

void TMasterCad::actLocalizarProximaExecute()
{
    // Moving on would leave the record being inserted or edited.
    if (Query->state() != RecordSet::State::Browse)
        return;
    if (Query->eof()) {
        perguntaVoltarAoInicio();
        return;
    }
    Query->next();
    if (Query->eof())
        perguntaVoltarAoInicio();
}

void TMasterCad::actImprimirExecute()
{ }

void TMasterCad::actFecharExecute()
{
    close();
}

void TMasterCad::actSobreExecute()
{
    TFSobre sobre(this);
    sobre.exec();
}

void TMasterCad::QueryAfterOpen()
{
    setStatus(QString());
    actLocalizarProxima->setEnabled(!Query->isEmpty());
    actImprimir->setEnabled(actImprimir->property("Tag").toInt() == 1 && !Query->isEmpty());
}

void TMasterCad::QueryAfterInsert()
{
    setStatus(kCadastrandoNovo);
}

void TMasterCad::QueryAfterEdit()
{
    setStatus(kEditando);
}

void TMasterCad::QueryAfterPost()
{
    setStatus(QString());
}

void TMasterCad::QueryAfterCancel()
{
    setStatus(QString());
}

bool TMasterCad::podeFechar()
{
    if (editando()) {
        switch (MessageBox::Dialogo(this, QStringLiteral("Deseja SALVAR?"), MessageBox::Tipo::Confirmation,
                                    MessageBox::Yes | MessageBox::No | MessageBox::Cancel)) {
        case MessageBox::Yes:
            // A save stopped by a check keeps the window open; one that
            // failed has dropped the change.
            if (salva() == Gravacao::Recusada)
                return false;
            break;
        case MessageBox::No:
            m_unidade.rollback();
            break;
        default:
            return false;
        }
    }
    // Whatever of this window's unit is still counted goes with it; with no
    // unit left on the session, nothing may stay pending.
    m_unidade.release();
    Session *session = DM->Conexao;
    if (session->NivelTransacao() == 0 && session->inTransaction())
        session->rollback();
    return true;
}

void TMasterCad::closeEvent(QCloseEvent *event)
{
    if (m_fechando) {
        event->accept();
        return;
    }
    bool fecha = false;
    executaAcao(this, [this, &fecha] { fecha = podeFechar(); });
    if (!fecha) {
        event->ignore();
        return;
    }
    m_fechando = true;
    executaAcao(this, [this] { FormClose(); });
    event->accept();
    done(QDialog::Rejected);
}

void TMasterCad::reject()
{
    // Every way of closing goes through the close question.
    close();
}

void TMasterCad::FormClose()
{
    NomeTabela.clear();
    TituloTela.clear();
    Fields.clear();
    Where.clear();
    sqlORIG.clear();
}
