#include "BenchSession.h"

#include "data/Session.h"

ConnectionSettings benchSettings(bool postgres, const QString &file)
{
    ConnectionSettings settings;
    // Generating a million rows takes longer than any statement of the
    // program may; no figure measured depends on the limit.
    settings.statementTimeout = 3600;
    if (postgres) {
        settings.backend = ConnectionSettings::Backend::Postgres;
        settings.host = qEnvironmentVariable("PGHOST");
        settings.port = qEnvironmentVariableIntValue("PGPORT");
        settings.user = qEnvironmentVariable("PGUSER");
        settings.database = qEnvironmentVariable("PGDATABASE");
    } else {
        settings.file = file;
        settings.mayCreate = true;  // the benchmark makes its own database
    }
    return settings;
}

QString benchFile(const QStringList &arguments, const QString &temporaryFolder, const QString &name)
{
    const int keep = arguments.indexOf(QStringLiteral("--keep"));
    const QString folder = keep > 0 && keep + 1 < arguments.size() ? arguments.at(keep + 1) : temporaryFolder;
    return folder + u'/' + name;
}

void connectBench(Session &session, bool postgres, const QString &file)
{
    session.setSettings(benchSettings(postgres, file));
    session.setAutoCommit(false);
    session.connect();
}

void vacuumAtRest(Session &session, const QString &tables)
{
    // The throwaway server commits without waiting for the disk, and a page
    // is marked visible only once the commits of its rows are written: the
    // checkpoint writes them first.
    session.runScript(QStringLiteral("CHECKPOINT"));
    session.runScript(QStringLiteral("VACUUM ANALYZE ") + tables);
}
