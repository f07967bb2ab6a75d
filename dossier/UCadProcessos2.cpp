#include "UCadProcessos2.h"
#include "CadastroProcessos.h"
#include "ui_CorpoProcessos.h"

#include "ImprimeFolhaDeRosto.h"
#include "NumeroProcesso.h"
#include "RegrasProcesso.h"

#include "data/Dialect.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "registry/UcadComunidade.h"
#include "registry/UcadTiposProcesso.h"
#include "search/u_PesquisaTabelas.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DataSource.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"
#include "widgets/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <utility>

TFCadProcessos::TFCadProcessos(QWidget *parent) : TMasterCad(parent), m_ui(std::make_unique<Ui::CorpoProcessos>())
{
    setObjectName(QStringLiteral("FCadProcessos"));
    setWindowTitle(QStringLiteral("CADASTRO DE PROCESSOS"));

    m_cadastro = new CadastroProcessos(DM->Conexao, Query, this);
    const CadastroProcessos &c = *m_cadastro;
    setFont(FonteDasJanelas(font()));
    setTamanhoCliente(712, 484);
    m_ui->setupUi(corpo());
    ligaCorpo();
    m_ui->DBLookupComboBox2->setList(DM->QryUnidades, DM->QryUnidadesCODUNIDADE, DM->QryUnidadesSIGLA);
    m_ui->DBLookupComboBox1->setList(c.tiposProcesso, c.tipoCodigo, c.tipoDescricao);
    m_ui->DBLookupComboBoxSetorInicial->setList(c.setores, c.setorCodigo, c.setorDescricao);
    DBLookupComboBoxSetorInicial->followList();
    DS->bind(DBLookupComboBox2, c.DESTINO);
    DS->bind(DBLookupComboBox1, c.CODTIPOPROCESSO);
    DS->bind(DBDateEditData, c.DATAPROCESSO);
    DS->bind(DBMemoAssunto, c.ASSUNTO);

    connect(Query, &RecordSet::stateChanged, this, &TFCadProcessos::habilitaOrigem);
    habilitaOrigem();

    FormCreate();
}

TFCadProcessos::~TFCadProcessos() = default;

