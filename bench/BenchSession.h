#pragma once

#include "data/ConnectionSettings.h"

#include <QString>
#include <QStringList>

class Session;

// The embedded database in the file, or the PostgreSQL database named by
// PGHOST, PGPORT, PGUSER and PGDATABASE.
ConnectionSettings benchSettings(bool postgres, const QString &file);

// The embedded database file of a benchmark: in the folder after "--keep"
// on the command line (kept for the next run, which uses its data again),
// or else in the temporary folder given.
QString benchFile(const QStringList &arguments, const QString &temporaryFolder, const QString &name);

// Connects a benchmark's session to that database, auto-commit off.
void connectBench(Session &session, bool postgres, const QString &file);

// As the server's autovacuum leaves tables (PostgreSQL): analysed, their
// pages marked visible, so that an index holding every column a statement
// reads answers alone.
void vacuumAtRest(Session &session, const QString &tables);
