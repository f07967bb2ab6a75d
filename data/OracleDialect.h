#pragma once

#include "QtSqlDialect.h"

// The institution's own server: statements pass as they stand through Qt's
// OCI driver, where an installation has it.
class OracleDialect : public QtSqlDialect
{
public:
    ConnectionSettings::Backend backend() const override { return ConnectionSettings::Backend::Oracle; }
    QString driverName() const override { return QStringLiteral("QOCI"); }
    Binding binding() const override { return Binding::Named; }
    void open(QSqlDatabase &db, const ConnectionSettings &settings) const override;
    // Oracle cursors outlive commits.
    bool cursorsEndWithTransaction() const override { return false; }
    // Other workstations commit dossiers of the same number meanwhile: the
    // code is the one that the insert's trigger kept for this transaction.
    QString processoGravadoSql() const override
    {
        return QStringLiteral("select VORN_PROCESSO_GRAVADO() CODIGO from DUAL");
    }
    QString codigoGeradoSql(const QString &, const QString &, const QString &sequencia) const override
    {
        return QStringLiteral("select %1.CURRVAL CODIGO from DUAL").arg(sequencia);
    }
    // A variable of the session's package, which the schema's trigger reads.
    QString sessionUserSql() const override { return QStringLiteral("begin VORN_DEFINE_USUARIO(:CODUSUARIO); end;"); }
    // The OCI driver keeps the transaction in its own calls.
    void begin(QSqlDatabase &db) const override;
    void commit(QSqlDatabase &db) const override;
    void rollback(QSqlDatabase &db) const override;

protected:
    QString sysdate() const override { return QStringLiteral("SYSDATE"); }
    QString procedureCall(const QString &name, const QString &args) const override;
    bool keepsRownum() const override { return true; }
};
