#pragma once

#include "QtSqlDialect.h"

// The embedded database: one file, opened by several connections in WAL mode.
class SqliteDialect : public QtSqlDialect
{
public:
    ConnectionSettings::Backend backend() const override { return ConnectionSettings::Backend::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    Binding binding() const override { return Binding::Positional; }
    // Opens an existing database with the system's tables; only with
    // mayCreate is a missing file created (for its owner only).
    void open(QSqlDatabase &db, const ConnectionSettings &settings) const override;
    // A statement still running at the deadline is interrupted.
    bool limitStatements(QSqlDatabase &db, const Deadline *deadline) const override;
    // Columns are typed by their declared type (dates are kept as text), and
    // numbers of expressions are doubles.
    void typeColumn(const QSqlQuery &query, int column, ColumnInfo *info, bool *undecided) const override;
    // A transaction begins at its first write and takes the write lock at
    // once, so that it never fails half-way on a lock that another connection
    // holds; until then a change being typed locks nothing.
    bool beginsAtFirstWrite() const override { return true; }
    void begin(QSqlDatabase &db) const override;
    bool isBusy(const QSqlError &error) const override;
    QVariant toDbValue(const QVariant &value) const override;
    void runScript(QSqlDatabase &db, const QString &script) const override;
    // Texts compare as their UTF-8 bytes, which follow the code points, and
    // a statement's parts cost little to plan: a common prefix's first rows
    // come in order from the column's index instead of after a sort of all
    // its matches.
    QString orderedRangePlanSql(const QString &table, const QString &column) const override;
    // The first step searches a range of an index (a view's table too) and
    // no step sorts.
    bool walksInOrder(const QStringList &steps) const override;
    // A TEMP table of the connection, which its TEMP trigger reads.
    QString sessionUserSql() const override
    {
        return QStringLiteral("INSERT OR REPLACE INTO VORN_SESSAO (ID, CODUSUARIO) VALUES (1, :CODUSUARIO)");
    }

private:
    static bool hasSchema(QSqlDatabase &db);

protected:
    QString sysdate() const override { return QStringLiteral("datetime('now','localtime')"); }
    QString procedureCall(const QString &name, const QString &args) const override;
    QString functionName(const QString &upperName) const override;
    QString capitalsRange(const CapitalsSearch &search) const override;
    // "+col" sorts as the column does but is served by none of its indexes.
    QString orderKeyBesideRange() const override { return QStringLiteral("+"); }
};
