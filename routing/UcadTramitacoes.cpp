/*
 * A TMasterCad window that only inserts moves. The user types a dossier's short number,
 * BuscaProcesso finds it, and the user picks among repeats when several units share that number.
 * The dossier's last sector, the active sectors and the server date are then read for the form.
 * podeGravar checks a save, preparaRegistro fills in the dossier and date, and aposGravacao clears
 * the entry; Novo and Cancelar reset it.
 */
#include "UcadTramitacoes.h"
#include "ui_CorpoTramitacoes.h"

#include "BuscaProcesso.h"
#include "ControlesProcesso.h"
#include "ProcessosRepetidos.h"
#include "Tramitacao.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/UDm.h"
#include "widgets/DataSource.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

const QString TFcadTramitacoes::kQuerySql = QStringLiteral("select * from vorn_tramitacoes");
// rownum <= 1 keeps the first row the view gives for the dossier, so which sector shows depends on
// the view's order.
const QString TFcadTramitacoes::kUltimoSetorSql = QStringLiteral(
    "select setor_atual from vorn_vw_tramitacoes where codprocesso = :codprocesso and rownum <= 1");
// Only active sectors can be chosen as destination, listed by name.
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
    // The base class's field and where lists are emptied; this window declares its own fields
    // below.
    Fields.clear();
    Where.clear();

    // Moves are only ever inserted: no update, delete or lock statement.
    Query->setSql(kQuerySql);
    // The insert is the batch routing's statement, so both windows record a move the same way.
    Query->setInsertSql(Tramitacao::kInsertSql);
    QueryCODPROCESSO = Query->addField(QStringLiteral("QueryCODPROCESSO"), QStringLiteral("CODPROCESSO"),
                                       FieldType::Float);
    QueryCODSETOR = Query->addField(QStringLiteral("QueryCODSETOR"), QStringLiteral("CODSETOR"), FieldType::Float);
    QueryDATA = Query->addField(QStringLiteral("QueryDATA"), QStringLiteral("DATA"), FieldType::DateTime);
    for (Field *f : {QueryCODPROCESSO, QueryCODSETOR, QueryDATA})
        f->Tag = 1;

    // Edit, delete, find and print are hidden, in line with the insert-only statements.
    escondeAcoes({actEditar, actExcluir, actLocalizar, actLocalizarProxima, actImprimir});
    criaConsultas();
    criaControles();
    setTamanhoCliente(411, 360);
}

TFcadTramitacoes::~TFcadTramitacoes() = default;

void TFcadTramitacoes::criaConsultas()
{
    Session *conexao = m_dm->Conexao;

    m_busca = new BuscaProcesso(conexao, BuscaProcesso::Modo::NumeroEAno, this);
    // qryDadosProcesso points at the look-up's own query, so each localiza refreshes what the
    // bound controls show.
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
    m_ui = std::make_unique<Ui::CorpoTramitacoes>();
    m_ui->setupUi(corpo());
    const Ui::CorpoTramitacoes &ui = *m_ui;
    // Only digits and the slash are taken, typed or pasted.
    ui.Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), ui.Edit1));
    ui.SpeedButton10->setIcon(icone(Icone::Lupa));
    connect(ui.SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });

    // The radio group's three buttons stand for DESTINO values 0, 1 and 2, in that order.
    ui.DBRadioGroup1->setValores({0, 1, 2});
    dsDadosProcesso->bind(ui.DBRadioGroup1, m_busca->DESTINO);
    // The sector combo lists qrySetores by description and stores the chosen code in the move's
    // CODSETOR.
    ui.DBLookupComboBox1->setList(qrySetores, qrySetoresCODSETOR, qrySetoresDESCRICAO);
    DS->bind(ui.DBLookupComboBox1, QueryCODSETOR);

    // The dossier's read-only fields, and the sector it was last sent to.
    campoMaiusculo(ui.DBEdit2);
    campoMaiusculo(ui.DBEdit1);
    dsDadosProcesso->bind(ui.DBEdit2, m_busca->NOMEINTERESSADO);
    dsDadosProcesso->bind(ui.DBMemo1, m_busca->ASSUNTO);
    dsUltimoSetores->bind(ui.DBEdit1, qryUltimoSetorSETOR_ATUAL);
}

