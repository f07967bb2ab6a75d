/*
 * Builds the data module. It creates the main session with autocommit off, a record set that reads
 * the server clock split into parts, and a read-only list of units exposed through a model. It
 * then connects the session and makes sure no transaction is left open. Every component is a
 * QObject child of the module, so Qt deletes them with it.
 */
#include "UDm.h"

#include "RecordSet.h"
#include "RecordSetModel.h"
#include "Session.h"

// Each alias in this query (MES, DD, MM, YYYY, HH, MI, SS) must match a column name given to
// addField below, or that field stays unbound.
const QString TDM::kDataSql = QStringLiteral(
    "select SYSDATE, TO_CHAR(SYSDATE,'Month')mes, TO_NUMBER(TO_CHAR(SYSDATE,'dd'))dd, "
    "TO_NUMBER(TO_CHAR(SYSDATE,'mm'))mm, TO_NUMBER(TO_CHAR(SYSDATE,'yyyy'))yyyy, "
    "TO_NUMBER(TO_CHAR(SYSDATE,'HH'))hh, TO_NUMBER(TO_CHAR(SYSDATE,'MI'))mi, "
    "TO_NUMBER(TO_CHAR(SYSDATE,'SS'))ss from DUAL");

const QString TDM::kUnidadesSql = QStringLiteral(
    "select CODUNIDADE,NOME, SIGLA, COD_UNID_PROTOCOLIZADORA from VORN_UNIDADES order by CODUNIDADE");

TDM::TDM(const ConnectionSettings &settings, QObject *parent) : QObject(parent)
{
    // The session comes first because each record set below is built on it.
    Conexao = new Session(this);
    Conexao->setObjectName(QStringLiteral("Conexao"));
    Conexao->setSettings(settings);
    // With autocommit off, a change waits for an explicit commit or rollback.
    Conexao->setAutoCommit(false);

    Data = new RecordSet(Conexao, this);
    Data->setObjectName(QStringLiteral("Data"));
    Data->setSql(kDataSql);
    // Arguments: the field's object name, its column in the query, its type and, where given, its
    // size.
    DataSYSDATE = Data->addField(QStringLiteral("DataSYSDATE"), QStringLiteral("SYSDATE"), FieldType::DateTime);
    DataMES = Data->addField(QStringLiteral("DataMES"), QStringLiteral("MES"), FieldType::String, 9);
    DataDD = Data->addField(QStringLiteral("DataDD"), QStringLiteral("DD"), FieldType::Float);
    DataMM = Data->addField(QStringLiteral("DataMM"), QStringLiteral("MM"), FieldType::Float);
    DataYYYY = Data->addField(QStringLiteral("DataYYYY"), QStringLiteral("YYYY"), FieldType::Float);
    DataHH = Data->addField(QStringLiteral("DataHH"), QStringLiteral("HH"), FieldType::Float);
    DataMI = Data->addField(QStringLiteral("DataMI"), QStringLiteral("MI"), FieldType::Float);
    DataSS = Data->addField(QStringLiteral("DataSS"), QStringLiteral("SS"), FieldType::Float);

    QryUnidades = new RecordSet(Conexao, this);
    QryUnidades->setObjectName(QStringLiteral("QryUnidades"));
    QryUnidades->setSql(kUnidadesSql);
    QryUnidades->setReadOnly(true);
    // The list is ordered by CODUNIDADE in kUnidadesSql.
    QryUnidadesCODUNIDADE = QryUnidades->addField(QStringLiteral("QryUnidadesCODUNIDADE"), QStringLiteral("CODUNIDADE"),
                                                  FieldType::Float, 0, true);
    QryUnidadesNOME = QryUnidades->addField(QStringLiteral("QryUnidadesNOME"), QStringLiteral("NOME"),
                                            FieldType::String, 100, true);
    QryUnidadesSIGLA = QryUnidades->addField(QStringLiteral("QryUnidadesSIGLA"), QStringLiteral("SIGLA"),
                                             FieldType::String, 20, true);
    QryUnidadesCOD_UNID_PROTOCOLIZADORA = QryUnidades->addField(QStringLiteral("QryUnidadesCOD_UNID_PROTOCOLIZADORA"),
                                                                QStringLiteral("COD_UNID_PROTOCOLIZADORA"),
                                                                FieldType::Float);
    // A read-only model: typing into a bound list never starts an edit.
    DSUnidades = new RecordSetModel(QryUnidades, this);
    DSUnidades->setObjectName(QStringLiteral("DSUnidades"));

    // Loading the components connects the session.
    Conexao->connect();
    // Connecting comes first, so DataModuleCreate finds the session connected. It still checks, so
    // it works on its own as well.
    DataModuleCreate();
}

// Nothing to free by hand: every component was created with this object as parent.
TDM::~TDM() = default;

void TDM::DataModuleCreate()
{
    if (!Conexao->isConnected())
        Conexao->connect();
    // The session starts with no transaction open. One that is open is rolled
    // back; none is started only to be rolled back, which on the embedded
    // database would wait for another workstation's write lock.
    if (Conexao->inTransaction())
        Conexao->rollback();
}
