#include "ReportPreview.h"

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
#include <QVBoxLayout>

ReportPreview::ReportPreview(const ReportRenderer &report, QWidget *parent)
    : QDialog(parent, Qt::Window), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Visualização da impressão"));

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actImprimir = addAction("actImprimir", QStringLiteral("Imprimir..."), QKeySequence::Print);
    actSalvarPdf = addAction("actSalvarPdf", QStringLiteral("Salvar PDF..."), QKeySequence::Save);
    ToolBar->addSeparator();
    actPrimeira = addAction("actPrimeira", QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    actAnterior = addAction("actAnterior", QStringLiteral("<"), QKeySequence(Qt::Key_PageUp));
    edtPagina = new QSpinBox(ToolBar);
    edtPagina->setObjectName(QStringLiteral("edtPagina"));
    edtPagina->setRange(report.pageCount() > 0 ? 1 : 0, report.pageCount());
    edtPagina->setKeyboardTracking(false);
    ToolBar->addWidget(edtPagina);
    LabelPaginas = new QLabel(QStringLiteral(" de %1 ").arg(report.pageCount()), ToolBar);
    LabelPaginas->setObjectName(QStringLiteral("LabelPaginas"));
    ToolBar->addWidget(LabelPaginas);
    actProxima = addAction("actProxima", QStringLiteral(">"), QKeySequence(Qt::Key_PageDown));
    actUltima = addAction("actUltima", QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End));
    ToolBar->addSeparator();
    actLarguraPagina = addAction("actLarguraPagina", QStringLiteral("Largura da página"),
                                 QKeySequence(Qt::CTRL | Qt::Key_3));
    actPaginaInteira = addAction("actPaginaInteira", QStringLiteral("Página inteira"),
                                 QKeySequence(Qt::CTRL | Qt::Key_2));
    actTamanhoReal = addAction("actTamanhoReal", QStringLiteral("100 %"), QKeySequence(Qt::CTRL | Qt::Key_1));
    ToolBar->addSeparator();
    actFechar = addAction("actFechar", QStringLiteral("Fechar"), QKeySequence());
    for (QAction *zoom : {actLarguraPagina, actPaginaInteira, actTamanhoReal})
        zoom->setCheckable(true);
    actLarguraPagina->setChecked(true);

    Paginas = new PageView(report, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(Paginas, 1);

    const bool anyPage = report.pageCount() > 0;
    actImprimir->setEnabled(anyPage);
    actSalvarPdf->setEnabled(anyPage);
    connect(actImprimir, &QAction::triggered, this, &ReportPreview::actImprimirExecute);
    connect(actSalvarPdf, &QAction::triggered, this, &ReportPreview::actSalvarPdfExecute);
    connect(actPrimeira, &QAction::triggered, this, [this] { Paginas->goToPage(0); });
    connect(actAnterior, &QAction::triggered, this, [this] { Paginas->goToPage(Paginas->currentPage() - 1); });
    connect(actProxima, &QAction::triggered, this, [this] { Paginas->goToPage(Paginas->currentPage() + 1); });
    connect(actUltima, &QAction::triggered, this, [this] { Paginas->goToPage(Paginas->pageCount() - 1); });
    connect(edtPagina, &QSpinBox::valueChanged, this, [this](int page) { Paginas->goToPage(page - 1); });
    const std::pair<QAction *, PageView::Zoom> zooms[] = {{actLarguraPagina, PageView::Zoom::FitWidth},
                                                          {actPaginaInteira, PageView::Zoom::WholePage},
                                                          {actTamanhoReal, PageView::Zoom::Actual}};
    for (const auto &[action, zoom] : zooms) {
        connect(action, &QAction::triggered, this, [this, zoom = zoom] {
            Paginas->setZoom(zoom);
            actLarguraPagina->setChecked(zoom == PageView::Zoom::FitWidth);
            actPaginaInteira->setChecked(zoom == PageView::Zoom::WholePage);
            actTamanhoReal->setChecked(zoom == PageView::Zoom::Actual);
        });
    }
    connect(actFechar, &QAction::triggered, this, &QDialog::accept);
    connect(Paginas, &PageView::currentPageChanged, this, &ReportPreview::updateNavigation);
    updateNavigation(0);
    Paginas->setFocus();
}

void ReportPreview::run(const ReportRenderer &report, QWidget *parent)
{
    ReportPreview preview(report, parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

QAction *ReportPreview::addAction(const char *name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = ToolBar->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    if (!shortcut.isEmpty())
        action->setToolTip(QStringLiteral("%1 (%2)").arg(caption, shortcut.toString(QKeySequence::NativeText)));
    return action;
}

void ReportPreview::updateNavigation(int page)
{
    const int count = Paginas->pageCount();
    const QSignalBlocker block(edtPagina);
    edtPagina->setValue(count > 0 ? page + 1 : 0);
    actPrimeira->setEnabled(page > 0);
    actAnterior->setEnabled(page > 0);
    actProxima->setEnabled(page < count - 1);
    actUltima->setEnabled(page < count - 1);
}

bool ReportPreview::withProgress(const QString &caption, const std::function<bool(const Progress &)> &output)
{
    QProgressDialog progress(caption, QStringLiteral("Cancelar"), 0, m_report.pageCount(), this);
    progress.setObjectName(QStringLiteral("Progresso"));
    progress.setWindowTitle(windowTitle());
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
    PageRange range{0, m_report.pageCount() - 1};
    if (printer.printRange() == QPrinter::PageRange) {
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    const PageRange all{0, m_report.pageCount() - 1};
    withProgress(QStringLiteral("Gravando %1...").arg(fileName),
                 [&](const Progress &step) { return writePdf(m_report, fileName, all, step); });
}
