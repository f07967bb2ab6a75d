#include "ConnectionSettings.h"

#include "DbError.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString pick(const QSettings &ini, const char *key, const char *env, const QString &fallback = {})
{
    const QByteArray fromEnv = qgetenv(env);
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return ini.value(QLatin1String(key), fallback).toString();
}

// A timeout in whole seconds, at least 1.
int seconds(const QSettings &ini, const char *key, const char *env, int fallback)
{
    const QString text = pick(ini, key, env, QString::number(fallback)).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        throw DbError(QStringLiteral("Valor inválido para %1 na configuração: %2 (segundos, a partir de 1)")
                          .arg(QLatin1String(key), text));
    return value;
}

} // namespace

QString ConnectionSettings::settingsFilePath()
{
    const QByteArray explicitPath = qgetenv("VORN_CONFIG");
    if (!explicitPath.isEmpty())
        return QString::fromLocal8Bit(explicitPath);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/vorn/vorn.ini");
}

QString ConnectionSettings::defaultSqliteFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/vorn/vorn.sqlite");
}

ConnectionSettings::Backend ConnectionSettings::backendFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("sqlite"))
        return Backend::Sqlite;
    if (n == QLatin1String("postgres") || n == QLatin1String("postgresql"))
        return Backend::Postgres;
    if (n == QLatin1String("oracle"))
        return Backend::Oracle;
    throw DbError(QStringLiteral("Banco de dados desconhecido na configuração: %1").arg(name));
}

QString ConnectionSettings::backendName(Backend backend)
{
    switch (backend) {
    case Backend::Sqlite: return QStringLiteral("sqlite");
    case Backend::Postgres: return QStringLiteral("postgres");
    case Backend::Oracle: return QStringLiteral("oracle");
    }
    return {};
}

ConnectionSettings ConnectionSettings::load()
{
    const QSettings ini(settingsFilePath(), QSettings::IniFormat);
    ConnectionSettings s;
    s.backend = backendFromName(pick(ini, "database/backend", "VORN_DB_BACKEND"));
    s.file = pick(ini, "database/file", "VORN_DB_FILE", defaultSqliteFile());
    s.host = pick(ini, "database/host", "VORN_DB_HOST");
    s.port = pick(ini, "database/port", "VORN_DB_PORT", QStringLiteral("0")).toInt();
    s.database = pick(ini, "database/name", "VORN_DB_NAME");
    s.user = pick(ini, "database/user", "VORN_DB_USER");
    s.password = pick(ini, "database/password", "VORN_DB_PASSWORD");
    s.connectTimeout = seconds(ini, "database/connect_timeout", "VORN_DB_CONNECT_TIMEOUT", s.connectTimeout);
    s.statementTimeout = seconds(ini, "database/statement_timeout", "VORN_DB_STATEMENT_TIMEOUT", s.statementTimeout);
    return s;
}
