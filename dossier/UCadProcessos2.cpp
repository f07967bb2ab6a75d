#include "UCadProcessos2.h"
#include "CadastroProcessos.h"
#include "OrigemProcesso.h"
#include "ui_CorpoProcessos.h"

#include "ImprimeFolhaDeRosto.h"
#include "RegrasProcesso.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "registry/UcadTiposProcesso.h"
#include "widgets/Algarismos.h"
#include "widgets/DataSource.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <utility>

TFCadProcessos::TFCadProcessos(TDM *dm, const SessionContext &contexto, QWidget *parent)
    : TMasterCad(dm, parent), m_contexto(contexto), m_ui(std::make_unique<Ui::CorpoProcessos>())
{
    setObjectName(QStringLiteral("FCadProcessos"));
    setWindowTitle(QStringLiteral("CADASTRO DE PROCESSOS"));

    m_cadastro = new CadastroProcessos(m_dm->Conexao, Query, this);
    const CadastroProcessos &c = *m_cadastro;
    setFont(FonteDasJanelas(font()));
    setTamanhoCliente(712, 484);
    m_ui->setupUi(corpo());
    ligaCorpo();
    m_ui->DBLookupComboBox2->setList(m_dm->QryUnidades, m_dm->QryUnidadesCODUNIDADE, m_dm->QryUnidadesSIGLA);
    m_ui->DBLookupComboBox1->setList(c.tiposProcesso, c.tipoCodigo, c.tipoDescricao);
    m_ui->DBLookupComboBoxSetorInicial->setList(c.setores, c.setorCodigo, c.setorDescricao);
    m_ui->DBLookupComboBoxSetorInicial->followList();
    DS->bind(m_ui->DBLookupComboBox2, c.DESTINO);
    DS->bind(m_ui->DBLookupComboBox1, c.CODTIPOPROCESSO);
    DS->bind(m_ui->DBDateEditData, c.DATAPROCESSO);
    DS->bind(m_ui->DBMemoAssunto, c.ASSUNTO);

    connect(Query, &RecordSet::stateChanged, this, &TFCadProcessos::habilitaOrigem);
    habilitaOrigem();
    // The boxes no field binds follow the listed dossier.
    const auto segue = [this] { executaAcao(this, [this] { segueProcesso(); }); };
    connect(Query, &RecordSet::currentRowChanged, this, segue);
    connect(Query, &RecordSet::wasReset, this, segue);
    // Direct: set before the change lost with the link is dropped.
    connect(m_dm->Conexao, &Session::changeLost, this, [this] { m_releTipos = true; });

    FormCreate();
}

TFCadProcessos::~TFCadProcessos() = default;

void TFCadProcessos::ligaCorpo()
{
    const Ui::CorpoProcessos &ui = *m_ui;
    // Only digits: a sequence of any other text would not read back from the stored number.
    ui.MaskEditNrProcesso->setValidator(new Algarismos(ui.MaskEditNrProcesso));
    ui.SpeedButtonCadTipoProcesso->setIcon(icone(Icone::Lista));
    connect(ui.SpeedButtonCadTipoProcesso, &QToolButton::clicked, this,
            [this] { executaAcao(this, [this] { SpeedButtonCadTipoProcessoClick(); }); });
    m_origem = new OrigemProcesso(m_dm, *m_cadastro,
                                  {ui.PageControlOrigem,
                                   {ui.EditNomeSetor, ui.EditNomeAluno, ui.EditNomeServidor, ui.EditNomeComunidade},
                                   {ui.SpeedButtonPesqSetor, ui.SpeedButtonPesqAluno, ui.SpeedButtonPesqServidor,
                                    ui.SpeedButtonPesqComunidade},
                                   ui.SpeedButtonCadComExterna},
                                  this);
    // The unit's abbreviation covers the selector's text: only its button shows.
    ui.DBEdit5->raise();

    // The cover sheet's button stands right of the base buttons.
    ui.SpeedButtonEtq->setIcon(icone(Icone::Etiqueta));
    auto *barra = static_cast<QHBoxLayout *>(PainelDock->layout());
    barra->insertWidget(barra->count() - 1, ui.SpeedButtonEtq);
    connect(ui.SpeedButtonEtq, &QToolButton::clicked, this,
            [this] { executaAcao(this, [this] { SpeedButtonEtqClick(); }); });
}

