/*
 * Drives the dossier form's data. It gives the dossier record set its select, insert, update and
 * delete statements and its fields. It also builds the lookup lists: process types, sectors of a
 * unit, students, staff, community and first move. A save runs in this order: preparaGravacao
 * fills the derived columns, gravaNaTransacao runs inside the posting transaction, listaDoGravado
 * gives what to reopen, and terminaGravacao ends the cycle. Origin kinds 0 to 3 index both
 * kOrigens and listaDaOrigem.
 */
#include "CadastroProcessos.h"

#include "RegrasProcesso.h"

#include "data/Dialect.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"

#include <utility>

// The procedure's two parameters are bound by name in registraPrimeiraTramitacao.
const QString CadastroProcessos::OraSPTramitacaoInicial = QStringLiteral(
    "begin VORN_PROC_TRAMITACAO_INICIAL(:P_CODUSUARIO, :P_CODSETOR); end;");

namespace {

// One entry per origin kind, in the same order as listaDaOrigem's array: source, caption, key
// column, name column. Kinds 1 and 2 are both keyed by CODUSUARIO.
const CadastroProcessos::Origem kOrigens[] = {
    {"VORN_VW_SETORES", "Tabela de Setores", "CODSETOR", "DESCRICAO"},
    {"VORN_VW_ALUNOS", "Tabela de Alunos", "CODUSUARIO", "NOME"},
    {"VORN_VW_SERVIDORES", "Tabela de Servidores", "CODUSUARIO", "NOME"},
    {"VORN_COMEXTERNA", "Tabela de Comunidade", "CODCOMEXTERNA", "NOME"},
};

// Named before it is returned, because campo builds field names from the object name.
RecordSet *lista(Session *session, const char *name, const QString &sql, QObject *parent)
{
    auto *query = new RecordSet(session, parent);
    query->setObjectName(QLatin1String(name));
    query->setSql(sql);
    query->setReadOnly(true);
    return query;
}

// The field name is the query's name plus the column. qrySetores with DESCRICAO gives
// qrySetoresDESCRICAO.
Field *campo(RecordSet *query, const char *column, FieldType type, int size = 0)
{
    const QString name = QLatin1String(column);
    return query->addField(query->objectName() + name, name, type, size);
}

}  // namespace

