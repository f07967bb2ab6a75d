/*
 * Builds a code-and-name registry from a Definicao. The constructor gives the record set its four
 * statements, adds the key and name fields in the order asked for, binds the upper-case name edit
 * and the one-column grid through DS, and prepares a read-only record set that reads the code the
 * server gave. A save runs preparaRegistro, then dentroDaTransacao before the commit, then
 * aposGravacao, which emits codigoIncluido; Registra collects that code.
 */
#include "UcadSimples.h"
#include "ui_CorpoSimples.h"

#include "data/Dialect.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSource.h"
#include "widgets/Maiusculas.h"

#include <QLineEdit>
#include <QMetaMethod>

TFcadSimples::TFcadSimples(TDM *dm, const Definicao &d, QWidget *parent)
    : TMasterCad(dm, parent), m_corpo(std::make_unique<Ui::CorpoSimples>())
{
    setObjectName(QLatin1String(d.objectName));
    setWindowTitle(d.caption);
    NomeTabela = d.nomeTabela;
    TituloTela = d.tituloTela;
    Fields.clear();
    Where.clear();

    Query->setSql(d.select);
    Query->setInsertSql(d.insert);
    Query->setModifySql(d.update);
    Query->setDeleteSql(d.remove);
    auto addNome = [&] {
        m_nome = Query->addField(QStringLiteral("Query") + d.campoNome, d.campoNome, FieldType::String, d.tamanhoNome,
                                 true);
        m_nome->Tag = 3;
        m_nome->setDisplayLabel(d.rotuloNome);
    };
    auto addChave = [&] {
        m_chave = Query->addField(QStringLiteral("Query") + d.campoChave, d.campoChave, FieldType::Float, 0, true);
        m_chave->Tag = 1;
    };
    // Only the order changes; both fields are always created.
    if (d.chavePrimeiro) {
        addChave();
        addNome();
    } else {
        addNome();
        addChave();
    }

    setTamanhoCliente(491, 285);
    m_corpo->setupUi(corpo());
    m_corpo->Label1->setText(d.rotulo);
    // The edit takes no more characters than the name field holds.
    m_corpo->DBEdit1->setValidator(new Maiusculas(m_corpo->DBEdit1));
    m_corpo->DBEdit1->setMaxLength(d.tamanhoNome);
    DS->bind(m_corpo->DBEdit1, m_nome);
    m_corpo->DBGrid1->setDataSource(DS);
    m_corpo->DBGrid1->addColumn(m_nome, m_nome->displayLabel(), 473, Qt::AlignHCenter);

    // It runs on Query's session, so dentroDaTransacao reads the code inside the save's own
    // transaction.
    m_codigoGerado = new RecordSet(Query->session(), this);
    m_codigoGerado->setObjectName(QStringLiteral("qryCodigoGerado"));
    m_codigoGerado->setSql(Query->session()->dialect().codigoGeradoSql(d.nomeTabela, d.campoChave, d.sequencia));
    m_codigoGerado->setReadOnly(true);
    m_codigoGerado->addField(QStringLiteral("qryCodigoGeradoCODIGO"), QStringLiteral("CODIGO"), FieldType::Float);
    connect(Query, &RecordSet::stateChanged, this, &TFcadSimples::segueEstado);
}

TFcadSimples::~TFcadSimples() = default;

void TFcadSimples::segueEstado()
{
    // Any state other than Browse counts as editing here.
    const bool editando = Query->state() != RecordSet::State::Browse;
    m_corpo->PainelDados->setEnabled(editando);
    m_corpo->PainelGrid->setEnabled(!editando);
    if (editando)
        m_corpo->DBEdit1->setFocus();
}

void TFcadSimples::actNovoExecute()
{
    // The check is repeated because the base returns silently; without it the key of a record
    // already being edited would be set to 0.
    if (Query->state() != RecordSet::State::Browse)
        return;
    TMasterCad::actNovoExecute();
    // A key of 0 marks the record as new for preparaRegistro.
    m_chave->setValue(0.0);
}

void TFcadSimples::preparaRegistro()
{
    // The code the server gives a new row is read back only for a window
    // that takes it; opened from the main menu, the registry saves without.
    m_incluindo = Query->state() == RecordSet::State::Insert && m_chave->asInteger() == 0
                  && isSignalConnected(QMetaMethod::fromSignal(&TFcadSimples::codigoIncluido));
}

void TFcadSimples::dentroDaTransacao()
{
    // The code is read before the commit, in the transaction that took it.
    m_codigoIncluido = 0;
    if (!m_incluindo)
        return;
    // Closing first makes open run the statement again rather than keep an earlier code.
    m_codigoGerado->close();
    m_codigoGerado->open();
    m_codigoIncluido = m_codigoGerado->field(0)->asInteger();
    m_codigoGerado->close();
}

void TFcadSimples::aposGravacao(Gravacao gravacao)
{
    // A code of 0 is never emitted, so Registra's 0 means no new row was saved.
    if (gravacao == Gravacao::Gravada && m_incluindo && m_codigoIncluido != 0)
        emit codigoIncluido(m_codigoIncluido);
    // Cleared after every outcome, including a refused save.
    m_incluindo = false;
}

qint64 TFcadSimples::Registra()
{
    qint64 codigo = 0;
    // This connection is what makes preparaRegistro read codes back; when several new rows are
    // saved, codigo ends up holding the last one.
    connect(this, &TFcadSimples::codigoIncluido, this, [&codigo](qint64 incluido) { codigo = incluido; });
    Executa();
    return codigo;
}
