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
    : QDialog(login, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::Form_SelecionaUnidade>())
{
    m_ui->setupUi(this);
    // Outer size 310 x 243 with a dialog frame: a client area of 302 x 216.
    setFixedSize(size());
    CentralizaNaTela(this);
    setFont(FonteDasJanelas(font()));

    m_ui->DBEdit2->setText(login->acesso()->NomeDoUsuario());
    if (modo == Modo::Informar)
        m_ui->GroupBoxUnidades->setTitle(QStringLiteral("VOCÊ ESTÁ NA UNIDADE"));
    RecordSet *unidades = login->acesso()->QryUnidades;
    m_ui->DBLookupComboBoxUnidades->setModel(login->acesso()->DSUnidades);
    m_ui->DBLookupComboBoxUnidades->setModelColumn(login->acesso()->QryUnidadesSIGLA->index());
    m_ui->DBLookupComboBoxUnidades->setCurrentIndex(unidades->recNo());
    // Picking a unit makes it the current row of the login window's list.
    connect(m_ui->DBLookupComboBoxUnidades, &QComboBox::currentIndexChanged, unidades, [unidades](int row) {
        if (row >= 0)
            unidades->moveTo(row);
    });
    // The display box covers the list's text, leaving its drop-down button to the right.
    m_unidade = new QDataWidgetMapper(this);
    m_unidade->setModel(login->acesso()->DSUnidades);
    m_unidade->addMapping(m_ui->DBEdit1, login->acesso()->QryUnidadesSIGLA->index());
    m_unidade->setCurrentIndex(unidades->recNo());
    connect(unidades, &RecordSet::currentRowChanged, m_unidade, &QDataWidgetMapper::setCurrentIndex);

    m_ui->btnOK->setIcon(icone(Icone::Ok));
    // Enter anywhere in the dialog, the list included, works OK as the default button.
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);

    QFont warning = m_ui->Label1->font();
    warning.setBold(true);
    warning.setPixelSize(13);
    // Narrower letters where the desktop's font would not fit the line.
    if (QFontMetrics(warning).horizontalAdvance(m_ui->Label1->text()) > width() - 8)
        warning.setStretch(QFont::SemiCondensed);
    m_ui->Label1->setFont(warning);
    m_ui->Label1->adjustSize();

    if (modo == Modo::Escolher) {
        m_ui->DBLookupComboBoxUnidades->setFocus();
    } else {
        m_ui->DBLookupComboBoxUnidades->hide();
        m_ui->btnOK->setFocus();
    }
}

TForm_SelecionaUnidade::~TForm_SelecionaUnidade() = default;

void TForm_SelecionaUnidade::keyPressEvent(QKeyEvent *event)
{
    // The dialog closes by OK only; Enter, in the list too, works OK as the default button.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
