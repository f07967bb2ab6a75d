#include "UcadTramitacoes.h"

#include "BuscaProcesso.h"
#include "ControlesProcesso.h"
#include "ProcessosRepetidos.h"
#include "Tramitacao.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/UDm.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DBRadioGroup.h"
#include "widgets/DataSource.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

const QString TFcadTramitacoes::kQuerySql = QStringLiteral("select * from vorn_tramitacoes");
const QString TFcadTramitacoes::kUltimoSetorSql = QStringLiteral(
    "select setor_atual from vorn_vw_tramitacoes where codprocesso = :codprocesso and rownum <= 1");
const QString TFcadTramitacoes::kSetoresSql = QStringLiteral(
    "select codsetor, descricao from vorn_setores where situacao = 'ATIVO' order by descricao");
const QString TFcadTramitacoes::kNaoEncontrado = QStringLiteral(
    "Processo não encontrado. Por favor, verifique o número digitado.");
const QString TFcadTramitacoes::kNumeroInvalido = QStringLiteral("É necessário digitar um número de processo válido.");
const QString TFcadTramitacoes::kSemSetor = QStringLiteral("É necessário escolher o setor de destino do processo.");

TFcadTramitacoes::TFcadTramitacoes(TDM *dm, const SessionContext &contexto, QWidget *parent)
    : TMasterCad(dm, parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("FcadTramitacoes"));
    setWindowTitle(QStringLiteral("Cadastro de Tramitações"));
    setFont(FonteDasJanelas(font()));
    NomeTabela = QStringLiteral("vorn_tramitacoes");
    TituloTela = QStringLiteral("Tramitações");
    Fields.clear();
    Where.clear();

    // Moves are only ever inserted: no update, delete or lock statement.
    Query->setSql(kQuerySql);
    Query->setInsertSql(Tramitacao::kInsertSql);
    QueryCODPROCESSO = Query->addField(QStringLiteral("QueryCODPROCESSO"), QStringLiteral("CODPROCESSO"),
                                       FieldType::Float);
    QueryCODSETOR = Query->addField(QStringLiteral("QueryCODSETOR"), QStringLiteral("CODSETOR"), FieldType::Float);
    QueryDATA = Query->addField(QStringLiteral("QueryDATA"), QStringLiteral("DATA"), FieldType::DateTime);
    for (Field *f : {QueryCODPROCESSO, QueryCODSETOR, QueryDATA})
        f->Tag = 1;

    escondeAcoes({actEditar, actExcluir, actLocalizar, actLocalizarProxima, actImprimir});
    criaConsultas();
    criaControles();
    setTamanhoCliente(411, 360);
}

void TFcadTramitacoes::criaConsultas()
{
    Session *conexao = m_dm->Conexao;

    m_busca = new BuscaProcesso(conexao, BuscaProcesso::Modo::NumeroEAno, this);
    qryDadosProcesso = m_busca->qryDadosProcesso;
    dsDadosProcesso = named(new DataSource(qryDadosProcesso, this), "dsDadosProcesso");

    qryUltimoSetor = RecordSet::readOnly(conexao, "qryUltimoSetor", kUltimoSetorSql, this);
    qryUltimoSetorSETOR_ATUAL = qryUltimoSetor->addField(QStringLiteral("qryUltimoSetorSETOR_ATUAL"),
                                                         QStringLiteral("SETOR_ATUAL"), FieldType::String, 70, true);
    dsUltimoSetores = named(new DataSource(qryUltimoSetor, this), "dsUltimoSetores");

    qrySetores = RecordSet::readOnly(conexao, "qrySetores", kSetoresSql, this);
    qrySetoresCODSETOR = qrySetores->addField(QStringLiteral("qrySetoresCODSETOR"), QStringLiteral("CODSETOR"),
                                              FieldType::Float);
    qrySetoresDESCRICAO = qrySetores->addField(QStringLiteral("qrySetoresDESCRICAO"), QStringLiteral("DESCRICAO"),
                                               FieldType::String, 70);
}

