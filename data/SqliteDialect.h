#pragma once

#include "QtSqlDialect.h"

// The embedded database: one file, opened by several connections in WAL mode.
class SqliteDialect : public QtSqlDialect
{
public:
    ConnectionSettings::Backend backend() const override { return ConnectionSettings::Backend::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    Binding binding() const override { return Binding::Positional; }
    void open(QSqlDatabase &db, const ConnectionSettings &settings) const override;
    // A statement still running at the deadline is interrupted.
    bool limitStatements(QSqlDatabase &db, const Deadline *deadline) const override;
    // Columns are typed by their declared type: dates are kept as text.
    bool declaredType(const QSqlQuery &query, int column, FieldType *type) const override;
    // Takes the write lock at once, so that a transaction never fails half-way
    // on a lock that another connection holds.
    void begin(QSqlDatabase &db) const override;
    QVariant toDbValue(const QVariant &value) const override;
    void runScript(QSqlDatabase &db, const QString &script) const override;

protected:
    QString sysdate() const override { return QStringLiteral("datetime('now','localtime')"); }
    QString procedureCall(const QString &name, const QString &args) const override;
};
