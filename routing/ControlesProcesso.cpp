#include "ControlesProcesso.h"

#include "widgets/Icones.h"
#include "widgets/Maiusculas.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

QLabel *rotulo(const char *name, const QString &text, QWidget *parent, int left, int top)
{
    auto *label = named(new QLabel(text, parent), name);
    label->move(left, top);
    return label;
}

ControlesNumero criaControlesNumero(QWidget *painel)
{
    ControlesNumero c;
    c.Label1 = rotulo("Label1", QStringLiteral("Nº do Processo:"), painel, 11, 14);
    c.Edit1 = named(new QLineEdit(painel), "Edit1");
    c.Edit1->setGeometry(11, 30, 109, 21);
    c.Edit1->setMaxLength(11);
    c.SpeedButton10 = named(new QToolButton(painel), "SpeedButton10");
    c.SpeedButton10->setGeometry(122, 28, 38, 37);
    c.SpeedButton10->setIcon(icone(Icone::Lupa));
    c.SpeedButton10->setIconSize(QSize(24, 24));
    c.SpeedButton10->setAutoRaise(true);
    c.SpeedButton10->setFocusPolicy(Qt::NoFocus);
    c.Label2 = rotulo("Label2", QStringLiteral("Ex. 000060/2003"), painel, 34, 53);
    return c;
}

PainelProcesso criaPainelProcesso(QWidget *painel, int altura)
{
    PainelProcesso p;
    p.Panel5 = named(new QFrame(painel), "Panel5");
    p.Panel5->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p.Panel5->setGeometry(165, 8, 234, altura);
    QFont small = painel->font();
    small.setPointSize(7);
    p.Panel5->setFont(small);
    QPalette maroon = p.Panel5->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    maroon.setColor(QPalette::Text, QColor(128, 0, 0));
    p.Panel5->setPalette(maroon);
    p.Label5 = rotulo("Label5", QStringLiteral("Interessado"), p.Panel5, 7, 7);
    p.DBEdit2 = named(new QLineEdit(p.Panel5), "DBEdit2");
    p.DBEdit2->setGeometry(7, 23, 219, 19);
    p.DBEdit2->setReadOnly(true);
    campoMaiusculo(p.DBEdit2);
    QPalette grey = p.DBEdit2->palette();
    grey.setColor(QPalette::Base, QColor(212, 208, 200));
    p.DBEdit2->setPalette(grey);
    p.Label6 = rotulo("Label6", QStringLiteral("Assunto"), p.Panel5, 9, 51);
    p.DBMemo1 = named(new QPlainTextEdit(p.Panel5), "DBMemo1");
    p.DBMemo1->setGeometry(6, 65, 219, 89);
    p.DBMemo1->setReadOnly(true);
    return p;
}

void campoMaiusculo(QLineEdit *edit)
{
    edit->setValidator(new Maiusculas(edit));
    // A long text shows its beginning.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { edit->setCursorPosition(0); });
}
