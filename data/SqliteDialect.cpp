#include "SqliteDialect.h"

#include "ArquivoLocal.h"
#include "CapitalForms.h"
#include "DbError.h"
#include "SqliteFunctions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <algorithm>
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

// The embedded database types a column by its declared type: dates are kept
// as text, numbers are read as double except columns declared INT.
FieldType typeOfDeclared(const QByteArray &declared)
{
    const QByteArray d = declared.toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        return FieldType::DateTime;
    if (d == "INT" || d == "INT4")
        return FieldType::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return FieldType::String;
    return FieldType::Float;
}

// The width of a declared text type, as in VARCHAR(30); 0 when none.
int sizeOfDeclared(const QByteArray &declared)
{
    const int open = declared.indexOf('(');
    const int close = declared.indexOf(')', open);
    return open < 0 || close < 0 ? 0 : declared.mid(open + 1, close - open - 1).trimmed().toInt();
}

// What SQLite's upper, after the replacements of the indexed expression,
// makes of a text whose vorn_upper begins with the value lies between two
// beginnings: at each place the least and the greatest character whose
// capital the value's character is (a lower-case letter typed is turned
// first, as vorn_upper turns the value). Empty when the value begins with a
// LIKE wildcard.
std::pair<QString, QString> expressionBounds(const QString &value, bool like)
{
    std::pair<QString, QString> bounds;
    for (const char32_t c : value.toUcs4()) {
        if (like && (c == U'%' || c == U'_'))
            break;
        const char32_t capital = QChar::toUpper(c);
        // Every form of an ASCII capital becomes it.
        const QList<char32_t> forms = capital < 0x80 ? QList<char32_t>{capital} : formsOfCapital(capital);
        bounds.first += QString::fromUcs4(&forms.first(), 1);
        bounds.second += QString::fromUcs4(&forms.last(), 1);
    }
    return bounds;
}

}  // namespace

namespace {

// Creates the database's folder and an empty file, both for the owner only:
// the file holds password digests. SQLite gives its -wal and -shm files the
// rights of the database file.
void createOwnerOnly(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo::exists(folder)) {
        // Every folder made on the way is the owner's only, whatever the umask:
        // each is created with its rights, not changed afterwards.
        QStringList faltam;
        for (QString f = folder; !QFileInfo::exists(f); f = QFileInfo(f).absolutePath())
            faltam.prepend(f);
        for (const QString &f : faltam)
            if (!QDir().mkdir(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) && !QFileInfo(f).isDir())
                throw DbError(QStringLiteral("A pasta %1 não pode ser criada.").arg(folder));
    }
    QFile created(path);
    // Another program creating the same file at the same time is no error.
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)
        && !file.exists())
        throw DbError(QStringLiteral("O banco de dados %1 não pode ser criado: %2").arg(path, created.errorString()));
}

void exec(sqlite3 *handle, const char *sql)
{
    char *error = nullptr;
    const int result = sqlite3_exec(handle, sql, nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        if ((result & 0xff) == SQLITE_BUSY)
            throw BusyError();
        throw DbError(message);
    }
}

// The staff member on whose behalf a connection made again works.
void defineUsuario(sqlite3 *handle, qint64 codUsuario)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO VORN_SESSAO (ID, CODUSUARIO) VALUES (1, ?)", -1,
                                &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(stmt, 1, codUsuario);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
}

}  // namespace

