#pragma once

#include "data/Cursor.h"

#include <QString>
#include <QVector>

class RecordSet;
class QWidget;

// Where several dossiers share a short number (one in each unit that gave
// it), the look-ups of the routing window and the movement viewer let the
// user choose among them instead of taking the first.

struct ProcessoRepetido
{
    qint64 codigo = 0;
    qint64 codUnidade = 0;
    QString numero;   // full number with its check digits
    QString unidade;  // the unit's abbreviation
    QString interessado;
};

// The session's unit's dossiers first, then the others, each group in the
// order the look-up found them.
QVector<ProcessoRepetido> OrdenaPelaUnidade(QVector<ProcessoRepetido> processos, qint64 codUnidade);

// The dossiers a look-up's condition on the view of dossiers finds, with
// their unit and number, in the view's order.
QString SqlProcessosRepetidos(const QString &condicaoNaView);

// After a look-up that found rows in dadosProcesso: with one row, nothing to
// do. With several, read on dadosProcesso's session, shows them (full number,
// unit, interested party), the dossier of the unit codUnidade first and
// preselected, and moves dadosProcesso to the one chosen. Returns false when
// the user chose none.
bool EscolheProcessoRepetido(RecordSet *dadosProcesso, const QString &condicaoNaView, const Params &params,
                             qint64 codUnidade, QWidget *parent);
