#pragma once

#include "Dialect.h"

// The shared server of a multi-workstation installation.
class PostgresDialect : public Dialect
{
public:
    ConnectionSettings::Backend backend() const override { return ConnectionSettings::Backend::Postgres; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    // Values are written as literals with the driver's own quoting: a cursor
    // declaration takes no bound parameters, and one round trip per statement
    // is enough.
    Binding binding() const override { return Binding::Inline; }
    void open(QSqlDatabase &db, const ConnectionSettings &settings) const override;
    bool cursorsNeedTransaction() const override { return true; }
    bool failedStatementAbortsTransaction() const override { return true; }

protected:
    // The statement's own clock, to the second (not the transaction's start).
    QString sysdate() const override
    {
        return QStringLiteral("CAST(date_trunc('second', statement_timestamp()) AS timestamp)");
    }
    QString functionName(const QString &upperName) const override;
    // PostgreSQL's LIKE takes a backslash as its escape character by default.
    QString likeWithoutEscape() const override { return QStringLiteral(" ESCAPE ''"); }
    QString procedureCall(const QString &name, const QString &args) const override;
};
