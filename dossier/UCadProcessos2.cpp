#include "UCadProcessos2.h"
#include "ui_CorpoProcessos.h"

#include "ImprimeFolhaDeRosto.h"
#include "NumeroProcesso.h"
#include "RegrasProcesso.h"

#include "app/SessionContext.h"
#include "data/Dialect.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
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

TFCadProcessos *FCadProcessos = nullptr;

const QString TFCadProcessos::OraSPTramitacaoInicial = QStringLiteral(
    "begin VORN_PROC_TRAMITACAO_INICIAL(:P_CODUSUARIO, :P_CODSETOR); end;");

namespace {

// What each origin page picks: ORIGEM is the page's index.
struct Origem
{
    const char *tabela;
    const char *titulo;
    const char *chave;
    const char *nome;
};
const Origem kOrigens[] = {
    {"VORN_VW_SETORES", "Tabela de Setores", "CODSETOR", "DESCRICAO"},
    {"VORN_VW_ALUNOS", "Tabela de Alunos", "CODUSUARIO", "NOME"},
    {"VORN_VW_SERVIDORES", "Tabela de Servidores", "CODUSUARIO", "NOME"},
    {"VORN_COMEXTERNA", "Tabela de Comunidade", "CODCOMEXTERNA", "NOME"},
};

RecordSet *lista(const char *name, const QString &sql, QObject *parent)
{
    auto *query = new RecordSet(DM->Conexao, parent);
    query->setObjectName(QLatin1String(name));
    query->setSql(sql);
    query->setReadOnly(true);
    return query;
}

Field *campo(RecordSet *query, const char *column, FieldType type, int size = 0)
{
    const QString name = QLatin1String(column);
    return query->addField(query->objectName() + name, name, type, size);
}

}  // namespace

