#pragma once

struct sqlite3;

// Registers on an embedded connection the functions that the system's
// statements use as the institution's server knows them: UPPER over all
// letters (accented ones included), TO_CHAR of a date-time and TO_NUMBER;
// and vorn_transacao(), which names the connection's running transaction.
// Returns the SQLite result code.
int registerSqliteFunctions(sqlite3 *db);
