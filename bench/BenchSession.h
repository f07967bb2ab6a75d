#pragma once

#include <QString>

class Session;

// Connects a benchmark's session, auto-commit off, to the embedded database
// in the file or to the PostgreSQL database named by PGHOST, PGPORT, PGUSER
// and PGDATABASE.
void connectBench(Session &session, bool postgres, const QString &file);