void TFcadTramitacoes::criaControles()
{
    auto *layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(0, 0, 0, 0);
    PainelDados = named(new QFrame(corpo()), "PainelDados");
    PainelDados->setFrameStyle(QFrame::Panel | QFrame::Raised);
    layout->addWidget(PainelDados);

    const ControlesNumero numero = criaControlesNumero(PainelDados);
    Label1 = numero.Label1;
    Edit1 = numero.Edit1;
    SpeedButton10 = numero.SpeedButton10;
    Label2 = numero.Label2;
    // Only digits and the slash are taken, typed or pasted.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), Edit1));
    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });

    DBRadioGroup1 = named(new DBRadioGroup(QStringLiteral("  Destino  "),
                                           {QStringLiteral("Sede do Vorlane"), QStringLiteral("Caixa Escolar"),
                                            QStringLiteral("Unidade de Orlim")},
                                           {0, 1, 2}, PainelDados),
                          "DBRadioGroup1");
    DBRadioGroup1->setGeometry(12, 87, 138, 69);
    dsDadosProcesso->bind(DBRadioGroup1, m_busca->DESTINO);

    Label3 = rotulo("Label3", QStringLiteral("Data da Tramitação:"), PainelDados, 13, 175);
    DateTimePicker1 = named(new DBDateEdit(PainelDados), "DateTimePicker1");
    DateTimePicker1->setGeometry(13, 192, 138, 21);

    Label4 = rotulo("Label4", QStringLiteral("Setor de Destino:"), PainelDados, 13, 225);
    DBLookupComboBox1 = named(new DBLookupComboBox(qrySetores, qrySetoresCODSETOR, qrySetoresDESCRICAO, PainelDados),
                              "DBLookupComboBox1");
    DBLookupComboBox1->setGeometry(12, 241, 390, 21);
    DS->bind(DBLookupComboBox1, QueryCODSETOR);

    // The dossier's read-only fields, and the sector it was last sent to.
    const PainelProcesso painel = criaPainelProcesso(PainelDados, 207);
    Panel5 = painel.Panel5;
    Label5 = painel.Label5;
    DBEdit2 = painel.DBEdit2;
    Label6 = painel.Label6;
    DBMemo1 = painel.DBMemo1;
    dsDadosProcesso->bind(DBEdit2, m_busca->NOMEINTERESSADO);
    dsDadosProcesso->bind(DBMemo1, m_busca->ASSUNTO);
    Label7 = rotulo("Label7", QStringLiteral("Último setor do processo"), Panel5, 8, 162);
    DBEdit1 = criaCampoMaiusculo(Panel5, "DBEdit1", 6, 179);
    dsUltimoSetores->bind(DBEdit1, qryUltimoSetorSETOR_ATUAL);

    setTabOrder(Edit1, DateTimePicker1);
    setTabOrder(DateTimePicker1, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, DBEdit2);
    setTabOrder(DBEdit2, DBMemo1);
    setTabOrder(DBMemo1, DBEdit1);
    PainelDados->setEnabled(false);
}

bool TFcadTramitacoes::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees the key first (Enter moves the focus on), then the box.
    const bool taken = TMasterCad::eventFilter(watched, event);
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        Edit1KeyPress(static_cast<QKeyEvent *>(event));
    return taken;
}

void TFcadTramitacoes::Edit1KeyPress(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        SpeedButton10Click();
}

void TFcadTramitacoes::SpeedButton10Click()
{
    executaAcao(this, [this] { localiza(); });
}

void TFcadTramitacoes::localiza()
{
    fechaConsultas();
    if (!m_busca->localiza(Edit1->text())) {
        naoEncontrado();
        return;
    }
    // Several units gave the number: the user says which dossier is meant.
    if (!EscolheProcessoRepetido(qryDadosProcesso, m_busca->condicao(), m_busca->valores(), m_contexto.CodUnidade,
                                 this)) {
        fechaConsultas();
        Edit1->setFocus();
        return;
    }
    qryUltimoSetor->setParam(QStringLiteral("codprocesso"), m_busca->CODPROCESSO->asFloat());
    m_dm->Data->close();
    RecordSet::openTogether({qryUltimoSetor, qrySetores, m_dm->Data});
    DateTimePicker1->setValor(m_dm->DataSYSDATE->value());
}

void TFcadTramitacoes::naoEncontrado()
{
    MessageBox::Dialogo(this, kNaoEncontrado, MessageBox::Tipo::Warning, MessageBox::Ok);
    Edit1->setFocus();
}

void TFcadTramitacoes::fechaConsultas()
{
    qryDadosProcesso->close();
    qrySetores->close();
    qryUltimoSetor->close();
}

void TFcadTramitacoes::encerraEntrada()
{
    fechaConsultas();
    Edit1->clear();
    PainelDados->setEnabled(false);
}

void TFcadTramitacoes::actNovoExecute()
{
    if (Query->state() == RecordSet::State::Insert)
        actCancelarExecute();
    TMasterCad::actNovoExecute();
    PainelDados->setEnabled(true);
    fechaConsultas();
    Edit1->clear();
    Edit1->setFocus();
}

bool TFcadTramitacoes::podeGravar()
{
    // A save stopped here keeps the move being entered.
    if (!qrySetores->isOpen() || !qryUltimoSetor->isOpen()) {
        MessageBox::Dialogo(this, kNumeroInvalido, MessageBox::Tipo::Warning, MessageBox::Ok);
        Edit1->setFocus();
        return false;
    }
    DS->updateRecord();
    if (QueryCODSETOR->isNull()) {
        MessageBox::Dialogo(this, kSemSetor, MessageBox::Tipo::Warning, MessageBox::Ok);
        DBLookupComboBox1->setFocus();
        return false;
    }
    return true;
}

void TFcadTramitacoes::preparaRegistro()
{
    // The dossier found last, whatever Edit1 holds now.
    QueryCODPROCESSO->setValue(m_busca->CODPROCESSO->value());
    QueryDATA->setValue(DateTimePicker1->valor());
}

void TFcadTramitacoes::aposGravacao(Gravacao gravacao)
{
    // Saved, or refused and dropped; a check that stopped it keeps the move
    // being entered.
    if (gravacao != Gravacao::Recusada)
        encerraEntrada();
}

void TFcadTramitacoes::actCancelarExecute()
{
    TMasterCad::actCancelarExecute();
    encerraEntrada();
}
