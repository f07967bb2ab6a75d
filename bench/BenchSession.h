#pragma once

#include "data/ConnectionSettings.h"

#include <QString>

class Session;

// The embedded database in the file, or the PostgreSQL database named by
// PGHOST, PGPORT, PGUSER and PGDATABASE.
ConnectionSettings benchSettings(bool postgres, const QString &file);

// Connects a benchmark's session to that database, auto-commit off.
void connectBench(Session &session, bool postgres, const QString &file);
