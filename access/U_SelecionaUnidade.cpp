#include "U_SelecionaUnidade.h"
#include "ui_SelecionaUnidade.h"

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

TForm_SelecionaUnidade::TForm_SelecionaUnidade(TFrmSenha *login, Modo modo)
    : QDialog(login, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Ui::Form_SelecionaUnidade ui;
    ui.setupUi(this);
    GroupBox1 = ui.GroupBox1;
    DBEdit2 = ui.DBEdit2;
    GroupBoxUnidades = ui.GroupBoxUnidades;
    DBLookupComboBoxUnidades = ui.DBLookupComboBoxUnidades;
    DBEdit1 = ui.DBEdit1;
    btnOK = ui.btnOK;
    GroupBox2 = ui.GroupBox2;
    Label1 = ui.Label1;
    // Outer size 310 x 243 with a dialog frame: a client area of 302 x 216.
    setFixedSize(size());
    CentralizaNaTela(this);
    setFont(FonteDasJanelas(font()));

    DBEdit2->setText(login->acesso()->NomeDoUsuario());
    if (modo == Modo::Informar)
        GroupBoxUnidades->setTitle(QStringLiteral("VOCÊ ESTÁ NA UNIDADE"));
    RecordSet *unidades = login->acesso()->QryUnidades;
    DBLookupComboBoxUnidades->setModel(login->acesso()->DSUnidades);
    DBLookupComboBoxUnidades->setModelColumn(login->acesso()->QryUnidadesSIGLA->index());
    DBLookupComboBoxUnidades->setCurrentIndex(unidades->recNo());
    // Picking a unit makes it the current row of the login window's list.
    connect(DBLookupComboBoxUnidades, &QComboBox::currentIndexChanged, unidades, [unidades](int row) {
        if (row >= 0)
            unidades->moveTo(row);
    });
    // The display box covers the list's text, leaving its drop-down button to the right.
    m_unidade = new QDataWidgetMapper(this);
    m_unidade->setModel(login->acesso()->DSUnidades);
    m_unidade->addMapping(DBEdit1, login->acesso()->QryUnidadesSIGLA->index());
    m_unidade->setCurrentIndex(unidades->recNo());
    connect(unidades, &RecordSet::currentRowChanged, m_unidade, &QDataWidgetMapper::setCurrentIndex);

    btnOK->setIcon(icone(Icone::Ok));
    // Enter anywhere in the dialog, the list included, works OK as the default button.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    QFont warning = Label1->font();
    warning.setBold(true);
    warning.setPixelSize(13);
    // Narrower letters where the desktop's font would not fit the line.
    if (QFontMetrics(warning).horizontalAdvance(Label1->text()) > width() - 8)
        warning.setStretch(QFont::SemiCondensed);
    Label1->setFont(warning);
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
