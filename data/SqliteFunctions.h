#pragma once

struct sqlite3;

// Registers on an embedded connection the functions that the system's
// statements use as the institution's server knows them: UPPER over all
// letters (accented ones included), TO_CHAR of a date-time and TO_NUMBER;
// and vorn_transacao(), which names the connection's running transaction.
// Returns the SQLite result code.
int registerSqliteFunctions(sqlite3 *db);

// Makes, on a connection to a database with the system's tables, the
// first-move procedure VORN_PROC_TRAMITACAO_INICIAL and the mark it reads of
// the dossier that the running transaction wrote last, and the staff member
// on whose behalf the connection works, recorded on the moves it writes
// without one. They are TEMP objects
// of the connection, not stored in the file: nothing in the file calls a
// function that only this program registers. Call after
// registerSqliteFunctions. Returns the SQLite result code.
int createSqliteSessionObjects(sqlite3 *db);
