#pragma once

#include <QString>
#include <functional>
#include <optional>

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

// For tests: answers a box in place of the person, with the button pressed
// (OK for the boxes that have only OK), or with nothing to let the box show.
// None is set in the program: every box shows.
using Respondente = std::function<std::optional<Botao>(const Caixa &)>;
void setRespondente(Respondente respondente);

}  // namespace MessageBox