TFCadProcessos::TFCadProcessos(QWidget *parent) : TMasterCad(parent), m_ui(std::make_unique<Ui::CorpoProcessos>())
{
    setObjectName(QStringLiteral("FCadProcessos"));
    setWindowTitle(QStringLiteral("CADASTRO DE PROCESSOS"));

    Query->setSql(QStringLiteral("select * from VORN_PROCESSOS WHERE 0=1"));
    Query->setInsertSql(QStringLiteral(
        "INSERT INTO VORN_PROCESSOS\n"
        "  (CODSETOR, CODUSUARIO, CODCOMEXTERNA, ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, ASSUNTO, "
        "SITUACAO, CODTIPOPROCESSO, NOMEINTERESSADO, CODUNIDADE)\n"
        "VALUES\n"
        "  (:CODSETOR, :CODUSUARIO, :CODCOMEXTERNA, :ORIGEM, :DESTINO, :NRPROCESSO, :ANO, :DATAPROCESSO, "
        ":ASSUNTO, :SITUACAO, :CODTIPOPROCESSO, :NOMEINTERESSADO, :CODUNIDADE)"));
    Query->setModifySql(QStringLiteral("UPDATE VORN_PROCESSOS\n"
                                       "SET\n"
                                       "  CODSETOR = :CODSETOR,\n"
                                       "  CODUSUARIO = :CODUSUARIO,\n"
                                       "  CODCOMEXTERNA = :CODCOMEXTERNA,\n"
                                       "  ORIGEM = :ORIGEM,\n"
                                       "  DESTINO = :DESTINO,\n"
                                       "  NRPROCESSO = :NRPROCESSO,\n"
                                       "  ANO = :ANO,\n"
                                       "  DATAPROCESSO = :DATAPROCESSO,\n"
                                       "  ASSUNTO = :ASSUNTO,\n"
                                       "  SITUACAO = :SITUACAO,\n"
                                       "  CODTIPOPROCESSO = :CODTIPOPROCESSO,\n"
                                       "  NOMEINTERESSADO = :NOMEINTERESSADO,\n"
                                       "  CODUNIDADE = :CODUNIDADE\n"
                                       "WHERE\n"
                                       "  CODPROCESSO = :OLD_CODPROCESSO"));
    Query->setDeleteSql(QStringLiteral("DELETE FROM VORN_PROCESSOS\n"
                                       "WHERE\n"
                                       "  CODPROCESSO = :CODPROCESSO"));
    auto add = [this](const char *column, FieldType type, int size, bool required, int tag) {
        Field *f = campo(Query, column, type, size);
        f->required = required;
        f->Tag = tag;
        return f;
    };
    QueryCODPROCESSO = add("CODPROCESSO", FieldType::Float, 0, true, 0);
    QueryCODSETOR = add("CODSETOR", FieldType::Float, 0, false, 0);
    QueryCODUSUARIO = add("CODUSUARIO", FieldType::Float, 0, false, 0);
    QueryCODCOMEXTERNA = add("CODCOMEXTERNA", FieldType::Float, 0, false, 0);
    QueryORIGEM = add("ORIGEM", FieldType::Float, 0, true, 0);
    QueryDESTINO = add("DESTINO", FieldType::Float, 0, true, 0);
    QueryNRPROCESSO = add("NRPROCESSO", FieldType::Float, 0, true, 3);
    QueryANO = add("ANO", FieldType::Float, 0, true, 3);
    QueryDATAPROCESSO = add("DATAPROCESSO", FieldType::DateTime, 0, true, 0);
    QueryASSUNTO = add("ASSUNTO", FieldType::String, 1000, true, 0);
    QuerySITUACAO = add("SITUACAO", FieldType::String, 1, true, 0);
    QueryCODTIPOPROCESSO = add("CODTIPOPROCESSO", FieldType::Float, 0, false, 0);
    QueryNOMEINTERESSADO = add("NOMEINTERESSADO", FieldType::String, 60, false, 3);
    QueryCODUNIDADE = add("CODUNIDADE", FieldType::Float, 0, false, 0);

    qryTiposProcesso = lista("qryTiposProcesso", QStringLiteral("select * from vorn_tipoprocessos order by descricao"),
                             this);
    Field *tipoDescricao = campo(qryTiposProcesso, "DESCRICAO", FieldType::String, 30);
    Field *tipoCodigo = campo(qryTiposProcesso, "CODTIPOPROCESSO", FieldType::Float);
    qrySetores = lista("qrySetores",
                       QStringLiteral("select codsetor, descricao2 descricao from vorn_vw_setores where situacao = "
                                      "'ATIVO' and CODUNIDADE=:CODUNIDADE order by descricao"),
                       this);
    Field *setorDescricao = campo(qrySetores, "DESCRICAO", FieldType::String, 70);
    Field *setorCodigo = campo(qrySetores, "CODSETOR", FieldType::Float);
    qryAlunos = lista("qryAlunos", QString(), this);
    campo(qryAlunos, "CODUSUARIO", FieldType::Float);
    campo(qryAlunos, "NUMMATRIC", FieldType::Integer);
    campo(qryAlunos, "NOME", FieldType::String, 40);
    qryServidores = lista("qryServidores", QString(), this);
    campo(qryServidores, "NOME", FieldType::String, 40);
    campo(qryServidores, "NUMMATRIC", FieldType::Integer);
    campo(qryServidores, "CODUSUARIO", FieldType::Float);
    qryComunidade = lista("qryComunidade",
                          QStringLiteral("select * from vorn_comexterna where CODCOMEXTERNA=:pCODCOMEXTERNA"), this);
    campo(qryComunidade, "NOME", FieldType::String, 60);
    campo(qryComunidade, "CODCOMEXTERNA", FieldType::Float);
    QryPrimeiraTramitacao = lista("QryPrimeiraTramitacao", kSqlPrimeiraTramitacao, this);
    qryProcessoGravado = lista("qryProcessoGravado", DM->Conexao->dialect().processoGravadoSql(), this);
    campo(qryProcessoGravado, "CODIGO", FieldType::Float);

    setFont(FonteDasJanelas(font()));
    setTamanhoCliente(712, 484);
    m_ui->setupUi(corpo());
    ligaCorpo();
    m_ui->DBLookupComboBox2->setList(DM->QryUnidades, DM->QryUnidadesCODUNIDADE, DM->QryUnidadesSIGLA);
    m_ui->DBLookupComboBox1->setList(qryTiposProcesso, tipoCodigo, tipoDescricao);
    m_ui->DBLookupComboBoxSetorInicial->setList(qrySetores, setorCodigo, setorDescricao);
    DBLookupComboBoxSetorInicial->followList();
    DS->bind(DBLookupComboBox2, QueryDESTINO);
    DS->bind(DBLookupComboBox1, QueryCODTIPOPROCESSO);
    DS->bind(DBDateEditData, QueryDATAPROCESSO);
    DS->bind(DBMemoAssunto, QueryASSUNTO);

    connect(Query, &RecordSet::stateChanged, this, &TFCadProcessos::habilitaOrigem);
    habilitaOrigem();

    FormCreate();
    FCadProcessos = this;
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
    qryTiposProcesso->open();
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
    const QVariant unidade = temUnidade ? DM->QryUnidadesCODUNIDADE->value() : QVariant();
    const QString parametro = QStringLiteral("CODUNIDADE");
    if (qrySetores->isOpen() && qrySetores->param(parametro) == unidade)
        return;
    qrySetores->close();
    qrySetores->setParam(parametro, unidade);
    qrySetores->open();
    // A sector of another unit cannot stay chosen: the selector starts empty.
    DBLookupComboBoxSetorInicial->setKeyValue(QVariant());
}

