#include "DatabaseAdmin.h"

#include "DbError.h"
#include "Session.h"

#include <QFile>

// The scripts are resources of a static library, registered on first use.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace {

QString resource(const QString &path)
{
    static const bool registered = (initSchemaResources(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/db/") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("Script ausente: %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

QString folderOf(const Session &session)
{
    return session.settings().backend == ConnectionSettings::Backend::Postgres ? QStringLiteral("postgres")
                                                                               : QStringLiteral("sqlite");
}

void requireBuildable(const Session &session)
{
    if (session.settings().backend == ConnectionSettings::Backend::Oracle)
        throw UsageError(QStringLiteral("O esquema Oracle é criado pelo DBA com db/oracle/schema.sql"));
}

// A name that may go into DDL as it stands.
QString checkedIdentifier(const QString &name)
{
    if (name.isEmpty())
        throw SettingsError(QStringLiteral("Nome de banco de dados vazio"));
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            throw SettingsError(QStringLiteral("Nome de banco de dados inválido: %1").arg(name));
    return name;
}

}  // namespace

namespace DatabaseAdmin {

void createSchema(Session &session)
{
    requireBuildable(session);
    session.runScript(resource(folderOf(session) + QStringLiteral("/schema.sql")));
}

void loadDemoData(Session &session)
{
    requireBuildable(session);
    session.runScript(resource(QStringLiteral("demo.sql"))
                      + resource(folderOf(session) + QStringLiteral("/after_demo.sql")));
}

bool create(Session &session, bool demo)
{
    requireBuildable(session);
    // One transaction: a failed statement leaves no half schema, and of two
    // programs creating one database the second finds the first one's schema.
    session.startWriteTransaction();
    try {
        if (hasSchema(session)) {
            session.rollback();
            return false;
        }
        createSchema(session);
        if (demo)
            loadDemoData(session);
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
    return true;
}

void update(Session &session)
{
    requireBuildable(session);
    static const QString kMarca = QStringLiteral("-- vorn-db update:");
    const QString schema = resource(folderOf(session) + QStringLiteral("/schema.sql"));
    const int inicio = schema.indexOf(kMarca);
    if (inicio < 0)
        throw UsageError(QStringLiteral("Script sem a parte de atualização: %1/schema.sql").arg(folderOf(session)));
    session.startWriteTransaction();
    try {
        if (!hasSchema(session))
            throw DbError(QStringLiteral("O banco não tem as tabelas do sistema; crie-o com: vorn-db create"));
        session.runScript(schema.mid(inicio));
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
}

bool hasSchema(Session &session)
{
    try {
        auto cursor = session.openCursor(QStringLiteral("select CODPROCESSO from VORN_PROCESSOS where 0=1"));
        QVector<RowValues> rows;
        cursor->fetch(1, rows);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void createPostgresDatabase(const ConnectionSettings &settings, bool dropFirst)
{
    ConnectionSettings server = settings;
    server.database = QStringLiteral("postgres");
    Session admin;
    admin.setSettings(server);
    admin.connect();
    const QString name = checkedIdentifier(settings.database);
    if (dropFirst)
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    // Texts sort by code point, as on the embedded database, whatever locale
    // the cluster was made with; that order also lets the server sort with
    // plain byte comparisons. Capitals still follow the cluster's character
    // classes. From version 15 a cluster may take its order from ICU, which
    // the collation named here would not override.
    QVector<RowValues> versao;
    auto leitura = admin.openCursor(QStringLiteral("SELECT current_setting('server_version_num')::int"));
    leitura->fetch(1, versao);
    leitura->close();
    const bool provider = !versao.isEmpty() && versao.first().value(0).toInt() >= 150000;
    admin.execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C'%2 TEMPLATE template0")
                      .arg(name, provider ? QStringLiteral(" LOCALE_PROVIDER libc") : QString()));
}

}  // namespace DatabaseAdmin
