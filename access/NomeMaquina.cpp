/*
 * Finds the workstation's name: on Windows the first non-empty ComputerName value among three
 * registry keys tried in order, elsewhere the host name.
 */
#include "NomeMaquina.h"

#include <QSysInfo>

#ifdef Q_OS_WIN
#include <QSettings>

QString ObtemNomeMaquina()
{
    static const char *const keys[] = {
        "HKEY_CURRENT_USER\\SOFTWARE\\MICROSOFT\\WINDOWS MEDIA\\WMSDK\\General",
        "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VXD\\VNETSUP",
        "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Control\\ComputerName\\ComputerName",
    };
    for (const char *key : keys) {
        // Reading through QSettings never creates the key.
        const QString name =
            QSettings(QLatin1String(key), QSettings::NativeFormat).value(QStringLiteral("ComputerName")).toString();
        if (!name.isEmpty())
            return name;
    }
    // Empty when no key holds a name; the login then ends the run.
    return QString();
}
#else
QString ObtemNomeMaquina()
{
    return QSysInfo::machineHostName();
}
#endif
