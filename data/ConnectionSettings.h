#pragma once

#include <QString>

// Where a session connects. Read from a settings file and the environment;
// nothing here is compiled in except the defaults of the embedded database.
struct ConnectionSettings
{
    enum class Backend { Sqlite, Postgres, Oracle };

    Backend backend = Backend::Sqlite;
    QString file;  // SQLite database file
    QString host;  // PostgreSQL host or socket folder; Oracle host of the login session
    int port = 0;
    QString database;  // PostgreSQL database; Oracle net service name of the main session
    QString user;
    QString password;
    bool mayCreate = false;     // the embedded database file may be created (vorn-db create)
    int connectTimeout = 5;     // seconds to wait for the server to accept the session
    int statementTimeout = 30;  // seconds to wait for one statement's answer
    // The staff member on whose behalf the session works, once logged in (0
    // before): the server records him on the moves the session writes.
    qint64 codUsuario = 0;

    // Settings file: $VORN_CONFIG, else vorn.ini in the user's configuration folder.
    // Each value may be overridden by the environment (VORN_DB_BACKEND, VORN_DB_FILE,
    // VORN_DB_HOST, VORN_DB_PORT, VORN_DB_NAME, VORN_DB_USER, VORN_DB_PASSWORD,
    // VORN_DB_CONNECT_TIMEOUT, VORN_DB_STATEMENT_TIMEOUT).
    // Throws SettingsError naming the settings file when it cannot be used: named in
    // VORN_CONFIG but missing, a folder, unreadable, not a settings file, or
    // holding a password that others can read; or when the port is no number.
    static ConnectionSettings load();
    static int portFromText(const QString &text);  // 0 when empty; throws SettingsError
    static QString settingsFilePath();
    static QString defaultSqliteFile();

    static Backend backendFromName(const QString &name);
    static QString backendName(Backend backend);
};
