#pragma once

#include <QString>

// Who is working, for which application, in which unit, on which machine and
// with which profile. Written once by the login before the main window is
// shown, read-only afterwards.
extern int CodUsuario;
extern int CodAplicacao;
extern int CodUnidade;  // -1 when the profile gives no unit
extern QString NomeMaquina;
extern QString Perfil;
