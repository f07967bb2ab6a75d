#pragma once

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

// What the routing window and the movement viewer share: the box for the
// short number with its look-up button, and the panel of the dossier's
// read-only fields.

// Gives the object its name.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// A label with its text at (left, top) of its parent.
QLabel *rotulo(const char *name, const QString &text, QWidget *parent, int left, int top);

struct ControlesNumero
{
    QLabel *Label1;
    QLineEdit *Edit1;
    QToolButton *SpeedButton10;
    QLabel *Label2;
};
// "Nº do Processo:", the box of at most 11 characters, the button and the example.
ControlesNumero criaControlesNumero(QWidget *painel);

struct PainelProcesso
{
    QFrame *Panel5;
    QLabel *Label5, *Label6;
    QLineEdit *DBEdit2;
    QPlainTextEdit *DBMemo1;
};
// The framed panel in small maroon type with the interested party, in
// capitals on a light grey field, and the subject; read-only.
PainelProcesso criaPainelProcesso(QWidget *painel, int altura);
// Makes a read-only line of the dossier's panel show its text in capitals,
// from its beginning.
void campoMaiusculo(QLineEdit *edit);