void TFCadProcessos::ligaCorpo()
{
    const Ui::CorpoProcessos &ui = *m_ui;
    GroupBox3 = ui.GroupBox3;
    GroupBox1 = ui.GroupBox1;
    GroupBox2 = ui.GroupBox2;
    GroupBoxTramitacao = ui.GroupBoxTramitacao;
    DBLookupComboBox2 = ui.DBLookupComboBox2;
    DBEdit5 = ui.DBEdit5;
    DBEditCodUnidade = ui.DBEditCodUnidade;
    MaskEditNrProcesso = ui.MaskEditNrProcesso;
    DBDateEditData = ui.DBDateEditData;
    DBMemoAssunto = ui.DBMemoAssunto;
    DBLookupComboBox1 = ui.DBLookupComboBox1;
    SpeedButtonCadTipoProcesso = ui.SpeedButtonCadTipoProcesso;
    PageControlOrigem = ui.PageControlOrigem;
    TabSheetSetor = ui.TabSheetSetor;
    TabSheetAluno = ui.TabSheetAluno;
    TabSheetServidor = ui.TabSheetServidor;
    TabSheetComunidade = ui.TabSheetComunidade;
    EditNomeSetor = ui.EditNomeSetor;
    EditNomeAluno = ui.EditNomeAluno;
    EditNomeServidor = ui.EditNomeServidor;
    EditNomeComunidade = ui.EditNomeComunidade;
    SpeedButtonPesqSetor = ui.SpeedButtonPesqSetor;
    SpeedButtonPesqAluno = ui.SpeedButtonPesqAluno;
    SpeedButtonPesqServidor = ui.SpeedButtonPesqServidor;
    SpeedButtonPesqComunidade = ui.SpeedButtonPesqComunidade;
    SpeedButtonCadComExterna = ui.SpeedButtonCadComExterna;
    DBLookupComboBoxSetorInicial = ui.DBLookupComboBoxSetorInicial;

    // Only digits: a sequence of any other text would not read back from the stored number.
    MaskEditNrProcesso->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), MaskEditNrProcesso));
    SpeedButtonCadTipoProcesso->setIcon(icone(Icone::Lista));
    SpeedButtonCadComExterna->setIcon(icone(Icone::Pessoas));
    connect(SpeedButtonCadTipoProcesso, &QToolButton::clicked, this,
            [this] { executaAcao(this, [this] { SpeedButtonCadTipoProcessoClick(); }); });
    connect(SpeedButtonCadComExterna, &QToolButton::clicked, this,
            [this] { executaAcao(this, [this] { SpeedButtonCadComExternaClick(); }); });
    const QToolButton *pesquisas[] = {SpeedButtonPesqSetor, SpeedButtonPesqAluno, SpeedButtonPesqServidor,
                                      SpeedButtonPesqComunidade};
    for (int kind = 0; kind < 4; ++kind) {
        const_cast<QToolButton *>(pesquisas[kind])->setIcon(icone(Icone::Lupa));
        connect(pesquisas[kind], &QToolButton::clicked, this,
                [this, kind] { executaAcao(this, [this, kind] { SpeedButtonPesqSetorClick(kind); }); });
    }
    connect(PageControlOrigem, &QTabWidget::currentChanged, this,
            [this] { executaAcao(this, [this] { PageControlOrigemChange(); }); });
    // The unit's abbreviation covers the selector's text: only its button shows.
    DBEdit5->raise();

    // The cover sheet's button stands right of the base buttons.
    SpeedButtonEtq = new QToolButton(PainelDock);
    SpeedButtonEtq->setObjectName(QStringLiteral("SpeedButtonEtq"));
    SpeedButtonEtq->setText(QStringLiteral("Imp.Etiqueta"));
    SpeedButtonEtq->setIcon(icone(Icone::Etiqueta));
    SpeedButtonEtq->setIconSize(QSize(24, 24));
    SpeedButtonEtq->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButtonEtq->setAutoRaise(true);
    SpeedButtonEtq->setFixedSize(66, 56);
    QFont legenda = SpeedButtonEtq->font();
    legenda.setPointSize(7);
    SpeedButtonEtq->setFont(legenda);
    SpeedButtonEtq->setCursor(Qt::PointingHandCursor);
    SpeedButtonEtq->setFocusPolicy(Qt::NoFocus);
    SpeedButtonEtq->setEnabled(false);
    auto *barra = static_cast<QHBoxLayout *>(PainelDock->layout());
    barra->insertWidget(barra->count() - 1, SpeedButtonEtq);
    connect(SpeedButtonEtq, &QToolButton::clicked, this,
            [this] { executaAcao(this, [this] { SpeedButtonEtqClick(); }); });
}

void TFCadProcessos::FormCreate()
{
    m_cadastro->tiposProcesso->open();
    RecordSet *unidades = DM->QryUnidades;
    unidades->close();
    unidades->setSql(QStringLiteral("select CODUNIDADE,NOME, SIGLA, COD_UNID_PROTOCOLIZADORA\n"
                                    "from VORN_UNIDADES\n"
                                    "Where CODUNIDADE = ")
                     + QString::number(CodUnidade));
    unidades->open();
    unidades->fetchAll();
    segueUnidade();
    // The sectors follow the shared list wherever it moves while this window is open.
    m_segueUnidades = connect(unidades, &RecordSet::currentRowChanged, this,
                              [this] { executaAcao(this, [this] { segueUnidade(); }); });
    NomeTabela = QStringLiteral("VORN_PROCESSOS");
    TituloTela = QStringLiteral("Processos");
    Fields.clear();
    Where = QStringLiteral("CODUNIDADE=") + QString::number(CodUnidade);
}

