#pragma once

#include <QString>

// Who is working, for which application, in which unit, on which machine and
// with which profile. Start-up makes it from what the login found and hands
// a copy to the main window, which hands one to each window it opens.
struct SessionContext
{
    qint64 CodUsuario = 0;
    qint64 CodAplicacao = 0;
    qint64 CodUnidade = 0;  // -1 when the profile gives no unit
    QString NomeMaquina;
    QString Perfil;
};
