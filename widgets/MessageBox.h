#pragma once

#include <QList>
#include <QString>

class QWidget;

// The message boxes of the system, in one place so that every window shows
// them alike.
namespace MessageBox {

// The access-control windows' box: caption "Atenção", information icon, OK.
void Atencao(QWidget *parent, const QString &text);

// The application's default error box, which shows a database error with
// the server's own message.
void Erro(QWidget *parent, const QString &text);

// The dossier window's plain box: the text and OK, no icon.
void Simples(QWidget *parent, const QString &text);

// The standard message dialog of the registry and search windows, titled by
// its kind and with the buttons asked for ("&Yes", "&No", "OK", "Cancel").
enum class Tipo { Warning, Error, Information, Confirmation };
enum Botao { Yes = 0x1, No = 0x2, Ok = 0x4, Cancel = 0x8 };
// Returns the button pressed; closing the box by its title bar or Esc
// answers Cancel when offered, else No when offered, else OK.
Botao Dialogo(QWidget *parent, const QString &text, Tipo tipo, int botoes);

// A box as it would have been shown: its caption, its icon and its text.
struct Caixa
{
    QString titulo;
    int icone;  // QMessageBox::Icon
    QString texto;
};

// For tests: the next box is not shown but answered at once with `resposta`
// (OK for the boxes that have only OK), and kept for caixasRespondidas().
// Answers queue up in the order given.
void setNextAnswer(Botao resposta);
// The boxes answered so far through setNextAnswer, the oldest first; taken
// out by this call.
QList<Caixa> caixasRespondidas();
// Answers still waiting for a box.
int respostasPendentes();
// Drops the answers still waiting (a test that ends before its boxes came).
void descartaRespostas();

}  // namespace MessageBox
