#pragma once

#include <QString>

// Who is working, for which application, in which unit, on which machine and
// with which profile.
struct SessionContext
{
    int CodUsuario = 0;
    int CodAplicacao = 0;
    int CodUnidade = 0;  // -1 when the profile gives no unit
    QString NomeMaquina;
    QString Perfil;
};

// The program's one session context, read-only: start-up writes it once, with
// what the login found, before the main window is shown.
extern const int &CodUsuario;
extern const int &CodAplicacao;
extern const int &CodUnidade;
extern const QString &NomeMaquina;
extern const QString &Perfil;

// Replaces the whole context. Start-up calls it after a successful login;
// a program that drives the windows without a login (a test) calls it instead.
void DefineSessionContext(const SessionContext &contexto);
