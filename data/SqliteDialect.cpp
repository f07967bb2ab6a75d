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
#include <sqlite3.h>

namespace {

sqlite3 *handleOf(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Conexão SQLite sem acesso ao banco"));
    return *static_cast<sqlite3 *const *>(v.constData());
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

QString SqliteDialect::functionName(const QString &upperName) const
{
    // Capitals over all letters ("josé" gives "JOSÉ"), registered on the connection.
    return upperName == QLatin1String("UPPER") ? QStringLiteral("vorn_upper") : QString();
}

QString SqliteDialect::capitalsRange(const QString &column, const QString &value, bool like) const
{
    // "vorn_upper(col) LIKE 'AB%'" cannot use an index: no index can be built
    // on a function that only this program registers without going wrong when
    // another program writes the file. It implies a range on an expression of
    // SQLite's own functions, which the schema indexes for the searched
    // columns: vorn_upper maps one character to one, and a character it turns
    // into an ASCII letter is that letter in either case, or the dotless i or
    // the long s, which the replacements bring to I and S before SQLite's
    // upper (ASCII only) runs. So the leading ASCII characters of the value
    // (up to a LIKE wildcard) start the capitals of every matching row.
    QString prefix;
    for (const QChar c : value) {
        if (c.unicode() >= 0x80 || (like && (c == u'%' || c == u'_')))
            break;
        prefix += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    }
    if (prefix.isEmpty())
        return {};
    QString next = prefix;
    next.back() = QChar(next.back().unicode() + 1);
    const QString expression = QStringLiteral("upper(replace(replace(%1, 'ı', 'I'), 'ſ', 'S'))").arg(column);
    return QStringLiteral("%1 >= %2 AND %1 < %3").arg(expression, literal(prefix), literal(next));
}