void TFCadProcessos::FormCreate()
{
    RecordSet *unidades = m_dm->QryUnidades;
    m_cadastro->abreListas(unidades, m_contexto.CodUnidade, Query);
    segueUnidade();
    // The sector selector starts empty, as after every listing of the sectors.
    m_ui->DBLookupComboBoxSetorInicial->setKeyValue(QVariant());
    // The sectors follow the shared list wherever it moves while this window is open.
    m_segueUnidades = connect(unidades, &RecordSet::currentRowChanged, this,
                              [this] { executaAcao(this, [this] { segueUnidade(); }); });
    NomeTabela = QStringLiteral("VORN_PROCESSOS");
    TituloTela = QStringLiteral("Processos");
    Fields.clear();
    Where = QStringLiteral("CODUNIDADE=") + QString::number(m_contexto.CodUnidade);
}

void TFCadProcessos::segueUnidade()
{
    const bool temUnidade = m_dm->QryUnidades->isOpen() && m_dm->QryUnidades->recNo() >= 0;
    m_ui->DBEdit5->setText(temUnidade ? m_dm->QryUnidadesSIGLA->asString() : QString());
    m_ui->DBEditCodUnidade->setText(temUnidade ? m_dm->QryUnidadesCOD_UNID_PROTOCOLIZADORA->asString() : QString());
    // A sector of another unit cannot stay chosen: the selector starts empty.
    if (m_cadastro->listaSetoresDaUnidade(temUnidade ? m_dm->QryUnidadesCODUNIDADE->value() : QVariant()))
        m_ui->DBLookupComboBoxSetorInicial->setKeyValue(QVariant());
}

void TFCadProcessos::FormClose()
{
    TMasterCad::FormClose();
    disconnect(m_segueUnidades);
    m_cadastro->fechaListas();
    m_dm->QryUnidades->close();
}

bool TFCadProcessos::editandoProcesso() const
{
    return Query->state() == RecordSet::State::Insert || Query->state() == RecordSet::State::Edit;
}

void TFCadProcessos::habilitaOrigem()
{
    const bool alterando = editandoProcesso();
    m_origem->habilita(alterando);
    m_ui->SpeedButtonCadTipoProcesso->setEnabled(alterando);
}

void TFCadProcessos::actNovoExecute()
{
    if (Query->state() != RecordSet::State::Browse)
        return;
    if (m_releTipos)
        releTipos();
    TMasterCad::actNovoExecute();
    m_dm->Data->close();
    m_dm->Data->open();
    m_cadastro->iniciaNovo(m_dm->DataSYSDATE->value());
    // The number box keeps its text, selected: what is typed replaces it.
    m_ui->MaskEditNrProcesso->setFocus();
    m_ui->MaskEditNrProcesso->selectAll();
    m_origem->esvaziaNomes();
    m_ui->GroupBoxTramitacao->show();
    m_ui->DBLookupComboBoxSetorInicial->setEnabled(true);
}

void TFCadProcessos::actEditarExecute()
{
    // Only a dossier that was found can be edited: on an empty list the base
    // would start a record that could never be saved.
    if (Query->state() != RecordSet::State::Browse || Query->isEmpty())
        return;
    if (m_releTipos)
        releTipos();
    TMasterCad::actEditarExecute();
    m_ui->MaskEditNrProcesso->setFocus();
    m_ui->MaskEditNrProcesso->selectAll();
    m_ui->GroupBoxTramitacao->hide();
}

void TFCadProcessos::QueryAfterEdit()
{
    TMasterCad::QueryAfterEdit();
    // What the save will take from the boxes is the listed dossier's.
    mostraProcessoAtual();
}

void TFCadProcessos::actCancelarExecute()
{
    TMasterCad::actCancelarExecute();
    m_ui->GroupBoxTramitacao->hide();
    releTipos();
}

void TFCadProcessos::releTipos()
{
    const bool lidoSemLigacao = std::exchange(m_releTipos, false);
    m_cadastro->releTipos();
    // What the lost link kept from being read is read now.
    if (lidoSemLigacao)
        segueProcesso();
}

