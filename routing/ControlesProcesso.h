#pragma once

#include <QString>

class Field;
class QObject;
class Session;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class RecordSet;

// What the routing window and the movement viewer share: the dossier's
// fields as the view of dossiers gives them, the box for the short number
// with its look-up button, and the panel of the dossier's read-only fields.

// Gives the object its name.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// A label with its text at (left, top) of its parent.
QLabel *rotulo(const char *name, const QString &text, QWidget *parent, int left, int top);

// A read-only query of the window on the session, named after its member.
RecordSet *criaConsulta(Session *session, QObject *parent, const char *name, const QString &sql);

struct CamposDadosProcesso
{
    Field *CODPROCESSO, *NOMEINTERESSADO, *ASSUNTO, *DESTINO;
};
// Declares the four fields on the query, each named after the query.
CamposDadosProcesso criaCamposDadosProcesso(RecordSet *query);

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
// A read-only line of the panel that shows its text in capitals, from its beginning.
QLineEdit *criaCampoMaiusculo(QWidget *panel5, const char *name, int left, int top);
