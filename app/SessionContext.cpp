#include "SessionContext.h"

int CodUsuario = 0;
int CodAplicacao = 0;
int CodUnidade = 0;
QString NomeMaquina;
QString Perfil;
