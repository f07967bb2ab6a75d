/*
 * Batch routing in three steps that the caller runs in order. leNumeros turns typed short numbers
 * into dossier codes. jaNoDestino flags the ones already in the target sector. grava inserts one
 * move per item inside a single unit of work. Look-ups and inserts both go out in groups of
 * kGrupo, so 250 numbers make three groups: 100, 100 and 50.
 */
#include "TramitacaoEmLote.h"

#include "BuscaProcesso.h"
#include "Tramitacao.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UnitOfWork.h"

#include <QSet>

namespace TramitacaoEmLote {

QVector<Item> leNumeros(Session &session, const QString &texto, QVector<Pendencia> *naoEncontrados)
{
    // Lines are trimmed before use, so surrounding spaces or a pasted carriage return never reach
    // the look-up.
    QStringList numeros;
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        if (!linha.trimmed().isEmpty())
            numeros << linha.trimmed();
    QVector<Item> itens;
    // Dossier codes already taken: a number typed twice, or two numbers that lead to the same
    // dossier, give one item, the first.
    QSet<double> vistos;
    // The look-ups of a group go out together: one wait per group.
    for (int inicio = 0; inicio < numeros.size(); inicio += kGrupo) {
        // Parent of the group's look-ups, so they are deleted with it at the end of each
        // iteration.
        QObject grupo;
        QList<BuscaProcesso *> buscas;
        QList<RecordSet *> consultas;
        for (int i = inicio; i < qMin(inicio + kGrupo, int(numeros.size())); ++i) {
            auto *busca = new BuscaProcesso(&session, BuscaProcesso::Modo::NumeroEAno, &grupo);
            buscas << busca;
            // A number that prepara rejects is left out of the batch, so its query is not opened
            // here and it falls into the not-found branch below.
            if (busca->prepara(numeros.at(i)))
                consultas << busca->qryDadosProcesso;
        }
        RecordSet::openTogether(consultas);
        for (int i = 0; i < buscas.size(); ++i) {
            // buscas holds one look-up per number of the group, in order, so index i maps back to
            // the number at inicio + i.
            const QString &numero = numeros.at(inicio + i);
            BuscaProcesso *busca = buscas.at(i);
            if (!busca->qryDadosProcesso->isOpen() || busca->qryDadosProcesso->isEmpty()) {
                naoEncontrados->append({numero, Motivo::NaoEncontrado});
                continue;
            }
            // Where several units share the number, the first dossier of the view.
            const double codigo = busca->CODPROCESSO->asFloat();
            if (!vistos.contains(codigo)) {
                vistos.insert(codigo);
                itens.append({codigo, numero});
            }
        }
    }
    return itens;
}

QVector<Pendencia> jaNoDestino(Session &session, const QVector<Item> &itens, double codSetor)
{
    RecordSet query(&session);
    query.setSql(QStringLiteral("select CODPROCESSO from VORN_LOCAL_PROCESSOS where CODSETOR = :codsetor"));
    query.setReadOnly(true);
    query.setParam(QStringLiteral("codsetor"), codSetor);
    query.open();
    // Every row is fetched before rowCount is read, so the set holds the whole sector and not just
    // a first page.
    query.fetchAll();
    QSet<double> noDestino;
    for (int linha = 0; linha < query.rowCount(); ++linha)
        noDestino.insert(query.value(linha, 0).toDouble());
    QVector<Pendencia> pendencias;
    for (const Item &item : itens)
        if (noDestino.contains(item.codProcesso))
            pendencias.append({item.numero, Motivo::JaNoDestino, item.codProcesso});
    return pendencias;
}

bool grava(Session &session, const QVector<Item> &itens, double codSetor, const QDateTime &data,
           const std::function<bool(int, int)> &progresso)
{
    UnitOfWork unidade(&session);
    unidade.begin();
    for (int inicio = 0; inicio < itens.size(); inicio += kGrupo) {
        QVector<Tramitacao::Movimento> grupo;
        for (int i = inicio; i < qMin(inicio + kGrupo, int(itens.size())); ++i)
            grupo.append({itens.at(i).codProcesso, codSetor, data});
        Tramitacao::insere(session, grupo);
        // feitos counts the items inserted so far: with 250 items the callback sees 100, 200, then
        // 250.
        if (!progresso(inicio + int(grupo.size()), int(itens.size()))) {
            unidade.rollback();
            return false;
        }
    }
    unidade.commit();
    return true;
}

}  // namespace TramitacaoEmLote
