#include "UMasterCad.h"
#include "ui_MasterCad.h"

#include "RegrasRegistro.h"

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
#include "widgets/USobre.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kCadastrandoNovo = QStringLiteral("Cadastrando NOVO...");
const QString kEditando = QStringLiteral("EDITANDO...");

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

TMasterCad::TMasterCad(TDM *dm, QWidget *parent)
    : TMaster(parent), m_dm(dm), m_ui(std::make_unique<Ui::MasterCad>()), m_unidade(dm->Conexao)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    layout()->setMenuBar(m_ui->MainMenu);
    PainelDock = m_ui->PainelDock;

    Query = new RecordSet(m_dm->Conexao, this);
    Query->setObjectName(QStringLiteral("Query"));
    // Queued: the action that met the lost link finishes, with its message, first.
    connect(m_dm->Conexao, &Session::changeLost, this, &TMasterCad::descartaAlteracaoPerdida, Qt::QueuedConnection);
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
    criaBarra();
    m_status0 = new QLabel(m_ui->StatusBar);
    m_status0->setFixedWidth(150);
    auto *status1 = new QLabel(QStringLiteral("Vorlane"), m_ui->StatusBar);
    status1->setAlignment(Qt::AlignCenter);
    for (QLabel *panel : {m_status0, status1})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_ui->StatusBar->addWidget(m_status0);
    m_ui->StatusBar->addWidget(status1, 1);

    setTamanhoCliente(491, 282);
    AtualizaAcoes();
}

TMasterCad::~TMasterCad() = default;

QWidget *TMasterCad::corpo() const
{
    return m_ui->Corpo;
}

void TMasterCad::criaAcoes()
{
    actNovo = m_ui->actNovo;
    actEditar = m_ui->actEditar;
    actExcluir = m_ui->actExcluir;
    actSalvar = m_ui->actSalvar;
    actCancelar = m_ui->actCancelar;
    actLocalizar = m_ui->actLocalizar;
    actLocalizarProxima = m_ui->actLocalizarProxima;
    actImprimir = m_ui->actImprimir;
    actAjuda = m_ui->actAjuda;
    actSobre = m_ui->actSobre;
    actFechar = m_ui->actFechar;
    // The shortcut keys work wherever the focus is in the window.
    addActions(m_ui->ActionList->actions());
    actLocalizar->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_F3)});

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

void TMasterCad::criaBarra()
{
    const struct
    {
        QToolButton *botao;
        QAction *acao;
        Icone icon;
    } botoes[] = {
        {m_ui->btnNovo, actNovo, Icone::Novo},
        {m_ui->btnEditar, actEditar, Icone::Editar},
        {m_ui->btnExcluir, actExcluir, Icone::Excluir},
        {m_ui->btnSalvar, actSalvar, Icone::Salvar},
        {m_ui->btnCancelar, actCancelar, Icone::Cancelar},
        {m_ui->btnLocalizar, actLocalizar, Icone::Lupa},
        {m_ui->btnLocalizarProxima, actLocalizarProxima, Icone::Seta},
        {m_ui->btnFechar, actFechar, Icone::Sair},
    };
    for (const auto &[botao, acao, icon] : botoes) {
        acao->setIcon(icone(icon));
        botao->setDefaultAction(acao);
        // The caption under the glyph shows whole: the style cuts what is wider
        // than the button inside its frame.
        const int moldura = botao->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, botao);
        botao->setFont(FonteQueCabe(botao->font(), acao->iconText(), botao->width() - 2 * moldura));
    }
    actAjuda->setIcon(icone(Icone::Ajuda));
    actSobre->setIcon(icone(Icone::Sobre));
}

void TMasterCad::setTamanhoCliente(int width, int height)
{
    setFixedSize(width, height + m_ui->MainMenu->sizeHint().height());
}

void TMasterCad::escondeAcoes(const QList<QAction *> &acoes)
{
    // An action that is not visible is not enabled either, shortcut keys included.
    for (QAction *acao : acoes)
        acao->setVisible(false);
    arrumaSeparadores(
        m_ui->menuAcao->actions(), [](QAction *a) { return a->isSeparator(); },
        [](QAction *a) { return a->isVisible(); }, [](QAction *a, bool visivel) { a->setVisible(visivel); });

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
        } catch (const AppError &) {
            // Refused by the server, or not allowed by this registry's statements.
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
    } catch (const AppError &) {
        // A post refused by the server or before it is sent (a value too long
        // for its field, a change this registry's statements do not allow),
        // or a failed commit: the change is dropped before the box is shown.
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
    Session *session = m_dm->Conexao;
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