void TFCadProcessos::segueUnidade()
{
    const bool temUnidade = DM->QryUnidades->isOpen() && DM->QryUnidades->recNo() >= 0;
    DBEdit5->setText(temUnidade ? DM->QryUnidadesSIGLA->asString() : QString());
    DBEditCodUnidade->setText(temUnidade ? DM->QryUnidadesCOD_UNID_PROTOCOLIZADORA->asString() : QString());
    // A sector of another unit cannot stay chosen: the selector starts empty.
    if (m_cadastro->listaSetoresDaUnidade(temUnidade ? DM->QryUnidadesCODUNIDADE->value() : QVariant()))
        DBLookupComboBoxSetorInicial->setKeyValue(QVariant());
}

void TFCadProcessos::FormClose()
{
    TMasterCad::FormClose();
    disconnect(m_segueUnidades);
    m_cadastro->fechaListas();
    DM->QryUnidades->close();
}

bool TFCadProcessos::editandoProcesso() const
{
    return Query->state() == RecordSet::State::Insert || Query->state() == RecordSet::State::Edit;
}

QLineEdit *TFCadProcessos::nomeDaPagina(int page) const
{
    const QList<QLineEdit *> nomes{EditNomeSetor, EditNomeAluno, EditNomeServidor, EditNomeComunidade};
    return page >= 0 && page < nomes.size() ? nomes.at(page) : nullptr;
}

void TFCadProcessos::esvaziaNomes()
{
    for (QLineEdit *nome : {EditNomeSetor, EditNomeAluno, EditNomeServidor, EditNomeComunidade})
        nome->clear();
}

void TFCadProcessos::habilitaOrigem()
{
    const bool alterando = editandoProcesso();
    for (QToolButton *b : {SpeedButtonPesqSetor, SpeedButtonPesqAluno, SpeedButtonPesqServidor,
                           SpeedButtonPesqComunidade, SpeedButtonCadComExterna, SpeedButtonCadTipoProcesso})
        b->setEnabled(alterando);
}

void TFCadProcessos::actNovoExecute()
{
    if (Query->state() != RecordSet::State::Browse)
        return;
    if (m_releTipos)
        releTipos();
    TMasterCad::actNovoExecute();
    DM->Data->close();
    DM->Data->open();
    m_cadastro->CODPROCESSO->setValue(0.0);
    m_cadastro->DESTINO->setValue(0.0);
    m_cadastro->DATAPROCESSO->setValue(DM->DataSYSDATE->value());
    m_cadastro->SITUACAO->setValue(QStringLiteral("A"));
    // The number box keeps its text, selected: what is typed replaces it.
    MaskEditNrProcesso->setFocus();
    MaskEditNrProcesso->selectAll();
    esvaziaNomes();
    GroupBoxTramitacao->show();
    DBLookupComboBoxSetorInicial->setEnabled(true);
}

void TFCadProcessos::actEditarExecute()
{
    // Only a dossier that was found can be edited: on an empty list the base
    // would start a record that could never be saved.
    if (Query->state() != RecordSet::State::Browse || Query->isEmpty())
        return;
    if (m_releTipos)
        releTipos();
    // What the save will take from the boxes is the listed dossier's.
    mostraProcessoAtual();
    TMasterCad::actEditarExecute();
    MaskEditNrProcesso->setFocus();
    MaskEditNrProcesso->selectAll();
    GroupBoxTramitacao->hide();
}

void TFCadProcessos::actCancelarExecute()
{
    TMasterCad::actCancelarExecute();
    GroupBoxTramitacao->hide();
    releTipos();
    mostraProcessoAtual();
}

void TFCadProcessos::releTipos()
{
    m_releTipos = false;
    m_cadastro->tiposProcesso->close();
    m_cadastro->tiposProcesso->open();
}

void TFCadProcessos::mostraNumeroEOrigem()
{
    if (!Query->isOpen() || Query->isEmpty() || Query->recNo() < 0)
        return;
    esvaziaNomes();
    MaskEditNrProcesso->setText(QString::number(qint64(m_cadastro->NRPROCESSO->asFloat())).mid(5, 6));
    origem();
}

