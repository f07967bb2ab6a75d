/*
 * Implements the windowless access rules over one Session: a user query, an authorisation query
 * with its unit list, an audit query and a delete command. The constructor builds them all,
 * connects, and opens the user and audit queries empty with cached updates, so that a change stays
 * pending until aplica sends it. ProcuraUsuario must find a user before the name, code, unit,
 * password change or ProcuraAutorizacao are used, since all of them read the current row of
 * qryUsuario. UsoNaoFinalizado must run before RegistraUso, which chooses between edit and append
 * from the rows it left open.
 */
#include "ControleAcesso.h"

#include "md5.h"

#include "data/ConnectionSettings.h"
#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/Session.h"
#include "data/SqlCommand.h"

namespace {

// The user is joined to the staff row of the same code for the unit; SENHA is compared with the
// digest ProcuraUsuario binds, not with the typed text.
const char kUsuarioSql[] =
    "SELECT A.CODUSUARIO, A.NOME, A.NUMMATRIC, A.SENHA, A.PASSWORD, B.CODUNIDADE FROM VORN_USUARIOS A, "
    "VORN_SERVIDORES B WHERE A.CODUSUARIO = B.CODSERVIDOR AND A.NUMMATRIC = :pNUMMATRICULA AND A.SENHA = :pSENHA";
// Applied by GravaSenha, which writes the digest to SENHA and the typed text to PASSWORD.
const char kUsuarioModifySql[] =
    "UPDATE VORN_USUARIOS SET SENHA = :SENHA, PASSWORD = :PASSWORD WHERE CODUSUARIO = :OLD_CODUSUARIO";
// Executable names compare in upper case on both sides, so the name from NomeAplicacao matches
// whatever case is stored.
const char kAutorizaSql[] =
    "SELECT A.* FROM VORN_AUTAPLICACOES A,VORN_APLICACOES B WHERE A.CODAPLICACAO = B.CODAPLICACAO AND "
    "A.CODUSUARIO = :pCODUSUARIO AND UPPER(B.EXECUTAVEL) = UPPER(:pEXECUTAVEL)";
const char kUnidadesSql[] = "SELECT CODUNIDADE, SIGLA FROM VORN_UNIDADES ORDER BY CODUNIDADE";
// An audit row is identified by user, application and machine together, in the select, the update
// and the delete alike.
const char kUsosSql[] =
    "select * from VORN_AUDITUSOS where CODUSUARIO = :pCODUSUARIO and CODAPLICACAO = :pCODAPLICACAO and "
    "MAQUINA = :pNOMEMAQUIMA";
const char kUsosInsertSql[] =
    "INSERT INTO VORN_AUDITUSOS (CODUSUARIO, CODAPLICACAO, DTINICIOUSO, MAQUINA) VALUES (:CODUSUARIO, "
    ":CODAPLICACAO, :DTINICIOUSO, :MAQUINA)";
const char kUsosModifySql[] =
    "UPDATE VORN_AUDITUSOS SET CODUSUARIO = :CODUSUARIO, CODAPLICACAO = :CODAPLICACAO, DTINICIOUSO = "
    ":DTINICIOUSO, MAQUINA = :MAQUINA WHERE CODUSUARIO = :OLD_CODUSUARIO and CODAPLICACAO = :OLD_CODAPLICACAO "
    "and MAQUINA = :OLD_MAQUINA";
const char kDeletaUsosSql[] =
    "DELETE FROM VORN_AUDITUSOS WHERE CODUSUARIO = :pCODUSUARIO AND CODAPLICACAO = :pCODAPLICACAO AND "
    "MAQUINA = :pNOMEMAQUIMA";

// Names the object and hands back the same pointer, so that creation and naming fit in one
// expression.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Sends the row's pending change; on failure nothing stays pending, so that
// a later attempt does not send it again.
void aplica(RecordSet *query)
{
    try {
        query->post();
        query->applyUpdates();
    } catch (...) {
        // Both the row's edit and the updates already cached are dropped before the error goes on
        // to the caller.
        query->cancel();
        query->cancelUpdates();
        throw;
    }
}

}  // namespace

