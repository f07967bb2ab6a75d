#include "SqliteDialect.h"

#include "DbError.h"
#include "SqliteFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <sqlite3.h>

namespace {

sqlite3 *handleOf(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Conexão SQLite sem acesso ao banco"));
    return *static_cast<sqlite3 *const *>(v.constData());
}

// Called by the embedded database every few thousand steps of a statement:
// a non-zero answer interrupts it.
int pastDeadline(void *deadline)
{
    return std::chrono::steady_clock::now() >= *static_cast<const QtSqlDialect::Deadline *>(deadline) ? 1 : 0;
}

} // namespace

void SqliteDialect::open(QSqlDatabase &db, const ConnectionSettings &settings) const
{
    const QFileInfo file(settings.file);
    QDir().mkpath(file.absolutePath());
    db.setDatabaseName(settings.file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw DbError(db.lastError().text());
    sqlite3 *handle = handleOf(db);
    if (registerSqliteFunctions(handle) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
    // case_sensitive_like makes LIKE compare as the institution's server
    // does, and keeps "column LIKE 'prefix%'" on the column's index.
    char *error = nullptr;
    if (sqlite3_exec(handle,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
                     " PRAGMA case_sensitive_like=ON;",
                     nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw DbError(message);
    }
}

bool SqliteDialect::limitStatements(QSqlDatabase &db, const Deadline *deadline) const
{
    sqlite3_progress_handler(handleOf(db), 10000, pastDeadline, const_cast<Deadline *>(deadline));
    return true;
}

bool SqliteDialect::declaredType(const QSqlQuery &query, int column, FieldType *type) const
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return false;
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(handle.constData());
    const char *declared = stmt ? sqlite3_column_decltype(stmt, column) : nullptr;
    if (!declared)
        return false;
    // Numbers are read as double except columns declared INT.
    const QByteArray d = QByteArray(declared).toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        *type = FieldType::DateTime;
    else if (d == "INT" || d == "INT4")
        *type = FieldType::Integer;
    else if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        *type = FieldType::String;
    else
        *type = FieldType::Float;
    return true;
}

void SqliteDialect::begin(QSqlDatabase &db) const
{
    runScript(db, QStringLiteral("BEGIN IMMEDIATE"));
}

QVariant SqliteDialect::toDbValue(const QVariant &value) const
{
    if (value.isNull())
        return value;
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    return value;
}

void SqliteDialect::runScript(QSqlDatabase &db, const QString &script) const
{
    sqlite3 *handle = handleOf(db);
    char *error = nullptr;
    if (sqlite3_exec(handle, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw DbError(message);
    }
}

QString SqliteDialect::procedureCall(const QString &name, const QString &args) const
{
    // A procedure of the embedded database is a view whose INSTEAD OF INSERT
    // trigger holds the body.
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, args);
}
