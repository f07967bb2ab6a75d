#include "OracleDialect.h"

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

void OracleDialect::open(QSqlDatabase &db, const ConnectionSettings &settings) const
{
    // The main session names a net service; the login session a host.
    db.setDatabaseName(settings.database);
    db.setHostName(settings.host);
    if (settings.port > 0)
        db.setPort(settings.port);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    if (!db.open())
        throw DbError(serverMessage(db.lastError()));
    // A link made again after the login works for the same staff member.
    if (settings.codUsuario != 0) {
        QSqlQuery query(db);
        query.prepare(sessionUserSql());
        query.bindValue(QStringLiteral(":CODUSUARIO"), settings.codUsuario);
        if (!query.exec())
            throw DbError(serverMessage(query.lastError()));
    }
}

QString OracleDialect::procedureCall(const QString &name, const QString &args) const
{
    return QStringLiteral("begin %1(%2); end;").arg(name, args);
}

namespace {

void check(bool ok, QSqlDatabase &db)
{
    if (!ok)
        throw DbError(serverMessage(db.lastError()));
}

}  // namespace

void OracleDialect::begin(QSqlDatabase &db) const
{
    check(db.transaction(), db);
}
void OracleDialect::commit(QSqlDatabase &db) const
{
    check(db.commit(), db);
}
void OracleDialect::rollback(QSqlDatabase &db) const
{
    check(db.rollback(), db);
}
