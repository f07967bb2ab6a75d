/*
 * Gives each test a fresh database on the backend chosen by the environment. fresh() builds a
 * template once per process, SQLite as a file in a process-wide temporary folder, PostgreSQL as a
 * database on the server, then copies it under a new serial number for each call.
 * exportToEnvironment points the program's own settings reading at that copy, and session and
 * scalar give the test its own connection and one-value queries.
 */
#include "TestDatabase.h"

#include "data/DatabaseAdmin.h"
#include "data/RecordSet.h"
#include "data/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

ConnectionSettings postgresServer(const QString &database)
{
    ConnectionSettings s;
    s.backend = ConnectionSettings::Backend::Postgres;
    s.host = qEnvironmentVariable("PGHOST", QStringLiteral("/tmp"));
    // Zero when PGPORT is unset; exportToEnvironment then exports an empty port.
    s.port = qEnvironmentVariableIntValue("PGPORT");
    s.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
    s.password = qEnvironmentVariable("PGPASSWORD");
    s.database = database;
    return s;
}

QString tag()
{
    // The process id keeps database names apart when several test processes share one server.
    return QString::number(QCoreApplication::applicationPid());
}

QTemporaryDir &folder()
{
    // Static, so the template and every copy live until the process exits and the folder is
    // removed.
    static QTemporaryDir dir;
    return dir;
}

void build(ConnectionSettings settings)
{
    settings.mayCreate = true;
    // A local session, so its connection is closed when build returns, before the template is
    // copied.
    Session session;
    session.setSettings(settings);
    session.connect();
    DatabaseAdmin::create(session, true);
}

}  // namespace

namespace TestDatabase {

ConnectionSettings::Backend backend()
{
    return ConnectionSettings::backendFromName(qEnvironmentVariable("VORN_TEST_BACKEND"));
}

QString backendName()
{
    return ConnectionSettings::backendName(backend());
}

ConnectionSettings fresh()
{
    static int serial = 0;
    ++serial;
    if (backend() == ConnectionSettings::Backend::Postgres) {
        static bool templateBuilt = false;
        const QString templ = QStringLiteral("vorn_tpl_") + tag();
        if (!templateBuilt) {
            DatabaseAdmin::createPostgresDatabase(postgresServer(templ), true);
            build(postgresServer(templ));
            templateBuilt = true;
        }
        // The third call in process 4321 names its database vorn_t4321_3.
        const QString name = QStringLiteral("vorn_t%1_%2").arg(tag()).arg(serial);
        Session admin;
        // The admin session works from the postgres database, not from the template being copied.
        admin.setSettings(postgresServer(QStringLiteral("postgres")));
        admin.connect();
        // Dropped first so a database left by an earlier process with the same id does not stop
        // the creation.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, templ));
        return postgresServer(name);
    }
    ConnectionSettings s;
    s.backend = ConnectionSettings::Backend::Sqlite;
    const QString templ = folder().filePath(QStringLiteral("template.sqlite"));
    // The template is built only when its file is not there yet, so once per process.
    if (!QFile::exists(templ)) {
        s.file = templ;
        build(s);
    }
    s.file = folder().filePath(QStringLiteral("t%1.sqlite").arg(serial));
    QFile::copy(templ, s.file);
    return s;
}

void exportToEnvironment(const ConnectionSettings &settings)
{
    // An empty settings file: every value comes from the environment.
    const QString empty = folder().filePath(QStringLiteral("empty-settings.ini"));
    // Opening for writing creates the file, or empties it.
    QFile(empty).open(QIODevice::WriteOnly);
    qputenv("VORN_CONFIG", empty.toUtf8());
    // Every variable is set, empty ones included, so values from an earlier call never linger.
    qputenv("VORN_DB_BACKEND", ConnectionSettings::backendName(settings.backend).toUtf8());
    qputenv("VORN_DB_FILE", settings.file.toUtf8());
    qputenv("VORN_DB_HOST", settings.host.toUtf8());
    qputenv("VORN_DB_PORT", settings.port ? QByteArray::number(settings.port) : QByteArray());
    qputenv("VORN_DB_NAME", settings.database.toUtf8());
    qputenv("VORN_DB_USER", settings.user.toUtf8());
    qputenv("VORN_DB_PASSWORD", settings.password.toUtf8());
}

std::unique_ptr<Session> session(const ConnectionSettings &settings, bool autoCommit)
{
    auto s = std::make_unique<Session>();
    s->setSettings(settings);
    s->setAutoCommit(autoCommit);
    s->connect();
    return s;
}

QVariant scalar(Session &session, const QString &sql, const Params &params)
{
    RecordSet rs(&session);
    rs.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        rs.setParam(it.key(), it.value());
    rs.open();
    // An empty result gives an invalid QVariant.
    return rs.isEmpty() ? QVariant() : rs.currentValue(0);
}

}  // namespace TestDatabase
