#pragma once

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

} // namespace MessageBox