CadastroProcessos::CadastroProcessos(Session *session, RecordSet *processo, QObject *parent)
    : QObject(parent), processo(processo)
{
    // The 0=1 condition opens the record set with no rows, so the form starts empty until a row is
    // inserted.
    processo->setSql(QStringLiteral("select * from VORN_PROCESSOS WHERE 0=1"));
    processo->setInsertSql(QStringLiteral(
        "INSERT INTO VORN_PROCESSOS\n"
        "  (CODSETOR, CODUSUARIO, CODCOMEXTERNA, ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, ASSUNTO, "
        "SITUACAO, CODTIPOPROCESSO, NOMEINTERESSADO, CODUNIDADE)\n"
        "VALUES\n"
        "  (:CODSETOR, :CODUSUARIO, :CODCOMEXTERNA, :ORIGEM, :DESTINO, :NRPROCESSO, :ANO, :DATAPROCESSO, "
        ":ASSUNTO, :SITUACAO, :CODTIPOPROCESSO, :NOMEINTERESSADO, :CODUNIDADE)"));
    // The row is found by its key as read, through OLD_CODPROCESSO, so the update still finds it
    // if CODPROCESSO changes.
    processo->setModifySql(QStringLiteral("UPDATE VORN_PROCESSOS\n"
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
    processo->setDeleteSql(QStringLiteral("DELETE FROM VORN_PROCESSOS\n"
                                          "WHERE\n"
                                          "  CODPROCESSO = :CODPROCESSO"));
    // Each field also gets its required flag and its Tag value.
    auto add = [processo](const char *column, FieldType type, int size, bool required, int tag) {
        Field *f = campo(processo, column, type, size);
        f->required = required;
        f->Tag = tag;
        return f;
    };
    CODPROCESSO = add("CODPROCESSO", FieldType::Float, 0, true, 0);
    CODSETOR = add("CODSETOR", FieldType::Float, 0, false, 0);
    CODUSUARIO = add("CODUSUARIO", FieldType::Float, 0, false, 0);
    CODCOMEXTERNA = add("CODCOMEXTERNA", FieldType::Float, 0, false, 0);
    ORIGEM = add("ORIGEM", FieldType::Float, 0, true, 0);
    DESTINO = add("DESTINO", FieldType::Float, 0, true, 0);
    NRPROCESSO = add("NRPROCESSO", FieldType::Float, 0, true, 3);
    ANO = add("ANO", FieldType::Float, 0, true, 3);
    DATAPROCESSO = add("DATAPROCESSO", FieldType::DateTime, 0, true, 0);
    ASSUNTO = add("ASSUNTO", FieldType::String, 1000, true, 0);
    SITUACAO = add("SITUACAO", FieldType::String, 1, true, 0);
    CODTIPOPROCESSO = add("CODTIPOPROCESSO", FieldType::Float, 0, false, 0);
    NOMEINTERESSADO = add("NOMEINTERESSADO", FieldType::String, 60, false, 3);
    CODUNIDADE = add("CODUNIDADE", FieldType::Float, 0, false, 0);

    tiposProcesso = lista(session, "qryTiposProcesso",
                          QStringLiteral("select * from vorn_tipoprocessos order by descricao"), this);
    tipoDescricao = campo(tiposProcesso, "DESCRICAO", FieldType::String, 30);
    tipoCodigo = campo(tiposProcesso, "CODTIPOPROCESSO", FieldType::Float);
    // The list stays closed until CODUNIDADE is given. See listaSetoresDaUnidade and abreListas.
    setores = lista(session, "qrySetores",
                    QStringLiteral("select codsetor, descricao2 descricao from vorn_vw_setores where situacao = "
                                   "'ATIVO' and CODUNIDADE=:CODUNIDADE order by descricao"),
                    this);
    setorDescricao = campo(setores, "DESCRICAO", FieldType::String, 70);
    setorCodigo = campo(setores, "CODSETOR", FieldType::Float);
    alunos = lista(session, "qryAlunos", QString(), this);
    campo(alunos, "CODUSUARIO", FieldType::Float);
    campo(alunos, "NUMMATRIC", FieldType::Integer);
    campo(alunos, "NOME", FieldType::String, 40);
    servidores = lista(session, "qryServidores", QString(), this);
    campo(servidores, "NOME", FieldType::String, 40);
    campo(servidores, "NUMMATRIC", FieldType::Integer);
    campo(servidores, "CODUSUARIO", FieldType::Float);
    comunidade = lista(session, "qryComunidade",
                       QStringLiteral("select * from vorn_comexterna where CODCOMEXTERNA=:pCODCOMEXTERNA"), this);
    campo(comunidade, "NOME", FieldType::String, 60);
    campo(comunidade, "CODCOMEXTERNA", FieldType::Float);
    primeiraTramitacao = lista(session, "QryPrimeiraTramitacao", kSqlPrimeiraTramitacao, this);
    // The dialect supplies the text. It is read with pCODUNIDADE, pNRPROCESSO and pANO in
    // leCodigoGravado.
    processoGravado = lista(session, "qryProcessoGravado", session->dialect().processoGravadoSql(), this);
    campo(processoGravado, "CODIGO", FieldType::Float);
}

// kind must be between 0 and 3; there is no bounds check.
const CadastroProcessos::Origem &CadastroProcessos::origem(int kind)
{
    return kOrigens[kind];
}

RecordSet *CadastroProcessos::listaDaOrigem(int kind) const
{
    RecordSet *const listas[] = {setores, alunos, servidores, comunidade};
    return listas[kind];
}

void CadastroProcessos::limpaOrigem()
{
    CODSETOR->clear();
    CODUSUARIO->clear();
    CODCOMEXTERNA->clear();
}

// All three origin columns are cleared first, so exactly one holds a value. For kind 2 and codigo
// 57, ORIGEM becomes 2, CODUSUARIO 57, and the other two are null.
void CadastroProcessos::defineOrigem(int kind, qint64 codigo)
{
    limpaOrigem();
    ORIGEM->setValue(kind);
    Field *coluna = kind == 0 ? CODSETOR : kind == 3 ? CODCOMEXTERNA : CODUSUARIO;
    coluna->setValue(codigo);
}

bool CadastroProcessos::temOrigem() const
{
    return !CODSETOR->isNull() || !CODUSUARIO->isNull() || !CODCOMEXTERNA->isNull();
}

// Returns false, without reopening, when the list is already open for this unit, and true after
// reopening it.
bool CadastroProcessos::listaSetoresDaUnidade(const QVariant &unidade)
{
    const QString parametro = QStringLiteral("CODUNIDADE");
    if (setores->isOpen() && setores->param(parametro) == unidade)
        return false;
    setores->close();
    setores->setParam(parametro, unidade);
    setores->open();
    return true;
}

// Run after the insert and inside its transaction, so the number and year set by preparaGravacao
// find the new row. The query is closed again once CODIGO is read.
QVariant CadastroProcessos::leCodigoGravado(qint64 codUnidade)
{
    processoGravado->close();
    processoGravado->setParam(QStringLiteral("pCODUNIDADE"), codUnidade);
    processoGravado->setParam(QStringLiteral("pNRPROCESSO"), NRPROCESSO->value());
    processoGravado->setParam(QStringLiteral("pANO"), ANO->value());
    processoGravado->open();
    const QVariant codigo = processoGravado->fieldByName(QStringLiteral("CODIGO"))->value();
    processoGravado->close();
    return codigo;
}

void CadastroProcessos::registraPrimeiraTramitacao(qint64 codUsuario)
{
    // The sector is null when the sector list is closed or has no rows; otherwise it is the sector
    // in the list's current row.
    const QVariant setor = setores->isOpen() && !setores->isEmpty() ? setorCodigo->value() : QVariant();
    processo->session()->execute(OraSPTramitacaoInicial,
                                 {{QStringLiteral("P_CODUSUARIO"), codUsuario}, {QStringLiteral("P_CODSETOR"), setor}});
}

// On success, the sector list's cursor is moved to the first move's CODSETOR_DES. Whether locate
// finds it does not change the result.
bool CadastroProcessos::lePrimeiraTramitacao()
{
    primeiraTramitacao->close();
    primeiraTramitacao->setParam(QStringLiteral("CODPROCESSO"), CODPROCESSO->value());
    primeiraTramitacao->open();
    if (primeiraTramitacao->isEmpty())
        return false;
    setores->locate(QStringLiteral("CODSETOR"),
                    primeiraTramitacao->fieldByName(QStringLiteral("CODSETOR_DES"))->asInteger());
    return true;
}

// Returns an empty string when no member has that code.
QString CadastroProcessos::nomeDaComunidade(qint64 codigo)
{
    comunidade->close();
    comunidade->setParam(QStringLiteral("pCODCOMEXTERNA"), codigo);
    comunidade->open();
    const QString nome = comunidade->isEmpty() ? QString()
                                               : comunidade->fieldByName(QStringLiteral("NOME"))->asString();
    comunidade->close();
    return nome;
}

void CadastroProcessos::fechaListas()
{
    // The students, staff and saved-code queries are not closed here.
    for (RecordSet *query : {tiposProcesso, setores, comunidade, primeiraTramitacao})
        query->close();
}

void CadastroProcessos::abreListas(RecordSet *unidades, qint64 codUnidade, RecordSet *processos)
{
    unidades->close();
    // codUnidade is a qint64, so only digits and a sign reach the statement text.
    unidades->setSql(QStringLiteral("select CODUNIDADE,NOME, SIGLA, COD_UNID_PROTOCOLIZADORA\n"
                                    "from VORN_UNIDADES\n"
                                    "Where CODUNIDADE = ")
                     + QString::number(codUnidade));
    // The sectors of the unit that the list is restricted to; listed again
    // only if that unit is not found (listaSetoresDaUnidade).
    setores->close();
    // The parameter is set before the group opens, so the sectors list opens already restricted to
    // the unit.
    setores->setParam(QStringLiteral("CODUNIDADE"), double(codUnidade));
    tiposProcesso->close();
    QList<RecordSet *> listas{tiposProcesso, unidades, setores};
    // A dossier list that is already open is left as it is, not reopened with the others.
    if (!processos->isOpen())
        listas << processos;
    RecordSet::openTogether(listas);
    unidades->fetchAll();
}

void CadastroProcessos::iniciaNovo(const QVariant &agora)
{
    // 0 stands in for the code until the row is saved; DESTINO also starts at 0.
    CODPROCESSO->setValue(0.0);
    DESTINO->setValue(0.0);
    DATAPROCESSO->setValue(agora);
    SITUACAO->setValue(QStringLiteral("A"));
}

QString CadastroProcessos::preparaGravacao(const std::optional<QString> &nomeInteressado, qint64 codUnidade,
                                           const QString &codProtocolo, const QString &sequencia)
{
    // The date as typed decides the year.
    ANO->setValue(AnoDoProcesso(DATAPROCESSO->asDateTime()));
    if (nomeInteressado)
        NOMEINTERESSADO->setValue(NomeInteressadoGravado(*nomeInteressado));
    CODUNIDADE->setValue(codUnidade);
    // The number is kept as text for the caller and stored as a number. For example, "12345000678"
    // is stored as 12345000678.
    const QString numero = TextoNrProcesso(codProtocolo, sequencia);
    NRPROCESSO->setValue(numero.toDouble());
    // Only an insert looks up its new code later. Clearing the code here stops a previous save's
    // code from carrying over.
    m_inserindo = processo->state() == RecordSet::State::Insert;
    m_codigoGravado.clear();
    return numero;
}

QString CadastroProcessos::sequenciaGravada() const
{
    // Takes the six characters starting at index 5 of the whole number. 12345000678 gives
    // "000678".
    return QString::number(qint64(NRPROCESSO->asFloat())).mid(5, 6);
}

// Must run after the row is posted, in the same transaction. The first move is recorded on edits
// too, not only on inserts.
void CadastroProcessos::gravaNaTransacao(qint64 codUnidade, qint64 codUsuario)
{
    if (m_inserindo)
        m_codigoGravado = leCodigoGravado(codUnidade);
    registraPrimeiraTramitacao(codUsuario);
}

QString CadastroProcessos::listaDoGravado()
{
    // Empty when the save was an edit or the new row's code was not found.
    if (!m_inserindo || m_codigoGravado.isNull())
        return QString();
    processo->setParam(QStringLiteral("pCODPROCESSO"), m_codigoGravado);
    return kSqlProcessoGravado;
}

bool CadastroProcessos::terminaGravacao()
{
    // Returns whether the save just ended was an insert, and resets that flag for the next save.
    return std::exchange(m_inserindo, false);
}

void CadastroProcessos::releTipos()
{
    tiposProcesso->close();
    tiposProcesso->open();
}

void CadastroProcessos::adotaTipo(qint64 codigo)
{
    releTipos();
    // The type is kept only when codigo is non-zero and present in the reloaded list; otherwise
    // CODTIPOPROCESSO keeps its value.
    if (codigo != 0 && tiposProcesso->locate(QStringLiteral("CODTIPOPROCESSO"), codigo))
        CODTIPOPROCESSO->setValue(codigo);
}
