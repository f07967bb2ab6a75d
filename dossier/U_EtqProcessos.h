#pragma once

#include "LoteEtiquetas.h"
#include "report/ReportLayout.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Prints sheets of adhesive labels with the full numbers of a run of
// sequences of one unit and year, three labels per number, through the
// report preview. Reads the units list of the data module and nothing else.
class TFormEtqProcessos : public QDialog
{
    Q_OBJECT

public:
    // Sets up the data module's units list as the session's profile allows;
    // throws DbError when it cannot be read.
    explicit TFormEtqProcessos(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QLabel *Label1;
    QComboBox *DBLookupComboBox2;
    QLineEdit *LabeledEditAno, *LabeledEditNumInicial, *LabeledEditQuantidade;
    QGroupBox *RadioGroupTipoEtiqueta;
    QRadioButton *RadioEtiqueta1, *RadioEtiqueta2, *RadioEtiqueta3;
    QPushButton *Button1, *Button2;

    ReportLayout ppReport1, ppReport2, ppReport3;
    // The batch being printed; empty outside a print.
    LoteEtiquetas *Lote;

    void Button1Click();
    void Button2Click();

private:
    void FormCreate();
    QLineEdit *labeledEdit(const char *name, const QString &caption, int top, int maxLength, const QString &text);
};
