/*
 * Derives the executable name used for the authorisation look-up, and maps a profile letter to the
 * way the run's unit is chosen.
 */
#include "Autorizacao.h"

#include <QFileInfo>

QString NomeAplicacao(const QString &executablePath, const QStringList &arguments)
{
    QString name = QFileInfo(executablePath).fileName();
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("//OEPMOT"))
        name = (name.left(qMax(0, int(name.size()) - 7)) + QLatin1String("exe")).toUpper();
    return name;
}

ModoUnidade ModoDoPerfil(const QString &perfil)
{
    // Letters compare case-sensitively, so "a" gives Nenhuma.
    if (perfil == QLatin1String("A"))
        return ModoUnidade::Escolher;
    if (perfil == QLatin1String("U"))
        return ModoUnidade::Informar;
    if (perfil == QLatin1String("C") || perfil == QLatin1String("G") || perfil == QLatin1String("D"))
        return ModoUnidade::Propria;
    return ModoUnidade::Nenhuma;
}
