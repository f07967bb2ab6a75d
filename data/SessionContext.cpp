/*
 * Holds one process-wide SessionContext behind read-only references, which each show the values of
 * the latest DefineSessionContext call.
 */
#include "SessionContext.h"

namespace {
SessionContext contextoAtual;
}  // namespace

const qint64 &CodUsuario = contextoAtual.CodUsuario;
const qint64 &CodAplicacao = contextoAtual.CodAplicacao;
const qint64 &CodUnidade = contextoAtual.CodUnidade;
const QString &NomeMaquina = contextoAtual.NomeMaquina;
const QString &Perfil = contextoAtual.Perfil;

void DefineSessionContext(const SessionContext &contexto)
{
    contextoAtual = contexto;
}
