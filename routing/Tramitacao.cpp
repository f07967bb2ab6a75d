/*
 * Builds one parameter set per move and passes them all to the session as one batch of the shared
 * insert statement.
 */
#include "Tramitacao.h"

#include "data/Session.h"

namespace Tramitacao {

const QString kInsertSql = QStringLiteral(
    "INSERT INTO vorn_tramitacoes (CODPROCESSO, CODSETOR, DATA) VALUES (:CODPROCESSO, :CODSETOR, :DATA)");

void insere(Session &session, const QVector<Movimento> &movimentos)
{
    QVector<Params> valores;
    valores.reserve(movimentos.size());
    for (const Movimento &m : movimentos)
        valores.append({{QStringLiteral("CODPROCESSO"), m.codProcesso},
                        {QStringLiteral("CODSETOR"), m.codSetor},
                        {QStringLiteral("DATA"), m.data}});
    // The routing window's record set uses this same statement text for its own inserts.
    session.executeMany(kInsertSql, valores);
}

}  // namespace Tramitacao
