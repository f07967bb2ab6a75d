#pragma once

#include "ReportOutput.h"

#include <QDialog>

class PageView;
class QAction;
class QLabel;
class QSpinBox;
class QToolBar;
class ReportRenderer;

// The screen preview of a report, from which the user prints it or saves it
// as PDF. It opens maximised; pages are drawn as they come into view.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const ReportRenderer &report, QWidget *parent = nullptr);

    const ReportRenderer &report() const { return m_report; }

    QToolBar *ToolBar;
    QAction *actImprimir, *actSalvarPdf, *actPrimeira, *actAnterior, *actProxima, *actUltima, *actLarguraPagina,
        *actPaginaInteira, *actTamanhoReal, *actFechar;
    QSpinBox *edtPagina;
    QLabel *LabelPaginas;
    PageView *Paginas;

    // Opens the preview of a report, maximised, and returns when it is closed.
    static void run(const ReportRenderer &report, QWidget *parent);

private:
    QAction *addAction(const char *name, const QString &caption, const QKeySequence &shortcut);
    void actImprimirExecute();
    void actSalvarPdfExecute();
    void updateNavigation(int page);
    // Runs an output with a progress box that can stop it.
    bool withProgress(const QString &caption, const std::function<bool(const Progress &)> &output);

    const ReportRenderer &m_report;
};
