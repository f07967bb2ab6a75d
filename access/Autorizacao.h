#pragma once

#include <QString>
#include <QStringList>

// The rules of the authorisation step that need no window.

// The name under which this program is looked up in VORN_APLICACOES: the
// executable's file name without its folder; when started with the switch
// "//OEPMOT" its last seven characters give way to "exe" and the result is
// upper case, so that "Protocolo.vorlane" is looked up as "PROTOCOLO.EXE".
QString NomeAplicacao(const QString &executablePath, const QStringList &arguments);

// What a profile letter means for the unit of the run.
enum class ModoUnidade {
    Escolher,  // the unit dialog lets the user choose ("A")
    Informar,  // the unit dialog shows the user's own unit ("U")
    Propria,   // the user's own unit, no dialog ("C", "G", "D")
    Nenhuma,   // no unit: CodUnidade -1 (any other letter, empty included)
};
ModoUnidade ModoDoPerfil(const QString &perfil);
