/*
 * Builds a batch of label numbers from the chosen unit's protocol code and the typed year, first
 * sequence and quantity, then previews it on one of three label layouts picked by radio button.
 * The units combo shows the data module's units list by its abbreviation column and moves that
 * list's current row. Button1Click then reads the protocol code from that row. The batch is
 * emptied after each preview and after each rejected input.
 */
#include "U_EtqProcessos.h"
#include "ui_EtqProcessos.h"

#include "LayoutEtiquetas.h"
#include "NumeroProcesso.h"

#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/UDm.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFormEtqProcessos::TFormEtqProcessos(TDM *dm, const SessionContext &contexto, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_dm(dm),
      m_contexto(contexto), m_ui(std::make_unique<Ui::FormEtqProcessos>()), ppReport1(LayoutEtiqueta1()),
      ppReport2(LayoutEtiqueta2()), ppReport3(LayoutEtiqueta3())
{
    m_ui->setupUi(this);
    // Fixed at the size the form gave it, so the dialog cannot be resized.
    setFixedSize(size());
    setFont(FonteDasJanelas(font()));
    connect(m_ui->Button1, &QPushButton::clicked, this, &TFormEtqProcessos::Button1Click);
    connect(m_ui->Button2, &QPushButton::clicked, this, &TFormEtqProcessos::Button2Click);

    Lote = new LoteEtiquetas(this);
    Lote->setObjectName(QStringLiteral("Lote"));
    FormCreate();
}

TFormEtqProcessos::~TFormEtqProcessos() = default;

void TFormEtqProcessos::FormCreate()
{
    RecordSet *unidades = m_dm->QryUnidades;
    // The query text comes from the session context, so the profile decides which units are
    // listed; every row is fetched before the combo shows them.
    unidades->setSql(UnidadesDasEtiquetasSql(m_contexto));
    unidades->open();
    unidades->fetchAll();

    m_ui->DBLookupComboBox2->setModel(m_dm->DSUnidades);
    m_ui->DBLookupComboBox2->setModelColumn(m_dm->QryUnidadesSIGLA->index());
    // The own unit is chosen; a profile without one starts at the first unit.
    if (!unidades->locate(QStringLiteral("CODUNIDADE"), m_contexto.CodUnidade))
        unidades->first();
    // The combo row and the list's record number are used as one index, here and in the handler
    // below; this is set before that handler is connected, so it does not move the list a second
    // time.
    m_ui->DBLookupComboBox2->setCurrentIndex(unidades->recNo());
    // Choosing a unit makes it the current row of the units list.
    connect(m_ui->DBLookupComboBox2, &QComboBox::currentIndexChanged, unidades, [unidades](int row) {
        // A row of -1 means the combo has no selection; the list is then left where it is.
        if (row >= 0)
            unidades->moveTo(row);
    });
}

void TFormEtqProcessos::Button1Click()
{
    try {
        // The protocol code is that of the list's current row, the one the combo last chose.
        Lote->setStringList(NumerosDoLote(m_dm->QryUnidadesCOD_UNID_PROTOCOLIZADORA->asString(),
                                          m_ui->LabeledEditAno->text(), m_ui->LabeledEditNumInicial->text(),
                                          m_ui->LabeledEditQuantidade->text()));
        // The third layout is taken whenever neither of the first two buttons is checked.
        const ReportLayout &folha = m_ui->RadioEtiqueta1->isChecked()   ? ppReport1
                                    : m_ui->RadioEtiqueta2->isChecked() ? ppReport2
                                                                        : ppReport3;
        const ReportRenderer report(folha, Lote);
        ReportPreview::run(report, this);
    } catch (const ValidationError &error) {
        // A number typed wrong: the batch is emptied, the window stays as typed.
        MessageBox::Erro(this, error.message());
    }
    // Reached both after a preview and after a caught validation error.
    Lote->setStringList({});
}

void TFormEtqProcessos::Button2Click()
{
    close();
}