// The session's parent is this object, and every query built below uses that session and the same
// parent.
ControleAcesso::ControleAcesso(QObject *parent) : QObject(parent)
{
    ConexaoSenha = named(new Session(this), "ConexaoSenha");
    ConexaoSenha->setSettings(ConnectionSettings::load());
    // With auto-commit each applied change is committed by itself; there is no transaction to end.
    ConexaoSenha->setAutoCommit(true);

    qryUsuario = named(new RecordSet(ConexaoSenha, this), "qryUsuario");
    qryUsuario->setSql(QLatin1String(kUsuarioSql));
    qryUsuario->setModifySql(QLatin1String(kUsuarioModifySql));
    dsUsuario = named(new RecordSetModel(qryUsuario, this), "dsUsuario");

    qryAutoriza = named(new RecordSet(ConexaoSenha, this), "qryAutoriza");
    qryAutoriza->setSql(QLatin1String(kAutorizaSql));
    // Typed fields, kept as members, let the login window read CODAPLICACAO and PERFIL and the
    // unit dialog show SIGLA.
    qryAutorizaCODAPLICACAO = qryAutoriza->addField(QStringLiteral("qryAutorizaCODAPLICACAO"),
                                                    QStringLiteral("CODAPLICACAO"), FieldType::Float, 0, true);
    qryAutorizaCODUSUARIO = qryAutoriza->addField(QStringLiteral("qryAutorizaCODUSUARIO"), QStringLiteral("CODUSUARIO"),
                                                  FieldType::Float, 0, true);
    qryAutorizaDTAUTORIZACAO = qryAutoriza->addField(QStringLiteral("qryAutorizaDTAUTORIZACAO"),
                                                     QStringLiteral("DTAUTORIZACAO"), FieldType::DateTime, 0, true);
    qryAutorizaPARAMETRO = qryAutoriza->addField(QStringLiteral("qryAutorizaPARAMETRO"), QStringLiteral("PARAMETRO"),
                                                 FieldType::Float);
    qryAutorizaPERFIL = qryAutoriza->addField(QStringLiteral("qryAutorizaPERFIL"), QStringLiteral("PERFIL"),
                                              FieldType::String, 1);

    QryUnidades = named(new RecordSet(ConexaoSenha, this), "QryUnidades");
    QryUnidades->setSql(QLatin1String(kUnidadesSql));
    // The unit list is only shown and navigated, never changed.
    QryUnidades->setReadOnly(true);
    QryUnidadesCODUNIDADE = QryUnidades->addField(QStringLiteral("QryUnidadesCODUNIDADE"), QStringLiteral("CODUNIDADE"),
                                                  FieldType::Float, 0, true);
    QryUnidadesSIGLA = QryUnidades->addField(QStringLiteral("QryUnidadesSIGLA"), QStringLiteral("SIGLA"),
                                             FieldType::String, 20, true);
    DSUnidades = named(new RecordSetModel(QryUnidades, this), "DSUnidades");

    qryUsos = named(new RecordSet(ConexaoSenha, this), "qryUsos");
    qryUsos->setSql(QLatin1String(kUsosSql));
    qryUsos->setInsertSql(QLatin1String(kUsosInsertSql));
    qryUsos->setModifySql(QLatin1String(kUsosModifySql));

    // The delete command has no Qt parent; the unique_ptr frees it with this object.
    qryDeletaUsos = std::make_unique<SqlCommand>(ConexaoSenha, QLatin1String(kDeletaUsosSql));

    // The connection comes before the queries are opened, and any failure here leaves the
    // constructor as an exception.
    ConexaoSenha->connect();
    // With no values yet the look-ups are empty; changes wait to be applied.
    for (const char *name : {"pNUMMATRICULA", "pSENHA"})
        qryUsuario->setParam(QLatin1String(name), QVariant());
    for (const char *name : {"pCODUSUARIO", "pCODAPLICACAO", "pNOMEMAQUIMA"})
        qryUsos->setParam(QLatin1String(name), QVariant());
    // With null parameters both queries open with no rows.
    RecordSet::openTogether({qryUsuario, qryUsos});
    qryUsuario->setCachedUpdates(true);
    qryUsos->setCachedUpdates(true);
}

ControleAcesso::~ControleAcesso() = default;

bool ControleAcesso::ProcuraUsuario(const QString &matricula, const QString &senha)
{
    // NUMMATRIC is a 32-bit integer: a longer number matches no user, on
    // every backend, without asking the server.
    bool cabe = false;
    // For example "2147483648" fails toInt, so the parameter becomes null and the query, whose
    // comparison with null is never true, finds nobody.
    const int numero = matricula.toInt(&cabe);
    // Closing first makes the next open run the query again with the new values.
    qryUsuario->close();
    qryUsuario->setParam(QStringLiteral("pNUMMATRICULA"), cabe ? QVariant(numero) : QVariant());
    qryUsuario->setParam(QStringLiteral("pSENHA"), MD5Hex(senha));
    qryUsuario->open();
    return !qryUsuario->isEmpty();
}

QString ControleAcesso::NomeDoUsuario() const
{
    return qryUsuario->fieldByName(QStringLiteral("NOME"))->asString();
}

