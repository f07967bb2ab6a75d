/*
 * Sends a report's pages to a PDF file or a printer through one shared loop, paintRange, which
 * starts a new page before every page but the first and asks the progress callback after each.
 * Both outputs set the paper from the layout with no margins, so the renderer's millimetre
 * coordinates start at the paper's corner.
 */
#include "ReportOutput.h"

#include "ReportRenderer.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// Paints the range page after page; false when the progress asked to stop.
bool paintRange(const ReportRenderer &report, QPainter &painter, QPagedPaintDevice &device, PageRange range,
                const Progress &progress)
{
    const int total = range.last - range.first + 1;
    for (int page = range.first; page <= range.last; ++page) {
        if (page > range.first)
            device.newPage();
        report.paintPage(painter, page);
        // The check comes after the page is painted; an empty callback never stops the output.
        if (progress && !progress(page - range.first + 1, total))
            return false;
    }
    return true;
}

QPageLayout paperOf(const ReportRenderer &report)
{
    // A size within a point of a standard paper is that paper, so the printer gets it by its name.
    const QPageSize paper(report.layout().paper, QPageSize::Millimeter);
    return QPageLayout(paper, QPageLayout::Portrait, QMarginsF());
}

}  // namespace

bool writePdf(const ReportRenderer &report, const QString &fileName, PageRange range, const Progress &progress)
{
    bool done = false;
    {
        QPdfWriter writer(fileName);
        // At 1200 dpi a barcode module of 1/75 inch is exactly 16 dots.
        writer.setResolution(1200);
        writer.setPageLayout(paperOf(report));
        writer.setCreator(QStringLiteral("Vorlane"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
        done = paintRange(report, painter, writer, range, progress);
        painter.end();
    }
    // The writer was destroyed at the end of the block above, closing the file before a stopped
    // output removes it.
    if (!done)
        QFile::remove(fileName);
    return done;
}

void setUpPrinter(const ReportRenderer &report, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(paperOf(report));
}

bool printPages(const ReportRenderer &report, QPrinter &printer, PageRange range, const Progress &progress)
{
    setUpPrinter(report, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(printer.printerName()));
    if (!paintRange(report, painter, printer, range, progress)) {
        // Aborting cancels the job, so the pages painted so far are not printed.
        printer.abort();
        return false;
    }
    painter.end();
    return true;
}
