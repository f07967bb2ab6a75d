#include "PostgresDialect.h"

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

void PostgresDialect::open(QSqlDatabase &db, const ConnectionSettings &settings) const
{
    db.setHostName(settings.host);
    if (settings.port > 0)
        db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    if (!db.open())
        throw DbError(serverMessage(db.lastError()));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET standard_conforming_strings = on")))
        throw DbError(serverMessage(q.lastError()));
}

QString PostgresDialect::functionName(const QString &upperName) const
{
    // The server's TO_CHAR month names and one-argument TO_NUMBER live in
    // functions of the schema.
    if (upperName == QLatin1String("TO_CHAR"))
        return QStringLiteral("vorn_to_char");
    if (upperName == QLatin1String("TO_NUMBER"))
        return QStringLiteral("vorn_to_number");
    return {};
}

QString PostgresDialect::procedureCall(const QString &name, const QString &args) const
{
    return QStringLiteral("CALL %1(%2)").arg(name, args);
}
