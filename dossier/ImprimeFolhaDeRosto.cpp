/*
 * Turns the cover sheet's values into a fresh layout on each call, then either shows it in the
 * preview or writes it straight to a PDF file.
 */
#include "ImprimeFolhaDeRosto.h"

#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"

void VisualizaFolhaDeRosto(const FolhaDeRosto &valores, QWidget *parent)
{
    const ReportRenderer report(LayoutFolhaDeRosto(valores));
    ReportPreview::run(report, parent);
}

void SalvaFolhaDeRostoPdf(const FolhaDeRosto &valores, const QString &fileName)
{
    const ReportRenderer report(LayoutFolhaDeRosto(valores));
    writePdf(report, fileName, {0, 0});
}
