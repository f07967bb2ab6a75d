#pragma once

#include "Dialect.h"

// The shared server of a multi-workstation installation, reached through
// its own client library: values travel apart from the statement's text.
class PostgresDialect : public Dialect
{
public:
    ConnectionSettings::Backend backend() const override { return ConnectionSettings::Backend::Postgres; }
    Binding binding() const override { return Binding::Numbered; }
    std::unique_ptr<Connection> connect(const ConnectionSettings &settings) const override;
    // A setting of the server's session, which the schema's triggers read.
    QString sessionUserSql() const override
    {
        return QStringLiteral("select set_config('vorn.codusuario', cast(:CODUSUARIO as varchar), false) from DUAL");
    }
    // Where texts sort by code point (the program's databases) and an index
    // that holds every column of the table (or view) gives the column in
    // order, a prefix search walks the ranges of its value's spellings one
    // after another: its first rows come without sorting every match, and
    // only one statement is planned.
    QString orderedRangePlanSql(const QString &table, const QString &column) const override;
    // A sort is planned only where nothing else gives the order: a small
    // table would otherwise be sorted rather than read from its index.
    QString orderedRangePlanSetup() const override { return QStringLiteral("SET enable_sort = off"); }
    QString orderedRangePlanUndo() const override { return QStringLiteral("RESET enable_sort"); }
    // The first scan reads the index alone, and no step sorts.
    bool walksInOrder(const QStringList &steps) const override;
    bool cursorsNeedTransaction() const override { return true; }
    bool failedStatementAbortsTransaction() const override { return true; }
    // Other workstations commit dossiers of the same number meanwhile: the
    // code is the one that the insert's trigger kept for this transaction.
    QString processoGravadoSql() const override
    {
        return QStringLiteral("select cast(nullif(current_setting('vorn.processo_gravado', true), '') as bigint) "
                              "CODIGO");
    }
    // The sequence's last value in this session: the code this transaction
    // took, whatever other workstations commit meanwhile.
    QString codigoGeradoSql(const QString &, const QString &, const QString &sequencia) const override
    {
        return QStringLiteral("select currval('%1') CODIGO").arg(sequencia);
    }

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
    // The ranges walked in turn (searchInWalkedRanges): a union of them
    // would cost a plan per part.
    QString rangesInOrder(const QString &sql, const CapitalsSearch &search) const override;
};
