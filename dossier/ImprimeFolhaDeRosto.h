#pragma once

#include "FolhaDeRosto.h"

class QWidget;

// Opens the cover sheet's preview, maximised, from which the user prints it.
void VisualizaFolhaDeRosto(const FolhaDeRosto &valores, QWidget *parent);

// Writes the cover sheet to a PDF file; throws ReportError when it cannot.
void SalvaFolhaDeRostoPdf(const FolhaDeRosto &valores, const QString &fileName);
