// The window tests run with Qt's translations for the system's language
// installed, as the program's start-up installs them, so that a suite run
// under LANG=pt_BR.UTF-8 sees the windows as a Brazilian workstation does.

#include "app/TraducoesDoQt.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

void instalaTraducoes()
{
    InstalaTraducoesDoQt(QLocale::system());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(instalaTraducoes)
