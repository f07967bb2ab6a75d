#include "U_SelecionaUnidade.h"

#include "ControleAcesso.h"
#include "USenha.h"

#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "widgets/Centraliza.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"

#include <QComboBox>
#include <QDataWidgetMapper>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QGroupBox *band(const QString &caption, QWidget *parent, const char *name, int top, int height, bool bold)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(0, top, 302, height);
    if (bold) {
        QFont font = box->font();
        font.setBold(true);
        box->setFont(font);
    }
    return box;
}

}  // namespace

TForm_SelecionaUnidade::TForm_SelecionaUnidade(TFrmSenha *login, Modo modo)
    : QDialog(login, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_SelecionaUnidade"));
    setWindowTitle(QStringLiteral("AUTENTICAÇÃO"));
    // Outer size 310 x 243 with a dialog frame: a client area of 302 x 216.
    setFixedSize(302, 216);
    CentralizaNaTela(this);
    setFont(FonteDasJanelas(font()));

    GroupBox1 = band(QStringLiteral("VOCÊ É:"), this, "GroupBox1", 0, 57, true);
    DBEdit2 = new QLineEdit(GroupBox1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setGeometry(7, 20, 287, 21);
    DBEdit2->setReadOnly(true);
    DBEdit2->setFrame(false);
    DBEdit2->setFocusPolicy(Qt::NoFocus);
    QPalette pal = DBEdit2->palette();
    pal.setColor(QPalette::Base, QColor(240, 202, 166));
    DBEdit2->setPalette(pal);
    DBEdit2->setText(login->Acesso->NomeDoUsuario());

    GroupBoxUnidades = band(modo == Modo::Escolher ? QStringLiteral("SELECIONE A UNIDADE")
                                                   : QStringLiteral("VOCÊ ESTÁ NA UNIDADE"),
                            this, "GroupBoxUnidades", 57, 55, true);
    RecordSet *unidades = login->Acesso->QryUnidades;
    DBLookupComboBoxUnidades = new QComboBox(GroupBoxUnidades);
    DBLookupComboBoxUnidades->setObjectName(QStringLiteral("DBLookupComboBoxUnidades"));
    DBLookupComboBoxUnidades->setGeometry(4, 20, 292, 21);
    DBLookupComboBoxUnidades->setModel(login->Acesso->DSUnidades);
    DBLookupComboBoxUnidades->setModelColumn(login->Acesso->QryUnidadesSIGLA->index());
    DBLookupComboBoxUnidades->setFont(font());
    DBLookupComboBoxUnidades->setCurrentIndex(unidades->recNo());
    // Picking a unit makes it the current row of the login window's list.
    connect(DBLookupComboBoxUnidades, &QComboBox::currentIndexChanged, unidades, [unidades](int row) {
        if (row >= 0)
            unidades->moveTo(row);
    });

    // The display box covers the list's text, leaving its drop-down button to the right.
    DBEdit1 = new QLineEdit(GroupBoxUnidades);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setGeometry(4, 20, 272, 21);
    DBEdit1->setReadOnly(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    DBEdit1->setFont(font());
    DBEdit1->raise();
    m_unidade = new QDataWidgetMapper(this);
    m_unidade->setModel(login->Acesso->DSUnidades);
    m_unidade->addMapping(DBEdit1, login->Acesso->QryUnidadesSIGLA->index());
    m_unidade->setCurrentIndex(unidades->recNo());
    connect(unidades, &RecordSet::currentRowChanged, m_unidade, &QDataWidgetMapper::setCurrentIndex);

    btnOK = new QPushButton(icone(Icone::Ok), QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(101, 124, 113, 31);
    btnOK->setCursor(Qt::PointingHandCursor);
    // Enter anywhere in the dialog, the list included, works OK.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    GroupBox2 = band(QString(), this, "GroupBox2", 174, 42, false);
    Label1 = new QLabel(QStringLiteral("Se os dados não conferem, procure o RH."), GroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(4, 16);
    QFont warning = Label1->font();
    warning.setBold(true);
    warning.setPixelSize(13);
    // Narrower letters where the desktop's font would not fit the line.
    if (QFontMetrics(warning).horizontalAdvance(Label1->text()) > width() - 8)
        warning.setStretch(QFont::SemiCondensed);
    Label1->setFont(warning);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Label1->adjustSize();

    if (modo == Modo::Escolher) {
        DBLookupComboBoxUnidades->setFocus();
    } else {
        DBLookupComboBoxUnidades->hide();
        btnOK->setFocus();
    }
}

void TForm_SelecionaUnidade::keyPressEvent(QKeyEvent *event)
{
    // The dialog closes by OK only; Enter, in the list too, works OK as the default button.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
