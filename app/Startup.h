#pragma once

#include <QStringList>

class QApplication;

// The program runs only when its first argument is exactly this switch.
bool ChaveDePartidaPresente(const QStringList &arguments);

// The program's start-up: switch, splash, data module, hidden main window,
// login, then the event loop or the end. Returns the process's exit code.
int IniciaPrograma(QApplication &app);
