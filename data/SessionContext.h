#pragma once

#include <QString>

// Who is working, for which application, in which unit, on which machine and
// with which profile.
struct SessionContext
{
    qint64 CodUsuario = 0;
    qint64 CodAplicacao = 0;
    qint64 CodUnidade = 0;  // -1 when the profile gives no unit
    QString NomeMaquina;
    QString Perfil;
};

// The program's one session context, read-only: start-up writes it once, with
// what the login found, before the main window is shown.
extern const qint64 &CodUsuario;
extern const qint64 &CodAplicacao;
extern const qint64 &CodUnidade;
extern const QString &NomeMaquina;
extern const QString &Perfil;

// Replaces the whole context. Start-up calls it after a successful login;
// a program that drives the windows without a login (a test) calls it instead.
void DefineSessionContext(const SessionContext &contexto);
