#pragma once

#include "ConnectionSettings.h"

class Session;

// Creates the database objects of the system: the schema of the embedded
// database or of the shared server, and the demo data set.
namespace DatabaseAdmin {

void createSchema(Session &session);
void loadDemoData(Session &session);
bool hasSchema(Session &session);
// The schema, and the demo data when asked, all or nothing. Returns false,
// doing nothing, when the database already has the schema.
bool create(Session &session, bool demo);

// PostgreSQL: creates the database named in the settings (connecting to the
// server's "postgres" database), dropping it first when asked.
void createPostgresDatabase(const ConnectionSettings &settings, bool dropFirst);

}  // namespace DatabaseAdmin