void TFCadProcessos::FormClose()
{
    TMasterCad::FormClose();
    disconnect(m_segueUnidades);
    for (RecordSet *query : {qryTiposProcesso, qrySetores, qryComunidade, QryPrimeiraTramitacao})
        query->close();
    DM->QryUnidades->close();
    if (FCadProcessos == this)
        FCadProcessos = nullptr;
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
    QueryCODPROCESSO->setValue(0.0);
    QueryDESTINO->setValue(0.0);
    QueryDATAPROCESSO->setValue(DM->DataSYSDATE->value());
    QuerySITUACAO->setValue(QStringLiteral("A"));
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
    qryTiposProcesso->close();
    qryTiposProcesso->open();
}

void TFCadProcessos::mostraNumeroEOrigem()
{
    if (!Query->isOpen() || Query->isEmpty() || Query->recNo() < 0)
        return;
    esvaziaNomes();
    MaskEditNrProcesso->setText(QString::number(qint64(QueryNRPROCESSO->asFloat())).mid(5, 6));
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
    QryPrimeiraTramitacao->close();
    QryPrimeiraTramitacao->setParam(QStringLiteral("CODPROCESSO"), QueryCODPROCESSO->value());
    QryPrimeiraTramitacao->open();
    if (!QryPrimeiraTramitacao->isEmpty())
        qrySetores->locate(QStringLiteral("CODSETOR"),
                           QryPrimeiraTramitacao->fieldByName(QStringLiteral("CODSETOR_DES"))->asInteger());
    DBLookupComboBoxSetorInicial->setEnabled(false);
}

void TFCadProcessos::actLocalizarProximaExecute()
{
    TMasterCad::actLocalizarProximaExecute();
    mostraProcessoAtual();
}

bool TFCadProcessos::podeGravar()
{
    const QString motivo = MotivoRecusa(!QueryCODSETOR->isNull() || !QueryCODUSUARIO->isNull()
                                            || !QueryCODCOMEXTERNA->isNull(),
                                        Query->state() == RecordSet::State::Insert,
                                        DBLookupComboBoxSetorInicial->currentIndex() >= 0);
    if (motivo.isEmpty())
        return true;
    MessageBox::Simples(this, motivo);
    return false;
}

void TFCadProcessos::preparaRegistro()
{
    // The date as typed decides the year.
    QueryANO->setValue(AnoDoProcesso(QueryDATAPROCESSO->asDateTime()));
    if (QLineEdit *nome = nomeDaPagina(PageControlOrigem->currentIndex()))
        QueryNOMEINTERESSADO->setValue(NomeInteressadoGravado(nome->text()));
    QueryCODUNIDADE->setValue(CodUnidade);
    m_numeroGravado = TextoNrProcesso(DM->QryUnidadesCOD_UNID_PROTOCOLIZADORA->asString(), MaskEditNrProcesso->text());
    QueryNRPROCESSO->setValue(m_numeroGravado.toDouble());
    m_inserindo = Query->state() == RecordSet::State::Insert;
    m_codigoGravado.clear();
}