bool TFcadTramitacoes::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees the key first (Enter moves the focus on), then the box.
    const bool taken = TMasterCad::eventFilter(watched, event);
    // m_ui is null until criaControles runs, so events that arrive before then are passed over;
    // the base filter's answer is still returned.
    if (m_ui && watched == m_ui->Edit1 && event->type() == QEvent::KeyPress)
        Edit1KeyPress(static_cast<QKeyEvent *>(event));
    return taken;
}

void TFcadTramitacoes::Edit1KeyPress(const QKeyEvent *key)
{
    // Enter in the number box runs the same look-up as the magnifier button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        SpeedButton10Click();
}

void TFcadTramitacoes::SpeedButton10Click()
{
    executaAcao(this, [this] { localiza(); });
}

void TFcadTramitacoes::localiza()
{
    // Queries are closed before the look-up, so a failed look-up leaves no earlier dossier on the
    // form, and podeGravar then finds them closed and blocks the save.
    fechaConsultas();
    if (!m_busca->localiza(m_ui->Edit1->text())) {
        naoEncontrado();
        return;
    }
    // Several units gave the number: the user says which dossier is meant.
    if (!EscolheProcessoRepetido(qryDadosProcesso, m_busca->condicao(), m_busca->valores(), m_contexto.CodUnidade,
                                 this)) {
        // The user declined the choice: everything is closed again, so the move cannot be saved
        // against a dossier the user did not pick.
        fechaConsultas();
        m_ui->Edit1->setFocus();
        return;
    }
    // The code comes from the row the choice left current in qryDadosProcesso.
    qryUltimoSetor->setParam(QStringLiteral("codprocesso"), m_busca->CODPROCESSO->asFloat());
    // m_dm->Data is closed and reopened with the other two so that DataSYSDATE gives the server
    // time of this look-up; the three queries go out together.
    m_dm->Data->close();
    RecordSet::openTogether({qryUltimoSetor, qrySetores, m_dm->Data});
    // The move's date defaults to that server time; the user can change it before saving.
    m_ui->DateTimePicker1->setValor(m_dm->DataSYSDATE->value());
}

void TFcadTramitacoes::naoEncontrado()
{
    MessageBox::Dialogo(this, kNaoEncontrado, MessageBox::Tipo::Warning, MessageBox::Ok);
    m_ui->Edit1->setFocus();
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
    m_ui->Edit1->clear();
    m_ui->PainelDados->setEnabled(false);
}

void TFcadTramitacoes::actNovoExecute()
{
    // A move still being entered is cancelled first, which also clears the number box and disables
    // the panel.
    if (Query->state() == RecordSet::State::Insert)
        actCancelarExecute();
    TMasterCad::actNovoExecute();
    // The panel stays disabled after each save or cancel and is enabled only for a new move.
    m_ui->PainelDados->setEnabled(true);
    fechaConsultas();
    m_ui->Edit1->clear();
    m_ui->Edit1->setFocus();
}

// Both queries are open only after a successful look-up, so a closed one means no dossier has been
// found for this move.
bool TFcadTramitacoes::podeGravar()
{
    // A save stopped here keeps the move being entered.
    if (!qrySetores->isOpen() || !qryUltimoSetor->isOpen()) {
        MessageBox::Dialogo(this, kNumeroInvalido, MessageBox::Tipo::Warning, MessageBox::Ok);
        m_ui->Edit1->setFocus();
        return false;
    }
    // Pending edits in the bound controls are written into the record before CODSETOR is checked.
    DS->updateRecord();
    if (QueryCODSETOR->isNull()) {
        MessageBox::Dialogo(this, kSemSetor, MessageBox::Tipo::Warning, MessageBox::Ok);
        m_ui->DBLookupComboBox1->setFocus();
        return false;
    }
    return true;
}

void TFcadTramitacoes::preparaRegistro()
{
    // The dossier found last, whatever the number box holds now.
    QueryCODPROCESSO->setValue(m_busca->CODPROCESSO->value());
    // The date is the one the picker shows at save time; it is the server time unless the user
    // changed it.
    QueryDATA->setValue(m_ui->DateTimePicker1->valor());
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
    // The base cancel runs first; then the dossier queries close and the panel stays disabled
    // until Novo.
    TMasterCad::actCancelarExecute();
    encerraEntrada();
}
