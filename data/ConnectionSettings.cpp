/*
 * Builds the connection settings from an INI file and the environment. load() first checks the
 * file itself, then reads each value through pick(): a non-empty environment variable wins over
 * the file, and the file wins over the built-in default. Any value that cannot be used throws
 * SettingsError. A returned ConnectionSettings therefore has a known backend, a port of 0 or 1 to
 * 65535, and timeouts of at least one second.
 */
#include "ConnectionSettings.h"

#include "ArquivoLocal.h"
#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

QString pick(const QSettings &ini, const char *key, const char *env, const QString &fallback = {})
{
    // A variable that is set but empty counts as unset, so it cannot blank a value that comes from
    // the file.
    const QByteArray fromEnv = qgetenv(env);
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return ini.value(QLatin1String(key), fallback).toString();
}

// A settings file is UTF-8 text; QSettings would take most binary garbage
// as keys it does not know.
bool isText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened passes only when it does not exist, as the optional default
    // file may not; a present but unopenable file fails.
    if (!file.open(QIODevice::ReadOnly))
        return !file.exists();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    // Invalid UTF-8 or a NUL character marks the file as binary rather than settings text.
    return !utf8.hasError() && !text.contains(QChar(0));
}

// A timeout in whole seconds, at least 1.
int seconds(const QSettings &ini, const char *key, const char *env, int fallback)
{
    // The fallback is the default as text, so a missing key gives it back: with no key, 30 reads
    // as 30, while "0" or "abc" throws with the key named.
    const QString text = pick(ini, key, env, QString::number(fallback)).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        throw SettingsError(QStringLiteral("Valor inválido para %1 na configuração: %2 (segundos, a partir de 1)")
                                .arg(QLatin1String(key), text));
    return value;
}

}  // namespace

QString ConnectionSettings::settingsFilePath()
{
    // A VORN_CONFIG that is set but empty falls back to the file in the user's configuration
    // folder.
    const QByteArray explicitPath = qgetenv("VORN_CONFIG");
    if (!explicitPath.isEmpty())
        return QString::fromLocal8Bit(explicitPath);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vorn/vorn.ini");
}

QString ConnectionSettings::defaultSqliteFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vorn/vorn.sqlite");
}

ConnectionSettings::Backend ConnectionSettings::backendFromName(const QString &name)
{
    // Case and surrounding spaces are ignored; an empty name, as when neither the file nor the
    // environment gives one, picks SQLite.
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("sqlite"))
        return Backend::Sqlite;
    if (n == QLatin1String("postgres") || n == QLatin1String("postgresql"))
        return Backend::Postgres;
    if (n == QLatin1String("oracle"))
        return Backend::Oracle;
    throw SettingsError(QStringLiteral("Banco de dados desconhecido na configuração: %1").arg(name));
}

QString ConnectionSettings::backendName(Backend backend)
{
    switch (backend) {
    case Backend::Sqlite:
        return QStringLiteral("sqlite");
    case Backend::Postgres:
        return QStringLiteral("postgres");
    case Backend::Oracle:
        return QStringLiteral("oracle");
    }
    return {};
}

ConnectionSettings ConnectionSettings::load()
{
    const QString path = settingsFilePath();
    const QString name = QStringLiteral("O arquivo de configuração");
    // The default file is optional; a file named in VORN_CONFIG must be there.
    if (!qEnvironmentVariableIsEmpty("VORN_CONFIG") || QFileInfo::exists(path))
        if (const QString problema = ArquivoLocal::problemaDoArquivo(path, name, true); !problema.isEmpty())
            throw SettingsError(problema);
    const QSettings ini(path, QSettings::IniFormat);
    // QSettings alone accepts most binary content, so isText is checked as well; an absent default
    // file passes, and every value then comes from the environment or the defaults.
    if (ini.status() != QSettings::NoError || !isText(path))
        throw SettingsError(QStringLiteral("%1 %2 não pode ser lido como configuração.").arg(name, path));
    // As with the PostgreSQL client's password file: a password that others
    // can read is refused, not used.
    if (ini.contains(QStringLiteral("database/password")) && !ArquivoLocal::soDoDono(path))
        throw SettingsError(QStringLiteral("%1 %2 guarda uma senha e pode ser lido por outros usuários. "
                                           "Restrinja-o ao dono: chmod 600 %2")
                                .arg(name, path));
    // Fields not read below, such as mayCreate and codUsuario, keep their declared defaults; the
    // timeouts pass their own defaults as fallbacks.
    ConnectionSettings s;
    s.backend = backendFromName(pick(ini, "database/backend", "VORN_DB_BACKEND"));
    s.file = pick(ini, "database/file", "VORN_DB_FILE", defaultSqliteFile());
    s.host = pick(ini, "database/host", "VORN_DB_HOST");
    s.port = portFromText(pick(ini, "database/port", "VORN_DB_PORT"));
    s.database = pick(ini, "database/name", "VORN_DB_NAME");
    s.user = pick(ini, "database/user", "VORN_DB_USER");
    s.password = pick(ini, "database/password", "VORN_DB_PASSWORD");
    s.connectTimeout = seconds(ini, "database/connect_timeout", "VORN_DB_CONNECT_TIMEOUT", s.connectTimeout);
    s.statementTimeout = seconds(ini, "database/statement_timeout", "VORN_DB_STATEMENT_TIMEOUT", s.statementTimeout);
    return s;
}

int ConnectionSettings::portFromText(const QString &text)
{
    // Empty or blank means no port was given, returned as 0.
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // For example " 8080 " gives 8080, while "0" or "70000" throws, quoting the text as it was
    // written.
    if (!ok || port < 1 || port > 65535)
        throw SettingsError(QStringLiteral("Porta inválida na configuração: %1").arg(text));
    return port;
}
