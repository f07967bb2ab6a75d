#include "U_EtqProcessos.h"

#include "LayoutEtiquetas.h"
#include "NumeroProcesso.h"

#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFormEtqProcessos::TFormEtqProcessos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ppReport1(LayoutEtiqueta1()), ppReport2(LayoutEtiqueta2()), ppReport3(LayoutEtiqueta3())
{
    setObjectName(QStringLiteral("FormEtqProcessos"));
    setWindowTitle(QStringLiteral("ETIQUETAS DE PROCESSOS"));
    setFixedSize(438, 333);
    setFont(FonteDasJanelas(font()));

    GroupBox1 = new QGroupBox(QStringLiteral("ETIQUETA DE PROCESSOS:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(0, 0, 438, 333);
    // The group box's caption is bold, its controls are not.
    QFont bold = font();
    bold.setBold(true);
    GroupBox1->setFont(bold);
    QFont normal = font();
    normal.setBold(false);
    setFont(normal);

    Label1 = new QLabel(QStringLiteral("Campus:"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(font());
    Label1->setGeometry(14, 20, 200, 16);
    DBLookupComboBox2 = new QComboBox(GroupBox1);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setGeometry(14, 37, 410, 24);
    QFont dez = normal;
    dez.setPointSize(10);
    DBLookupComboBox2->setFont(dez);
    Label1->setBuddy(DBLookupComboBox2);

    LabeledEditAno = labeledEdit("LabeledEditAno", QStringLiteral("Ano:"), 70, 4, QStringLiteral("2011"));
    LabeledEditNumInicial = labeledEdit("LabeledEditNumInicial", QStringLiteral("Número Inicial:"), 112, 6, QString());
    LabeledEditQuantidade = labeledEdit("LabeledEditQuantidade", QStringLiteral("Quantidade:"), 154, 6,
                                        QStringLiteral("0"));

    RadioGroupTipoEtiqueta = new QGroupBox(QStringLiteral("Etiqueta"), GroupBox1);
    RadioGroupTipoEtiqueta->setObjectName(QStringLiteral("RadioGroupTipoEtiqueta"));
    RadioGroupTipoEtiqueta->setFont(font());
    RadioGroupTipoEtiqueta->setGeometry(14, 196, 410, 88);
    const QString tipos[] = {QStringLiteral("Etiqueta 1 "), QStringLiteral("Etiqueta 2 (38,2 mm  X 21,2) mm"),
                             QStringLiteral("Etiqueta 3 (com código de barras)")};
    QRadioButton **radios[] = {&RadioEtiqueta1, &RadioEtiqueta2, &RadioEtiqueta3};
    for (int i = 0; i < 3; ++i) {
        *radios[i] = new QRadioButton(tipos[i], RadioGroupTipoEtiqueta);
        (*radios[i])->setObjectName(QStringLiteral("RadioEtiqueta%1").arg(i + 1));
        (*radios[i])->setGeometry(10, 18 + 22 * i, 390, 20);
    }
    RadioEtiqueta1->setChecked(true);

    Button1 = new QPushButton(QStringLiteral("IMPRIMIR"), GroupBox1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(font());
    Button1->setGeometry(14, 290, 200, 34);
    Button2 = new QPushButton(QStringLiteral("FECHAR"), GroupBox1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFont(font());
    Button2->setGeometry(224, 290, 200, 34);
    for (QPushButton *b : {Button1, Button2})
        b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFormEtqProcessos::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormEtqProcessos::Button2Click);

    Lote = new LoteEtiquetas(this);
    Lote->setObjectName(QStringLiteral("Lote"));
    FormCreate();
}

QLineEdit *TFormEtqProcessos::labeledEdit(const char *name, const QString &caption, int top, int maxLength,
                                          const QString &text)
{
    auto *edit = new QLineEdit(GroupBox1);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(font());
    edit->setGeometry(14, top + 16, 121, 21);
    edit->setMaxLength(maxLength);
    edit->setText(text);
    auto *label = new QLabel(caption, GroupBox1);
    label->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    label->setFont(font());
    label->setGeometry(14, top, 200, 16);
    label->setBuddy(edit);
    return edit;
}

void TFormEtqProcessos::FormCreate()
{
    QStringList linhas{QStringLiteral("select CODUNIDADE,NOME,SIGLA,COD_UNID_PROTOCOLIZADORA"),
                       QStringLiteral("from VORN_UNIDADES")};
    if (Perfil == QLatin1String("U"))
        linhas << QStringLiteral("Where CODUNIDADE = ") + QString::number(CodUnidade);
    linhas << QStringLiteral("order by CODUNIDADE");
    RecordSet *unidades = DM->QryUnidades;
    unidades->close();
    unidades->setSql(linhas.join(u'\n'));
    unidades->open();
    unidades->fetchAll();

    DBLookupComboBox2->setModel(DM->DSUnidades);
    DBLookupComboBox2->setModelColumn(DM->QryUnidadesSIGLA->index());
    // The own unit is chosen; a profile without one starts at the first unit.
    if (!unidades->locate(QStringLiteral("CODUNIDADE"), CodUnidade))
        unidades->first();
    DBLookupComboBox2->setCurrentIndex(unidades->recNo());
    // Choosing a unit makes it the current row of the units list.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, unidades, [unidades](int row) {
        if (row >= 0)
            unidades->moveTo(row);
    });
}

void TFormEtqProcessos::Button1Click()
{
    try {
        Lote->setStringList(NumerosDoLote(DM->QryUnidadesCOD_UNID_PROTOCOLIZADORA->asString(), LabeledEditAno->text(),
                                          LabeledEditNumInicial->text(), LabeledEditQuantidade->text()));
        const ReportLayout &folha = RadioEtiqueta1->isChecked()   ? ppReport1
                                    : RadioEtiqueta2->isChecked() ? ppReport2
                                                                  : ppReport3;
        const ReportRenderer report(folha, Lote);
        ReportPreview::run(report, this);
    } catch (const ValidationError &error) {
        // A number typed wrong: the batch is emptied, the window stays as typed.
        MessageBox::Erro(this, error.message());
    }
    Lote->setStringList({});
}

void TFormEtqProcessos::Button2Click()
{
    close();
}
