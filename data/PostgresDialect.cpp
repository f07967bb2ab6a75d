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
    // Statements are read through cursors, which the planner by default plans
    // for the first tenth of their rows. For the prefix searches of the search
    // windows ("UPPER(col) LIKE UPPER('x%') ORDER BY col") that walks the
    // column's index in order and filters, slow when the matches lie late in
    // that order; planning for half of the rows takes the search index and
    // sorts the matches instead, and still walks the index for a search that
    // matches everything (see bench/).
    QSqlQuery q(db);
    for (const QString &setting : {QStringLiteral("SET standard_conforming_strings = on"),
                                   QStringLiteral("SET cursor_tuple_fraction = 0.5")}) {
        if (!q.exec(setting))
            throw DbError(serverMessage(q.lastError()));
    }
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
