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
// Brings a database of the system made by an earlier schema up to date: runs
// again, all or nothing, the part of the schema that may run again (the
// objects added since, filled from the data already there). Running it on a
// database already up to date changes nothing.
void update(Session &session);

// PostgreSQL: creates the database named in the settings (connecting to the
// server's "postgres" database), dropping it first when asked.
void createPostgresDatabase(const ConnectionSettings &settings, bool dropFirst);

}  // namespace DatabaseAdmin
