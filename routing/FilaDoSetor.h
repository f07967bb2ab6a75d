#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class Field;
class RecordSet;
class Session;

// A sector's work queue: the dossiers that are now in the sector (their most
// recent move sent them there), read from the table of current places that
// the server keeps, with where each came from, who sent it and since when.
// No widgets: the queue window shows what it reads.
class FilaDoSetor : public QObject
{
    Q_OBJECT

public:
    // The queue's columns as the window shows them.
    enum Coluna { Numero, Interessado, Assunto, Origem, Remetente, Desde, Dias, NumeroDeColunas };
    // Days waiting, in the groups of the chart: 0–7, 8–30, 31–90, over 90.
    static constexpr int kFaixas = 4;

    static const QString kSetoresSql;
    static const QString kContagemSql;
    static const QString kFaixasSql;

    FilaDoSetor(Session *session, QObject *parent = nullptr);

    // The active sectors, those of the unit first, each by name, with how
    // many dossiers each holds now.
    RecordSet *qrySetores;
    Field *qrySetoresCODSETOR, *qrySetoresDESCRICAO, *qrySetoresQUANTIDADE;
    // The queue of one sector, read as the grid scrolls.
    RecordSet *qryFila;
    Field *qryFilaCODPROCESSO, *qryFilaNRPROCESSO, *qryFilaANO, *qryFilaNOMEINTERESSADO, *qryFilaASSUNTO,
        *qryFilaORIGEM, *qryFilaREMETENTE, *qryFilaDATA;

    // Opens the sector list and the server clock (a record set of the data
    // module) together.
    void abreSetores(qint64 codUnidade, RecordSet *relogio);
    // Opens the sector's queue: with a filter, only the dossiers whose
    // number, interested party or subject hold it (capitals or not); in the
    // column's order, then by dossier.
    void abreFila(double codSetor, const QString &filtro, Coluna ordem, bool decrescente);
    // How many of the sector's dossiers wait 0–7, 8–30, 31–90 and over 90
    // days on the day given.
    QVector<int> faixas(double codSetor, const QDate &hoje);

    // The statement of a queue in a column's order.
    static QString sqlFila(Coluna ordem, bool decrescente, bool filtrado);
    // Whole days from the move's day to the day given.
    static int diasEsperando(const QDateTime &desde, const QDate &hoje);
    static int faixaDosDias(int dias);
    static QString tituloDaColuna(Coluna coluna);
    static QString tituloDaFaixa(int faixa);
    // The dossier of a row of the open queue, and its short number ("000060/2003").
    double codProcesso(int linha) const;
    QString numeroCurto(int linha) const;
    // What the grid shows in a column of a row of the open queue.
    QString texto(int linha, Coluna coluna, const QDate &hoje) const;

private:
    Session *m_session;
};
