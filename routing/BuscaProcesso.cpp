/*
 * Looks a dossier up in the view of dossiers by the number the user typed, with one of two
 * statements chosen at construction by the mode. The constructor creates the read-only query and
 * its four column fields. prepara closes the query, checks or splits the text and binds the
 * values, keeping them in m_valores; localiza then opens the query. condicao and valores hand the
 * same condition and values to a later query over the same view.
 */
#include "BuscaProcesso.h"

#include "Split.h"

#include "data/Field.h"
#include "data/RecordSet.h"

#include <QStringList>

const QString BuscaProcesso::kNumeroEAnoSql = QStringLiteral(
    "select codprocesso, nomeinteressado, assunto, destino from vorn_vw_processos where numero = :numprocesso and "
    "ano = :ano");
const QString BuscaProcesso::kNumeroCurtoSql = QStringLiteral(
    "select codprocesso, nomeinteressado, assunto, destino from vorn_vw_processos where numprocesso = :numprocesso");

BuscaProcesso::BuscaProcesso(Session *session, Modo modo, QObject *parent) : QObject(parent), m_modo(modo)
{
    // The statement is fixed here for the object's whole life; prepara only binds values to it, so
    // the mode cannot be switched later.
    qryDadosProcesso = RecordSet::readOnly(session, "qryDadosProcesso",
                                           modo == Modo::NumeroEAno ? kNumeroEAnoSql : kNumeroCurtoSql, this);
    CODPROCESSO = qryDadosProcesso->addColumnField("CODPROCESSO", FieldType::Float);
    NOMEINTERESSADO = qryDadosProcesso->addColumnField("NOMEINTERESSADO", FieldType::String, 70);
    ASSUNTO = qryDadosProcesso->addColumnField("ASSUNTO", FieldType::String, 1000);
    DESTINO = qryDadosProcesso->addColumnField("DESTINO", FieldType::Float);
}

bool BuscaProcesso::localiza(const QString &texto)
{
    if (!prepara(texto))
        return false;
    qryDadosProcesso->open();
    return !qryDadosProcesso->isEmpty();
}

bool BuscaProcesso::prepara(const QString &texto)
{
    qryDadosProcesso->close();
    // Clearing the values before the text is checked means a rejected text leaves none from an
    // earlier look-up in valores().
    m_valores.clear();
    if (m_modo == Modo::NumeroEAno) {
        // Both parts are bound as text: the view decides how they compare.
        const QStringList partes = Split(QStringLiteral("/"), texto);
        // "60/2003/1" gives three parts and "602003" gives one, so both return false with the
        // query already closed.
        if (partes.size() != 2)
            return false;
        m_valores = {{QStringLiteral("numprocesso"), partes.at(0)}, {QStringLiteral("ano"), partes.at(1)}};
    } else {
        if (texto.isEmpty())
            return false;
        m_valores = {{QStringLiteral("numprocesso"), texto}};
    }
    for (auto it = m_valores.cbegin(); it != m_valores.cend(); ++it)
        qryDadosProcesso->setParam(it.key(), it.value());
    return true;
}

QString BuscaProcesso::condicao() const
{
    return m_modo == Modo::NumeroEAno ? QStringLiteral("numero = :numprocesso and ano = :ano")
                                      : QStringLiteral("numprocesso = :numprocesso");
}
