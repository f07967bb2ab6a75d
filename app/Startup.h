#pragma once

#include <QStringList>

class QApplication;

// The program runs only when its first argument is exactly this switch.
bool ChaveDePartidaPresente(const QStringList &arguments);

// The program's start-up: switch, splash, data module, hidden main window,
// login, then the event loop or the end. Returns the process's exit code:
// 0 without the switch or after a run that ended with the main window, 1
// when the program ended before its main window (a settings file or a
// database that cannot be used, a login that failed or was cancelled).
int IniciaPrograma(QApplication &app);
