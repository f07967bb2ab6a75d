/*
 * Lets the user pick one dossier when a number look-up matched dossiers of several units.
 * EscolheProcessoRepetido first counts the look-up's rows, then rereads the matches together with
 * each unit's acronym through leProcessos, puts the user's own unit first with OrdenaPelaUnidade
 * and shows the choice dialog. The chosen dossier then becomes the current row of the look-up's
 * record set.
 */
#include "ProcessosRepetidos.h"

#include "UEscolheProcesso.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "dossier/NumeroProcesso.h"

#include <algorithm>
#include <utility>

QVector<ProcessoRepetido> OrdenaPelaUnidade(QVector<ProcessoRepetido> processos, qint64 codUnidade)
{
    // The partition is stable, so each group keeps CODPROCESSO order: A of unit 2, B of unit 1 and
    // C of unit 2, with unit 1 given, become B, A, C.
    std::stable_partition(processos.begin(), processos.end(),
                          [codUnidade](const ProcessoRepetido &p) { return p.codUnidade == codUnidade; });
    return processos;
}

QString SqlProcessosRepetidos(const QString &condicaoNaView)
{
    // The look-up's condition is wrapped in a subquery on the view, so the same text and the same
    // parameter names apply here unchanged.
    return QStringLiteral("select P.CODPROCESSO, P.NRPROCESSO, P.ANO, P.CODUNIDADE, U.SIGLA, P.NOMEINTERESSADO\n"
                          "  from VORN_PROCESSOS P, VORN_UNIDADES U\n"
                          " where U.CODUNIDADE = P.CODUNIDADE\n"
                          "   and P.CODPROCESSO in (select codprocesso from vorn_vw_processos where %1)\n"
                          " order by P.CODPROCESSO")
        .arg(condicaoNaView);
}

namespace {

QVector<ProcessoRepetido> leProcessos(Session *sessao, const QString &condicaoNaView, const Params &params)
{
    RecordSet query(sessao);
    query.setSql(SqlProcessosRepetidos(condicaoNaView));
    query.setReadOnly(true);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    QVector<ProcessoRepetido> processos;
    for (query.first(); !query.eof(); query.next()) {
        ProcessoRepetido p;
        p.codigo = query.fieldByName(QStringLiteral("CODPROCESSO"))->asInteger();
        p.codUnidade = query.fieldByName(QStringLiteral("CODUNIDADE"))->asInteger();
        const PartesNumero partes = PartesDoNumeroArmazenado(
            query.fieldByName(QStringLiteral("NRPROCESSO"))->asFloat());
        p.numero = FormataNumeroProcesso(partes.codUnidade, partes.sequencia,
                                         QString::number(query.fieldByName(QStringLiteral("ANO"))->asInteger()));
        p.unidade = query.fieldByName(QStringLiteral("SIGLA"))->asString();
        p.interessado = query.fieldByName(QStringLiteral("NOMEINTERESSADO"))->asString();
        processos << p;
    }
    return processos;
}

}  // namespace

bool EscolheProcessoRepetido(RecordSet *dadosProcesso, const QString &condicaoNaView, const Params &params,
                             qint64 codUnidade, QWidget *parent)
{
    // Every row is fetched first, so rowCount counts all of the matches and not only those read so
    // far.
    dadosProcesso->fetchAll();
    // One match, or none, needs no choice and returns true with the record set as it was.
    if (dadosProcesso->rowCount() < 2)
        return true;
    // Read on the session that found them.
    QVector<ProcessoRepetido> lidos = leProcessos(dadosProcesso->session(), condicaoNaView, params);
    const QVector<ProcessoRepetido> processos = OrdenaPelaUnidade(std::move(lidos), codUnidade);
    // The matches are read again, so their count is checked again before the dialog is shown.
    if (processos.size() < 2)
        return true;
    TFEscolheProcesso escolha(processos, parent);
    // Cancelling returns false without moving the record set.
    if (escolha.exec() != QDialog::Accepted)
        return false;
    // The result is whether the chosen code was found among the look-up's own rows.
    return dadosProcesso->locate(QStringLiteral("CODPROCESSO"), double(escolha.escolhido().codigo));
}