void TFCadProcessos::mostraProcessoAtual()
{
    if (!Query->isOpen() || Query->isEmpty() || Query->recNo() < 0)
        return;
    mostraNumeroEOrigem();
    SpeedButtonEtq->setEnabled(true);
    // The sector list on the dossier's first move, unchangeable: an edit's
    // save passes it on as the first move's sector.
    m_cadastro->lePrimeiraTramitacao();
    DBLookupComboBoxSetorInicial->setEnabled(false);
}

void TFCadProcessos::actLocalizarProximaExecute()
{
    TMasterCad::actLocalizarProximaExecute();
    mostraProcessoAtual();
}

bool TFCadProcessos::podeGravar()
{
    const QString motivo = MotivoRecusa(m_cadastro->temOrigem(), Query->state() == RecordSet::State::Insert,
                                        DBLookupComboBoxSetorInicial->currentIndex() >= 0);
    if (motivo.isEmpty())
        return true;
    MessageBox::Simples(this, motivo);
    return false;
}

void TFCadProcessos::preparaRegistro()
{
    // The date as typed decides the year.
    m_cadastro->ANO->setValue(AnoDoProcesso(m_cadastro->DATAPROCESSO->asDateTime()));
    if (QLineEdit *nome = nomeDaPagina(PageControlOrigem->currentIndex()))
        m_cadastro->NOMEINTERESSADO->setValue(NomeInteressadoGravado(nome->text()));
    m_cadastro->CODUNIDADE->setValue(CodUnidade);
    m_numeroGravado = TextoNrProcesso(DM->QryUnidadesCOD_UNID_PROTOCOLIZADORA->asString(), MaskEditNrProcesso->text());
    m_cadastro->NRPROCESSO->setValue(m_numeroGravado.toDouble());
    m_inserindo = Query->state() == RecordSet::State::Insert;
    m_codigoGravado.clear();
}

void TFCadProcessos::dentroDaTransacao()
{
    if (m_inserindo)
        m_codigoGravado = m_cadastro->leCodigoGravado(CodUnidade);
    m_cadastro->registraPrimeiraTramitacao(CodUsuario);
}

void TFCadProcessos::listaAposSalvar()
{
    // A new dossier saved is the one the list shows, and shows again after a
    // later save or cancel.
    if (!m_inserindo || m_codigoGravado.isNull())
        return;
    Query->setParam(QStringLiteral("pCODPROCESSO"), m_codigoGravado);
    sqlORIG = kSqlProcessoGravado;
}

void TFCadProcessos::aposGravacao(Gravacao gravacao)
{
    const bool inseriu = std::exchange(m_inserindo, false);
    switch (gravacao) {
    case Gravacao::LigacaoPerdida:
        // Dropped with the link: the listed dossier's boxes come back from
        // what is at hand, the lists are read by the next change.
        m_releTipos = true;
        mostraNumeroEOrigem();
        break;
    case Gravacao::Falhou:
        // Refused and cancelled: a type registered inside it rolled back with it.
        releTipos();
        mostraProcessoAtual();
        break;
    case Gravacao::Gravada:
        // The list was read again: a new dossier saved is the one it shows;
        // otherwise a dossier it shows (a look-up's statement is kept) is shown whole.
        mostraProcessoAtual();
        if (inseriu)
            MessageBox::Simples(this, QStringLiteral("O processo: [ ") + m_numeroGravado
                                          + QStringLiteral(" ] foi incluído com sucesso"));
        break;
    default:
        break;
    }
}

qint64 TFCadProcessos::codigoRegistrado(TFcadSimples *registro)
{
    qint64 codigo = 0;
    // The registry goes when it closes, and the connection with it.
    connect(registro, &TFcadSimples::codigoIncluido, this, [&codigo](qint64 incluido) { codigo = incluido; });
    registro->Executa();
    return codigo;
}

