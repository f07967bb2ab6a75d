#pragma once

#include "report/ReportLayout.h"

#include <QString>

class CadastroProcessos;

// The five values of a dossier's cover sheet, each printed in both blocks.
struct FolhaDeRosto
{
    QString interessado;  // interested party
    QString assunto;      // subject
    QString numero;       // full number with check digits
    QString data;         // date, as the workstation writes it
    QString setor;        // sector of the first routing
};

// One Letter page without margins, the same block twice with a dotted line
// between them.
ReportLayout LayoutFolhaDeRosto(const FolhaDeRosto &valores);

// The cover sheet of the register's current dossier, its sector left empty.
FolhaDeRosto FolhaDoProcesso(const CadastroProcessos &cadastro);
// The sector of the current dossier's first move, as its cover sheet shows
// it; a ConversionError when the first move was not read.
QString SetorDaFolha(const CadastroProcessos &cadastro);