void TFCadProcessos::dentroDaTransacao()
{
    if (m_inserindo) {
        qryProcessoGravado->close();
        qryProcessoGravado->setParam(QStringLiteral("pCODUNIDADE"), CodUnidade);
        qryProcessoGravado->setParam(QStringLiteral("pNRPROCESSO"), QueryNRPROCESSO->value());
        qryProcessoGravado->setParam(QStringLiteral("pANO"), QueryANO->value());
        qryProcessoGravado->open();
        m_codigoGravado = qryProcessoGravado->fieldByName(QStringLiteral("CODIGO"))->value();
        qryProcessoGravado->close();
    }
    const QVariant setor = qrySetores->isOpen() && !qrySetores->isEmpty()
                               ? qrySetores->fieldByName(QStringLiteral("CODSETOR"))->value()
                               : QVariant();
    DM->Conexao->execute(OraSPTramitacaoInicial,
                         {{QStringLiteral("P_CODUSUARIO"), CodUsuario}, {QStringLiteral("P_CODSETOR"), setor}});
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
    qryTiposProcesso->close();
    qryTiposProcesso->open();
    // A type added and then deleted in the registry is not taken.
    if (novo != 0 && qryTiposProcesso->locate(QStringLiteral("CODTIPOPROCESSO"), novo))
        QueryCODTIPOPROCESSO->setValue(novo);
}

void TFCadProcessos::defineOrigem(int kind, qint64 codigo)
{
    QueryCODSETOR->clear();
    QueryCODUSUARIO->clear();
    QueryCODCOMEXTERNA->clear();
    QueryORIGEM->setValue(kind);
    Field *coluna = kind == 0 ? QueryCODSETOR : kind == 3 ? QueryCODCOMEXTERNA : QueryCODUSUARIO;
    coluna->setValue(codigo);
}

void TFCadProcessos::SpeedButtonPesqSetorClick(int kind)
{
    // The choice is written into the dossier: only while one is being changed.
    if (!editandoProcesso())
        return;
    const Origem &o = kOrigens[kind];
    RecordSet *modelos[] = {qrySetores, qryAlunos, qryServidores, qryComunidade};
    qint64 codigo = 0;
    QString nome;
    const QString campoNome = QLatin1String(o.nome);
    if (!PesquisaTabela(codigo, nome, modelos[kind], QLatin1String(o.tabela), QString::fromUtf8(o.titulo),
                        QLatin1String(o.chave), campoNome, campoNome))
        return;
    defineOrigem(kind, codigo);
    nomeDaPagina(kind)->setText(nome);
}

void TFCadProcessos::SpeedButtonCadComExternaClick()
{
    if (!editandoProcesso())
        return;
    const qint64 novo = codigoRegistrado(new TFcadComunidade(this));
    if (novo == 0)
        return;
    qryComunidade->close();
    qryComunidade->setParam(QStringLiteral("pCODCOMEXTERNA"), novo);
    qryComunidade->open();
    // A member added and then deleted in the registry is not taken.
    const bool existe = !qryComunidade->isEmpty();
    if (existe)
        EditNomeComunidade->setText(qryComunidade->fieldByName(QStringLiteral("NOME"))->asString());
    qryComunidade->close();
    if (existe)
        defineOrigem(3, novo);
}

void TFCadProcessos::PageControlOrigemChange()
{
    if (m_mostrandoOrigem || !editandoProcesso())
        return;
    QueryCODSETOR->clear();
    QueryCODUSUARIO->clear();
    QueryCODCOMEXTERNA->clear();
    esvaziaNomes();
}

void TFCadProcessos::origem()
{
    const int kind = QueryORIGEM->isNull() ? -1 : int(QueryORIGEM->asInteger());
    m_mostrandoOrigem = true;
    if (kind >= 0 && kind < PageControlOrigem->count())
        PageControlOrigem->setCurrentIndex(kind);
    m_mostrandoOrigem = false;
    if (QLineEdit *nome = nomeDaPagina(kind))
        nome->setText(QueryNOMEINTERESSADO->asString());
    const PartesNumero partes = PartesDoNumeroArmazenado(QueryNRPROCESSO->asFloat());
    m_folha.numero = FormataNumeroProcesso(partes.codUnidade, partes.sequencia, QueryANO->asString());
    m_folha.interessado = QueryNOMEINTERESSADO->asString();
    m_folha.assunto = QueryASSUNTO->asString();
    m_folha.data = QLocale().toString(QueryDATAPROCESSO->asDateTime().date(), QLocale::ShortFormat);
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
    if (!QryPrimeiraTramitacao->isOpen() || QryPrimeiraTramitacao->isEmpty())
        throw ConversionError(QString(), QStringLiteral("Processo sem tramitação: não há setor de destino (NOMESETOR) "
                                                        "para a folha de rosto"));
    m_folha.setor = QryPrimeiraTramitacao->fieldByName(QStringLiteral("NOMESETOR"))->asString();
    VisualizaFolhaDeRosto(m_folha, this);
}
