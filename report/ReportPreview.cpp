/*
 * Builds the preview window around a PageView and wires its tool bar: navigation, zoom, printing
 * and saving as PDF. Navigation runs in a loop through the view: the actions and the page box call
 * goToPage, the view emits currentPageChanged, and updateNavigation sets the box and enables the
 * steps, with the box's signals blocked so it does not scroll again. Printing and PDF writing both
 * go through withProgress, which shows a progress box that can cancel and shows a ReportError in a
 * message box instead of letting it escape.
 */
#include "ReportPreview.h"
#include "ui_ReportPreview.h"

#include "PageView.h"
#include "ReportOutput.h"
#include "ReportRenderer.h"

#include "widgets/MessageBox.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSpinBox>
#include <QToolBar>

ReportPreview::ReportPreview(const ReportRenderer &report, QWidget *parent)
    : QDialog(parent, Qt::Window), m_report(report), m_ui(std::make_unique<Ui::ReportPreview>())
{
    m_ui->setupUi(this);
    QToolBar *bar = m_ui->ToolBar;
    // A tip names its action's key.
    for (QAction *action : bar->actions())
        if (!action->shortcut().isEmpty())
            action->setToolTip(
                QStringLiteral("%1 (%2)").arg(action->text(), action->shortcut().toString(QKeySequence::NativeText)));

    // A form's tool bar holds actions only: the page box and the page count
    // go in here, between the steps back and forth.
    const int count = report.pageCount();
    edtPagina = new QSpinBox(bar);
    edtPagina->setObjectName(QStringLiteral("edtPagina"));
    // The box counts pages from 1; with no pages its range is 0 to 0.
    edtPagina->setRange(count > 0 ? 1 : 0, count);
    // Without keyboard tracking a typed number moves the view only when editing ends, not on each
    // digit.
    edtPagina->setKeyboardTracking(false);
    bar->insertWidget(m_ui->actProxima, edtPagina);
    auto *labelPaginas = new QLabel(QStringLiteral(" de %1 ").arg(count), bar);
    labelPaginas->setObjectName(QStringLiteral("LabelPaginas"));
    bar->insertWidget(m_ui->actProxima, labelPaginas);

    // The page view takes its report when it is made, which a form cannot
    // give it: it goes under the tool bar here.
    Paginas = new PageView(report, this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    m_ui->Disposicao->addWidget(Paginas, 1);

    // With no pages there is nothing to print or save.
    m_ui->actImprimir->setEnabled(count > 0);
    m_ui->actSalvarPdf->setEnabled(count > 0);
    connect(m_ui->actImprimir, &QAction::triggered, this, &ReportPreview::actImprimirExecute);
    connect(m_ui->actSalvarPdf, &QAction::triggered, this, &ReportPreview::actSalvarPdfExecute);
    connect(m_ui->actPrimeira, &QAction::triggered, this, [this] { Paginas->goToPage(0); });
    connect(m_ui->actAnterior, &QAction::triggered, this, [this] { Paginas->goToPage(Paginas->currentPage() - 1); });
    connect(m_ui->actProxima, &QAction::triggered, this, [this] { Paginas->goToPage(Paginas->currentPage() + 1); });
    connect(m_ui->actUltima, &QAction::triggered, this, [this] { Paginas->goToPage(Paginas->pageCount() - 1); });
    // The box counts from 1, the view from 0.
    connect(edtPagina, &QSpinBox::valueChanged, this, [this](int page) { Paginas->goToPage(page - 1); });
    const std::pair<QAction *, PageView::Zoom> zooms[] = {{m_ui->actLarguraPagina, PageView::Zoom::FitWidth},
                                                          {m_ui->actPaginaInteira, PageView::Zoom::WholePage},
                                                          {m_ui->actTamanhoReal, PageView::Zoom::Actual}};
    for (const auto &[action, zoom] : zooms) {
        connect(action, &QAction::triggered, this, [this, zoom = zoom] {
            Paginas->setZoom(zoom);
            // The three zoom actions are checked here by hand, so just the chosen one shows as on.
            m_ui->actLarguraPagina->setChecked(zoom == PageView::Zoom::FitWidth);
            m_ui->actPaginaInteira->setChecked(zoom == PageView::Zoom::WholePage);
            m_ui->actTamanhoReal->setChecked(zoom == PageView::Zoom::Actual);
        });
    }
    connect(m_ui->actFechar, &QAction::triggered, this, &QDialog::accept);
    connect(Paginas, &PageView::currentPageChanged, this, &ReportPreview::updateNavigation);
    // The view has not emitted a page yet, so the state for page 0 is set here.
    updateNavigation(0);
    Paginas->setFocus();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::run(const ReportRenderer &report, QWidget *parent)
{
    ReportPreview preview(report, parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

void ReportPreview::updateNavigation(int page)
{
    const int count = Paginas->pageCount();
    const QSignalBlocker block(edtPagina);
    edtPagina->setValue(count > 0 ? page + 1 : 0);
    m_ui->actPrimeira->setEnabled(page > 0);
    m_ui->actAnterior->setEnabled(page > 0);
    // With 3 pages, on page 2 next and last are off; with no pages, 0 < -1 fails and both stay
    // off.
    m_ui->actProxima->setEnabled(page < count - 1);
    m_ui->actUltima->setEnabled(page < count - 1);
}

bool ReportPreview::withProgress(const QString &caption, const std::function<bool(const Progress &)> &output)
{
    // The maximum starts at the whole report and is reset by the first step to the number of pages
    // actually asked for.
    QProgressDialog progress(caption, QStringLiteral("Cancelar"), 0, m_report.pageCount(), this);
    progress.setObjectName(QStringLiteral("Progresso"));
    progress.setWindowTitle(windowTitle());
    // Window modality blocks this preview while the output runs, and a minimum duration of 0 shows
    // the box at once.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    try {
        return output([&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    } catch (const ReportError &error) {
        progress.close();
        MessageBox::Erro(this, error.message());
        return false;
    }
}

void ReportPreview::actImprimirExecute()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(m_report, printer);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, m_report.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Every page unless the dialog asked for a range.
    PageRange range{0, m_report.pageCount() - 1};
    if (printer.printRange() == QPrinter::PageRange) {
        // Dialog pages count from 1; they are clamped to the report and turned to counts from 0,
        // so pages 2 to 99 of a 5-page report print pages 1 to 4.
        range.first = std::max(1, printer.fromPage()) - 1;
        range.last = std::min(m_report.pageCount(), printer.toPage()) - 1;
    }
    withProgress(QStringLiteral("Imprimindo..."),
                 [&](const Progress &step) { return printPages(m_report, printer, range, step); });
}

void ReportPreview::actSalvarPdfExecute()
{
    QFileDialog dialog(this, QStringLiteral("Salvar como PDF"));
    dialog.setObjectName(QStringLiteral("SalvarPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Arquivos PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Nothing is written when the dialog is cancelled or gives no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    // A PDF always gets every page.
    const PageRange all{0, m_report.pageCount() - 1};
    withProgress(QStringLiteral("Gravando %1...").arg(fileName),
                 [&](const Progress &step) { return writePdf(m_report, fileName, all, step); });
}
