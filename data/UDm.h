#pragma once

#include "ConnectionSettings.h"

#include <QObject>

class Field;
class RecordSet;
class RecordSetModel;
class Session;

// The data module: the main session, on which every window outside access
// control runs its statements, the server clock and the shared unit list.
class TDM : public QObject
{
    Q_OBJECT

public:
    // Creates the components and connects; throws DbError with the data
    // layer's message when the server cannot be reached or refuses the account.
    explicit TDM(const ConnectionSettings &settings, QObject *parent = nullptr);
    ~TDM() override;

    Session *Conexao;

    RecordSet *Data;
    Field *DataSYSDATE, *DataMES, *DataDD, *DataMM, *DataYYYY, *DataHH, *DataMI, *DataSS;

    RecordSet *QryUnidades;
    Field *QryUnidadesCODUNIDADE, *QryUnidadesNOME, *QryUnidadesSIGLA, *QryUnidadesCOD_UNID_PROTOCOLIZADORA;
    RecordSetModel *DSUnidades;

    static const QString kDataSql;
    static const QString kUnidadesSql;

private:
    void DataModuleCreate();
};