void TFCadProcessos::SpeedButtonCadTipoProcessoClick()
{
    // The new type is written into the dossier: only while one is being changed.
    if (!editandoProcesso())
        return;
    const qint64 novo = codigoRegistrado(new TFcadTiposProcesso(this));
    m_cadastro->tiposProcesso->close();
    m_cadastro->tiposProcesso->open();
    // A type added and then deleted in the registry is not taken.
    if (novo != 0 && m_cadastro->tiposProcesso->locate(QStringLiteral("CODTIPOPROCESSO"), novo))
        m_cadastro->CODTIPOPROCESSO->setValue(novo);
}

void TFCadProcessos::SpeedButtonPesqSetorClick(int kind)
{
    // The choice is written into the dossier: only while one is being changed.
    if (!editandoProcesso())
        return;
    const CadastroProcessos::Origem &o = CadastroProcessos::origem(kind);
    qint64 codigo = 0;
    QString nome;
    const QString campoNome = QLatin1String(o.nome);
    if (!PesquisaTabela(codigo, nome, m_cadastro->listaDaOrigem(kind), QLatin1String(o.tabela),
                        QString::fromUtf8(o.titulo), QLatin1String(o.chave), campoNome, campoNome))
        return;
    m_cadastro->defineOrigem(kind, codigo);
    nomeDaPagina(kind)->setText(nome);
}

void TFCadProcessos::SpeedButtonCadComExternaClick()
{
    if (!editandoProcesso())
        return;
    const qint64 novo = codigoRegistrado(new TFcadComunidade(this));
    if (novo == 0)
        return;
    // A member added and then deleted in the registry is not taken.
    const QString nome = m_cadastro->nomeDaComunidade(novo);
    if (nome.isNull())
        return;
    EditNomeComunidade->setText(nome);
    m_cadastro->defineOrigem(3, novo);
}

void TFCadProcessos::PageControlOrigemChange()
{
    if (m_mostrandoOrigem || !editandoProcesso())
        return;
    m_cadastro->limpaOrigem();
    esvaziaNomes();
}

void TFCadProcessos::origem()
{
    const int kind = m_cadastro->ORIGEM->isNull() ? -1 : int(m_cadastro->ORIGEM->asInteger());
    m_mostrandoOrigem = true;
    if (kind >= 0 && kind < PageControlOrigem->count())
        PageControlOrigem->setCurrentIndex(kind);
    m_mostrandoOrigem = false;
    if (QLineEdit *nome = nomeDaPagina(kind))
        nome->setText(m_cadastro->NOMEINTERESSADO->asString());
    const PartesNumero partes = PartesDoNumeroArmazenado(m_cadastro->NRPROCESSO->asFloat());
    m_folha.numero = FormataNumeroProcesso(partes.codUnidade, partes.sequencia, m_cadastro->ANO->asString());
    m_folha.interessado = m_cadastro->NOMEINTERESSADO->asString();
    m_folha.assunto = m_cadastro->ASSUNTO->asString();
    m_folha.data = QLocale().toString(m_cadastro->DATAPROCESSO->asDateTime().date(), QLocale::ShortFormat);
}

void TFCadProcessos::actLocalizarExecute()
{
    // The dossier being typed is saved or dropped first, as the user answers;
    // without an answer nothing changes.
    if (!resolveAlteracaoPendente())
        return;
    TMasterCad::actLocalizarExecute();
    // Closed without a dossier to show: nothing of the last one stays in view.
    if (!Query->isOpen() || Query->isEmpty() || Query->recNo() < 0) {
        esvaziaNomes();
        MaskEditNrProcesso->clear();
        return;
    }
    mostraProcessoAtual();
    GroupBoxTramitacao->show();
}

void TFCadProcessos::SpeedButtonEtqClick()
{
    if (!m_cadastro->primeiraTramitacao->isOpen() || m_cadastro->primeiraTramitacao->isEmpty())
        throw ConversionError(QString(), QStringLiteral("Processo sem tramitação: não há setor de destino (NOMESETOR) "
                                                        "para a folha de rosto"));
    m_folha.setor = m_cadastro->primeiraTramitacao->fieldByName(QStringLiteral("NOMESETOR"))->asString();
    VisualizaFolhaDeRosto(m_folha, this);
}