void SqliteDialect::open(QSqlDatabase &db, const ConnectionSettings &settings) const
{
    const QString what = QStringLiteral("O banco de dados");
    if (settings.mayCreate)
        createOwnerOnly(settings.file);
    else
        ArquivoLocal::exigeArquivo(settings.file, what);
    const QString path = QFileInfo(settings.file).absoluteFilePath();
    // Opened read-write without creating: a missing file is never replaced by an empty one.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_URI"));
    bool semTabelas = false;
    try {
        if (!db.open())
            throw DbError(db.lastError().text());
        sqlite3 *handle = handleOf(db);
        if (registerSqliteFunctions(handle) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
        // A file that is refused is left as it was: the journal mode, which
        // is written into the file, is set only on a database of the system.
        const bool temTabelas = hasSchema(db);
        semTabelas = !settings.mayCreate && !temTabelas;
        // case_sensitive_like makes LIKE compare as the institution's server
        // does, and keeps "column LIKE 'prefix%'" on the column's index.
        if (!semTabelas)
            exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
                         " PRAGMA case_sensitive_like=ON;");
        if (temTabelas && createSqliteSessionObjects(handle) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
        if (temTabelas && settings.codUsuario != 0)
            defineUsuario(handle, settings.codUsuario);
    } catch (const DbError &error) {
        throw DbError(QStringLiteral("%1 %2 não pode ser aberto: %3").arg(what, path, error.message()));
    }
    if (semTabelas)
        throw DbError(
            QStringLiteral("%1 %2 não tem as tabelas do sistema; crie-o com: vorn-db create --file %2").arg(what, path));
}

bool SqliteDialect::hasSchema(QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A file that is no database fails here with SQLite's own words.
    if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'VORN_USUARIOS'")))
        throw DbError(serverMessage(q.lastError()));
    return q.next();
}

bool SqliteDialect::limitStatements(QSqlDatabase &db, const Deadline *deadline) const
{
    sqlite3_progress_handler(handleOf(db), 10000, pastDeadline, const_cast<Deadline *>(deadline));
    return true;
}

void SqliteDialect::typeColumn(const QSqlQuery &query, int column, ColumnInfo *info, bool *undecided) const
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return;
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (const char *declared = stmt ? sqlite3_column_decltype(stmt, column) : nullptr) {
        info->type = typeOfDeclared(declared);
        info->size = info->type == FieldType::String ? sizeOfDeclared(declared) : 0;
        return;
    }
    // A column of an expression has no declared type: a number is a double,
    // whatever its first value holds; an empty first value decides nothing.
    const QMetaType type = query.record().field(column).metaType();
    if (type.isValid() && info->type != FieldType::String)
        info->type = FieldType::Float;
    else if (!type.isValid())
        *undecided = true;
}

bool SqliteDialect::isBusy(const QSqlError &error) const
{
    // The driver gives SQLite's primary result code.
    return error.nativeErrorCode() == QString::number(SQLITE_BUSY);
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
    exec(handleOf(db), script.toUtf8().constData());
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

QString SqliteDialect::capitalsRange(const CapitalsSearch &search) const
{
    // "vorn_upper(col) LIKE 'AB%'" cannot use an index: no index can be built
    // on a function that only this program registers without going wrong when
    // another program writes the file. It implies ranges on an expression of
    // SQLite's own functions, which the schema indexes for the searched
    // columns: vorn_upper maps one character to one, SQLite's upper turns the
    // ASCII letters only, and the replacements bring the dotless i and the
    // long s (whose capitals are ASCII) to I and S first. So each leading
    // character of the value (up to a LIKE wildcard) starts the expression
    // of a matching row as one of the characters whose capital it is, and
    // one range holds every such beginning.
    const auto [least, greatest] = expressionBounds(search.value, search.like);
    if (least.isEmpty())
        return {};
    const QString expression = QStringLiteral("upper(replace(replace(%1, 'ı', 'I'), 'ſ', 'S'))").arg(search.column);
    return QStringLiteral("%1 >= %2 AND %1 < %3")
        .arg(expression, textLiteral(least), textLiteral(followingText(greatest)));
}

QString SqliteDialect::orderedRangePlanSql(const QString &table, const QString &column) const
{
    // The names come from the program's own statement; only plain ones are
    // written into the question.
    if (!isPlainName(table) || !isPlainName(column))
        return {};
    return QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2 >= :DE AND %2 < :ATE ORDER BY %2")
        .arg(table, column);
}

bool SqliteDialect::walksInOrder(const QStringList &steps) const
{
    return !steps.isEmpty() && steps.first().startsWith(QLatin1String("SEARCH "))
           && !steps.join(u'\n').contains(QLatin1String("TEMP B-TREE"));
}
