#pragma once

#include "data/ConnectionSettings.h"
#include "data/Cursor.h"

#include <QString>
#include <memory>

class Session;

// A fresh database for one test, with the schema and the demo data, on the
// backend named by VORN_TEST_BACKEND (sqlite, the default, or postgres; the
// PostgreSQL server is the one in PGHOST/PGPORT/PGUSER).
namespace TestDatabase {

ConnectionSettings::Backend backend();
QString backendName();
// Settings of a new database, copied from a template built once per process.
ConnectionSettings fresh();
// Makes every session that reads the settings (the program's own) connect to
// this database, and to no settings file of the user's.
void exportToEnvironment(const ConnectionSettings &settings);
// A connected session on the database.
std::unique_ptr<Session> session(const ConnectionSettings &settings, bool autoCommit);
// The first column of the first row, or no value.
QVariant scalar(Session &session, const QString &sql, const Params &params = {});

}  // namespace TestDatabase
