#pragma once

#include "ReportOutput.h"

#include <QDialog>
#include <memory>

class PageView;
class QSpinBox;
class ReportRenderer;

namespace Ui {
class ReportPreview;
}

// The screen preview of a report, from which the user prints it or saves it
// as PDF. It opens maximised; pages are drawn as they come into view.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const ReportRenderer &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const ReportRenderer &report() const { return m_report; }

    // Opens the preview of a report, maximised, and returns when it is closed.
    static void run(const ReportRenderer &report, QWidget *parent);

private:
    void actImprimirExecute();
    void actSalvarPdfExecute();
    void updateNavigation(int page);
    // Runs an output with a progress box that can stop it.
    bool withProgress(const QString &caption, const std::function<bool(const Progress &)> &output);

    const ReportRenderer &m_report;
    std::unique_ptr<Ui::ReportPreview> m_ui;
    QSpinBox *edtPagina;
    PageView *Paginas;
};
