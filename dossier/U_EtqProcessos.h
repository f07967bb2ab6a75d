#pragma once

#include "LoteEtiquetas.h"
#include "data/SessionContext.h"
#include "report/ReportLayout.h"

#include <QDialog>
#include <memory>

class TDM;

namespace Ui {
class FormEtqProcessos;
}

// Prints sheets of adhesive labels with the full numbers of a run of
// sequences of one unit and year, three labels per number, through the
// report preview. Reads the units list of the data module and nothing else.
class TFormEtqProcessos : public QDialog
{
    Q_OBJECT

public:
    // Sets up the data module's units list as the session's profile allows;
    // throws DbError when it cannot be read.
    TFormEtqProcessos(TDM *dm, const SessionContext &contexto, QWidget *parent = nullptr);
    ~TFormEtqProcessos() override;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();

    TDM *const m_dm;
    const SessionContext m_contexto;
    std::unique_ptr<Ui::FormEtqProcessos> m_ui;
    ReportLayout ppReport1, ppReport2, ppReport3;
    // The batch being printed; empty outside a print.
    LoteEtiquetas *Lote;
};
