#pragma once

#include "Cursor.h"
#include "Dialect.h"

#include <chrono>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// A backend reached through Qt's SQL drivers: the embedded database and
// Oracle's OCI. Values are bound through the driver.
class QtSqlDialect : public Dialect
{
public:
    using Deadline = std::chrono::steady_clock::time_point;

    std::unique_ptr<Connection> connect(const ConnectionSettings &settings) const override;

    virtual QString driverName() const = 0;
    // Opens the driver's connection and sets the session up.
    virtual void open(QSqlDatabase &db, const ConnectionSettings &settings) const = 0;
    // Makes the driver give up on a statement still running at *deadline.
    // Returns false where the driver offers no way to.
    virtual bool limitStatements(QSqlDatabase &db, const Deadline *deadline) const;
    // Types a result column where the driver knows it better than its first
    // value does; sets *undecided for a column to be typed by its first value
    // that is not empty.
    virtual void typeColumn(const QSqlQuery &query, int column, ColumnInfo *info, bool *undecided) const;

    // Transaction control: the server-side statements by default; a driver
    // that keeps transactions in its own calls overrides them.
    virtual void begin(QSqlDatabase &db) const;
    virtual void commit(QSqlDatabase &db) const;
    virtual void rollback(QSqlDatabase &db) const;
    virtual void runScript(QSqlDatabase &db, const QString &script) const;
    // Whether a failed call found the database locked by another connection
    // past the driver's wait.
    virtual bool isBusy(const QSqlError &) const { return false; }
};

// The server's own message of a failed call, or the driver's where the
// server said nothing.
QString serverMessage(const QSqlError &error);
