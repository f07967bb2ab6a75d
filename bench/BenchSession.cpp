#include "BenchSession.h"

#include "data/Session.h"

void connectBench(Session &session, bool postgres, const QString &file)
{
    ConnectionSettings settings;
    if (postgres) {
        settings.backend = ConnectionSettings::Backend::Postgres;
        settings.host = qEnvironmentVariable("PGHOST");
        settings.port = qEnvironmentVariableIntValue("PGPORT");
        settings.user = qEnvironmentVariable("PGUSER");
        settings.database = qEnvironmentVariable("PGDATABASE");
    } else {
        settings.file = file;
    }
    session.setSettings(settings);
    session.setAutoCommit(false);
    session.connect();
}
