#pragma once

#include "ConnectionSettings.h"

class Session;

// Creates the database objects of the system: the schema of the embedded
// database or of the shared server, and the demo data set.
namespace DatabaseAdmin {

void createSchema(Session &session);
void loadDemoData(Session &session);
bool hasSchema(Session &session);

// PostgreSQL: creates the database named in the settings (connecting to the
// server's "postgres" database), dropping it first when asked.
void createPostgresDatabase(const ConnectionSettings &settings, bool dropFirst);

// The embedded database is created with its schema on first use.
void createEmbeddedIfMissing(const ConnectionSettings &settings);

} // namespace DatabaseAdmin
