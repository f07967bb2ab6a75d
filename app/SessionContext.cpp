/*
 * The exported references alias fields of one file-local object, so each assignment made by
 * DefineSessionContext shows at once through all of them.
 */
#include "SessionContext.h"

namespace {
SessionContext contextoAtual;
} // namespace

const int &CodUsuario = contextoAtual.CodUsuario;
const int &CodAplicacao = contextoAtual.CodAplicacao;
const int &CodUnidade = contextoAtual.CodUnidade;
const QString &NomeMaquina = contextoAtual.NomeMaquina;
const QString &Perfil = contextoAtual.Perfil;

void DefineSessionContext(const SessionContext &contexto)
{
    contextoAtual = contexto;
}
