#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

class Session;

// A move of a dossier to a sector, as the routing window records it: one
// row of VORN_TRAMITACOES with the dossier, the destination and the date.
// The server fills in the rest (the code, and the user of the session).
namespace Tramitacao {

extern const QString kInsertSql;

struct Movimento
{
    double codProcesso = 0;
    double codSetor = 0;
    QDateTime data;
};

// Records the moves with the routing window's own statement in the
// session's transaction, sent together: where the backend can, the server
// answers them all after one wait. A refusal throws: the caller rolls the
// transaction back, so that none of the moves stays.
void insere(Session &session, const QVector<Movimento> &movimentos);

}  // namespace Tramitacao