bool TFCadProcessos::mostraNumeroEOrigem()
{
    if (!Query->isOpen() || Query->isEmpty() || Query->recNo() < 0)
        return false;
    m_origem->esvaziaNomes();
    m_ui->MaskEditNrProcesso->setText(m_cadastro->sequenciaGravada());
    m_origem->mostra();
    m_folha = FolhaDoProcesso(*m_cadastro);
    return true;
}

void TFCadProcessos::segueProcesso()
{
    if (m_pesquisando || unidadeAberta() || Query->state() != RecordSet::State::Browse)
        return;
    mostraProcessoAtual();
}

void TFCadProcessos::mostraProcessoAtual()
{
    // With the link lost, nothing is read.
    if (!mostraNumeroEOrigem() || m_releTipos)
        return;
    m_ui->SpeedButtonEtq->setEnabled(true);
    // The sector list on the dossier's first move, unchangeable: an edit's
    // save passes it on as the first move's sector.
    m_cadastro->lePrimeiraTramitacao();
    m_ui->DBLookupComboBoxSetorInicial->setEnabled(false);
}

bool TFCadProcessos::podeGravar()
{
    const QString motivo = MotivoRecusa(m_cadastro->temOrigem(), Query->state() == RecordSet::State::Insert,
                                        m_ui->DBLookupComboBoxSetorInicial->currentIndex() >= 0);
    if (motivo.isEmpty())
        return true;
    MessageBox::Simples(this, motivo);
    return false;
}

void TFCadProcessos::preparaRegistro()
{
    m_numeroGravado = m_cadastro->preparaGravacao(m_origem->nomeInteressado(), m_contexto.CodUnidade,
                                                  m_dm->QryUnidadesCOD_UNID_PROTOCOLIZADORA->asString(),
                                                  m_ui->MaskEditNrProcesso->text());
}

void TFCadProcessos::dentroDaTransacao()
{
    m_cadastro->gravaNaTransacao(m_contexto.CodUnidade, m_contexto.CodUsuario);
}

void TFCadProcessos::listaAposSalvar()
{
    // A new dossier saved is the one the list shows, and shows again after a
    // later save or cancel.
    const QString gravado = m_cadastro->listaDoGravado();
    if (!gravado.isEmpty())
        sqlORIG = gravado;
}

void TFCadProcessos::aposGravacao(Gravacao gravacao)
{
    const bool inseriu = m_cadastro->terminaGravacao();
    if (gravacao == Gravacao::LigacaoPerdida) {
        // Dropped with the link and nothing read again: the listed dossier's
        // boxes come back from what is at hand, the lists are read by the next change.
        m_releTipos = true;
        mostraNumeroEOrigem();
    } else if (gravacao == Gravacao::Falhou) {
        // Refused and cancelled: a type registered inside it rolled back with it.
        releTipos();
    } else if (gravacao == Gravacao::Gravada && inseriu) {
        MessageBox::Simples(this, QStringLiteral("O processo: [ ") + m_numeroGravado
                                      + QStringLiteral(" ] foi incluído com sucesso"));
    }
}

void TFCadProcessos::SpeedButtonCadTipoProcessoClick()
{
    // The new type is written into the dossier: only while one is being changed.
    if (!editandoProcesso())
        return;
    m_cadastro->adotaTipo((new TFcadTiposProcesso(m_dm, this))->Registra());
}

void TFCadProcessos::actLocalizarExecute()
{
    // The dossier being typed is saved or dropped first, as the user answers;
    // without an answer nothing changes.
    if (!resolveAlteracaoPendente())
        return;
    {
        // The search moves the list at will: the boxes follow once it has closed.
        const QScopedValueRollback<bool> pesquisando(m_pesquisando, true);
        TMasterCad::actLocalizarExecute();
    }
    // Closed without a dossier to show: nothing of the last one stays in view.
    if (!Query->isOpen() || Query->isEmpty() || Query->recNo() < 0) {
        m_origem->esvaziaNomes();
        m_ui->MaskEditNrProcesso->clear();
        return;
    }
    mostraProcessoAtual();
    m_ui->GroupBoxTramitacao->show();
}

void TFCadProcessos::SpeedButtonEtqClick()
{
    m_folha.setor = SetorDaFolha(*m_cadastro);
    VisualizaFolhaDeRosto(m_folha, this);
}
