#include "Startup.h"

#include "TraducoesDoQt.h"
#include "UPrincipal.h"
#include "USplash.h"

#include "access/USenha.h"
#include "data/ConnectionSettings.h"
#include "data/DbError.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QLocale>
#include <memory>
#include <optional>

bool ChaveDePartidaPresente(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("//OEPMOT");
}

namespace {

// The moves the program writes from now on record who made them. A failure
// is shown, and the program ends.
bool defineUsuarioDaSessao(TDM &dm, qint64 codUsuario)
{
    try {
        dm.Conexao->setUsuario(codUsuario);
        return true;
    } catch (const AppError &error) {
        MessageBox::Erro(nullptr, error.message());
        return false;
    }
}

}  // namespace

int IniciaPrograma(QApplication &app)
{
    if (!ChaveDePartidaPresente(app.arguments()))
        return 0;

    // The standard dialogs and menus in the workstation's language; without
    // Qt's translations for it they stay in English, which is said once.
    const QLocale idioma = QLocale::system();
    if (!InstalaTraducoesDoQt(idioma) && idioma.language() != QLocale::English && idioma.language() != QLocale::C)
        qWarning("Sem as traduções do Qt para %s: os diálogos padrão ficam em inglês.", qPrintable(idioma.name()));

    // Every window, the main one included, in the font the layouts are measured for.
    QApplication::setFont(FonteDasJanelas(QApplication::font()));
    auto splash = std::make_unique<TFSplash>();
    splash->show();
    splash->repaint();
    // The program's name as the desktop shows it. Set as the application's
    // name, not its display name, which X11 would append to every window title.
    QCoreApplication::setApplicationName(QStringLiteral("Vorlane - Tramix"));

    std::unique_ptr<TDM> dataModule;
    try {
        dataModule = std::make_unique<TDM>(ConnectionSettings::load());
    } catch (const AppError &error) {
        splash.reset();
        MessageBox::Erro(nullptr, error.message());
        return 1;
    }

    splash->Avanca(50);
    splash->MostraStatus(QStringLiteral("Carregando Aplicação..."));
    splash->Avanca(50);
    splash.reset();

    // A program that did not get to its main window ends with status 1.
    int exitCode = 1;
    if (const std::optional<SessionContext> contexto = TFrmSenha::AutenticaUsuario()) {
        if (defineUsuarioDaSessao(*dataModule, contexto->CodUsuario)) {
            // The main window and every window it opens work with what the login found.
            TFPrincipal mainWindow(dataModule.get(), *contexto);
            mainWindow.showMaximized();
            exitCode = app.exec();
        }
    }
    return exitCode;
}
