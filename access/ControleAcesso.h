#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class Field;
class RecordSet;
class RecordSetModel;
class Session;
class SqlCommand;

// The access rules without a window: the user look-up by registration
// number and password, the password store, the authorisation look-up and
// the usage audit, on a session of their own that commits every statement
// at once. The login window shows what they find; the end of use at close
// runs on a fresh instance. Every operation throws DbError.
class ControleAcesso : public QObject
{
    Q_OBJECT

public:
    // Connects ConexaoSenha with the program's settings.
    explicit ControleAcesso(QObject *parent = nullptr);
    ~ControleAcesso() override;

    // Looks the user up; false when no staff member has this registration
    // number and password (a number beyond the column's range has none).
    bool ProcuraUsuario(const QString &matricula, const QString &senha);
    QString NomeDoUsuario() const;
    qint64 CodigoDoUsuario() const;
    QVariant UnidadeDoUsuario() const;

    // Password change of the user just found: begin, store, give up. A
    // failed store leaves the row being changed, so that it can be retried.
    void IniciaAlteracaoDeSenha();
    void GravaSenha(const QString &nova);
    void CancelaAlteracaoDeSenha();

    // The user's authorisation for the executable: false when there is none.
    // Otherwise the unit list is open on the user's own unit (or its first row).
    bool ProcuraAutorizacao(const QString &executavel);

    // The start of an earlier use on this workstation that was never ended,
    // or no date. Leaves the audit row ready for RegistraUso.
    QDateTime UsoNaoFinalizado(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina);
    // Records the start of the use: renews the unfinished row to the second,
    // or inserts one that starts at midnight.
    void RegistraUso(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina);

    // Deletes the use's audit row through a fresh session. A missing row is no error.
    static void FinalizaUsoAplicacao(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina);

    Session *ConexaoSenha;
    RecordSet *qryUsuario;
    RecordSetModel *dsUsuario;
    RecordSet *qryAutoriza;
    Field *qryAutorizaCODAPLICACAO, *qryAutorizaCODUSUARIO, *qryAutorizaDTAUTORIZACAO, *qryAutorizaPARAMETRO,
        *qryAutorizaPERFIL;
    RecordSet *QryUnidades;
    Field *QryUnidadesCODUNIDADE, *QryUnidadesSIGLA;
    RecordSetModel *DSUnidades;
    RecordSet *qryUsos;
    std::unique_ptr<SqlCommand> qryDeletaUsos;
};
