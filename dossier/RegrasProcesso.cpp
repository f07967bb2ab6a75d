/*
 * Functions that read only their arguments, and two query texts whose named parameters the caller
 * binds, so these rules need neither a window nor a connection.
 */
#include "RegrasProcesso.h"

#include "NumeroProcesso.h"

QString TextoNrProcesso(const QString &codUnidProtocolizadora, const QString &sequenciaDigitada)
{
    // left(5) returns the whole code when it is shorter than five characters, so the number then
    // comes out shorter as well.
    return codUnidProtocolizadora.left(5) + SequenciaTexto(InteiroDoTexto(sequenciaDigitada));
}

int AnoDoProcesso(const QDateTime &dataProcesso)
{
    return dataProcesso.date().year();
}

QString NomeInteressadoGravado(const QString &nome)
{
    return nome.left(60);
}

QString MotivoRecusa(bool temOrigem, bool novo, bool temSetorInicial)
{
    // The origin is checked first, so a new dossier missing both the origin and the sector gets
    // only the origin message.
    if (!temOrigem)
        return QStringLiteral("ORIGEM DO PROCESSO NÃO INFORMADA");
    if (novo && !temSetorInicial)
        return QStringLiteral("SETOR PARA TRAMITAÇÃO INICIAL NÃO INFORMADO");
    return QString();
}

// The innermost select finds the earliest date, the middle one the lowest code on that date, and
// the join with the sectors adds the destination sector's description as NOMESETOR.
const QString kSqlPrimeiraTramitacao = QStringLiteral(
    "select T.codtramitacao, T.codprocesso, T.data, T.CODSETOR_DES, S.descricao NOMESETOR\n"
    "  from VORN_TRAMITACOES T, VORN_SETORES S\n"
    " where S.CODSETOR = T.CODSETOR_DES\n"
    "   and T.CODTRAMITACAO = (select min(X.CODTRAMITACAO) from VORN_TRAMITACOES X\n"
    "                           where X.CODPROCESSO = :CODPROCESSO\n"
    "                             and X.DATA = (select min(Y.DATA) from VORN_TRAMITACOES Y\n"
    "                                            where Y.CODPROCESSO = :CODPROCESSO))");

// Its parameter is :pCODPROCESSO, not the :CODPROCESSO of the query above.
const QString kSqlProcessoGravado = QStringLiteral("select * from VORN_PROCESSOS where CODPROCESSO = :pCODPROCESSO");