qint64 ControleAcesso::CodigoDoUsuario() const
{
    // Like the name and unit getters, this reads the current row and means something only after
    // ProcuraUsuario returned true.
    return qryUsuario->fieldByName(QStringLiteral("CODUSUARIO"))->asInteger();
}

QVariant ControleAcesso::UnidadeDoUsuario() const
{
    // The raw value keeps a null unit null, so ProcuraAutorizacao locates nothing with it and
    // falls back to the first unit.
    return qryUsuario->fieldByName(QStringLiteral("CODUNIDADE"))->value();
}

void ControleAcesso::IniciaAlteracaoDeSenha()
{
    // Edits the row ProcuraUsuario found, which GravaSenha then fills.
    qryUsuario->first();
    qryUsuario->edit();
}

void ControleAcesso::GravaSenha(const QString &nova)
{
    try {
        qryUsuario->fieldByName(QStringLiteral("SENHA"))->setValue(MD5Hex(nova));
        qryUsuario->fieldByName(QStringLiteral("PASSWORD"))->setValue(nova);
        aplica(qryUsuario);
    } catch (...) {
        // aplica cancelled the edit; editing again restores the state IniciaAlteracaoDeSenha left,
        // so a retry can set the fields anew.
        qryUsuario->edit();
        throw;
    }
}

void ControleAcesso::CancelaAlteracaoDeSenha()
{
    qryUsuario->cancel();
    qryUsuario->cancelUpdates();
}

bool ControleAcesso::ProcuraAutorizacao(const QString &executavel)
{
    qryAutoriza->close();
    // The user code comes from qryUsuario, so ProcuraUsuario must have found the user.
    qryAutoriza->setParam(QStringLiteral("pCODUSUARIO"), CodigoDoUsuario());
    qryAutoriza->setParam(QStringLiteral("pEXECUTAVEL"), executavel);
    QryUnidades->close();
    // The unit list needs nothing from the authorisation: both in one round trip.
    RecordSet::openTogether({qryAutoriza, QryUnidades});
    if (qryAutoriza->isEmpty()) {
        // Without an authorisation no unit list stays open.
        QryUnidades->close();
        return false;
    }
    qryAutoriza->first();
    // A unit the list does not hold, or a null one, leaves the first unit current.
    if (!QryUnidades->locate(QStringLiteral("CODUNIDADE"), UnidadeDoUsuario()))
        QryUnidades->first();
    return true;
}

QDateTime ControleAcesso::UsoNaoFinalizado(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina)
{
    qryUsos->close();
    qryUsos->setParam(QStringLiteral("pCODUSUARIO"), codUsuario);
    qryUsos->setParam(QStringLiteral("pCODAPLICACAO"), codAplicacao);
    qryUsos->setParam(QStringLiteral("pNOMEMAQUIMA"), nomeMaquina);
    qryUsos->open();
    // An invalid QDateTime means no row; the caller tests isValid.
    if (qryUsos->isEmpty())
        return {};
    qryUsos->first();
    return qryUsos->fieldByName(QStringLiteral("DTINICIOUSO"))->asDateTime();
}

void ControleAcesso::RegistraUso(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina)
{
    // Taken before the branch because both branches set it.
    Field *inicio = qryUsos->fieldByName(QStringLiteral("DTINICIOUSO"));
    if (!qryUsos->isEmpty()) {
        qryUsos->edit();
        QDateTime agora = QDateTime::currentDateTime();
        // Drops the milliseconds: 10:15:30.742 is stored as 10:15:30.
        agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
        inicio->setValue(agora);
    } else {
        qryUsos->append();
        qryUsos->fieldByName(QStringLiteral("CODUSUARIO"))->setValue(codUsuario);
        qryUsos->fieldByName(QStringLiteral("CODAPLICACAO"))->setValue(codAplicacao);
        // A new row starts at midnight of today, not at the present time.
        inicio->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        qryUsos->fieldByName(QStringLiteral("MAQUINA"))->setValue(nomeMaquina);
    }
    aplica(qryUsos);
}

void ControleAcesso::FinalizaUsoAplicacao(qint64 codUsuario, qint64 codAplicacao, const QString &nomeMaquina)
{
    // A fresh instance has its own session, connected by its constructor, so the end of use needs
    // no login window; it is destroyed on return.
    ControleAcesso acesso;
    acesso.qryDeletaUsos->setParam(QStringLiteral("pCODUSUARIO"), codUsuario);
    acesso.qryDeletaUsos->setParam(QStringLiteral("pCODAPLICACAO"), codAplicacao);
    acesso.qryDeletaUsos->setParam(QStringLiteral("pNOMEMAQUIMA"), nomeMaquina);
    acesso.qryDeletaUsos->execSQL();
}
