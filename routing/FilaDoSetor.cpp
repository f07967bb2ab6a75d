/*
 * Builds and runs the statements of a sector's work queue over the table of current places.
 * qrySetores lists the sectors with their counts, qryFila holds one sector's queue in a chosen
 * order, optionally filtered, and faixas counts that sector's dossiers by days waiting. abreFila
 * rewrites qryFila's statement each time before binding and opening it, while texto, codProcesso
 * and numeroCurto read rows of whatever qryFila has open. The day limits in kLimites are shared by
 * faixas, which counts on the server, and faixaDosDias, which places a single count of days.
 */
#include "FilaDoSetor.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "dossier/NumeroProcesso.h"

#include <QDateTime>

const QString FilaDoSetor::kContagemSql = QStringLiteral(
    "select CODSETOR, count(*) QUANTIDADE from VORN_LOCAL_PROCESSOS group by CODSETOR");
// The counts are a left-joined subquery, so a sector holding no dossier still appears, with 0;
// GRUPO is 0 for the given unit's sectors and 1 for the rest, which puts the unit's own sectors
// first.
const QString FilaDoSetor::kSetoresSql = QStringLiteral(
    "select S.CODSETOR, S.DESCRICAO, coalesce(Q.QUANTIDADE, 0) QUANTIDADE,\n"
    "       case when S.CODUNIDADE = :codunidade then 0 else 1 end GRUPO\n"
    "  from VORN_SETORES S\n"
    "  left join (%1) Q on Q.CODSETOR = S.CODSETOR\n"
    " where S.SITUACAO = 'ATIVO'\n"
    " order by GRUPO, S.DESCRICAO, S.CODSETOR")
                                           .arg(FilaDoSetor::kContagemSql);
// Comparisons use >= on the lower limit, so a move made exactly at a limit's midnight falls in the
// younger group.
const QString FilaDoSetor::kFaixasSql = QStringLiteral(
    "select sum(case when L.DATA >= :limite7 then 1 else 0 end) FAIXA1,\n"
    "       sum(case when L.DATA < :limite7 and L.DATA >= :limite30 then 1 else 0 end) FAIXA2,\n"
    "       sum(case when L.DATA < :limite30 and L.DATA >= :limite90 then 1 else 0 end) FAIXA3,\n"
    "       sum(case when L.DATA < :limite90 then 1 else 0 end) FAIXA4\n"
    "  from VORN_LOCAL_PROCESSOS L\n"
    " where L.CODSETOR = :codsetor");

namespace {

// The first day of each group of days waiting after the first.
constexpr int kLimites[FilaDoSetor::kFaixas - 1] = {8, 31, 91};

}  // namespace

FilaDoSetor::FilaDoSetor(Session *session, QObject *parent) : QObject(parent), m_session(session)
{
    qrySetores = RecordSet::readOnly(session, "qrySetores", kSetoresSql, this);
    qrySetoresCODSETOR = qrySetores->addColumnField("CODSETOR", FieldType::Float);
    qrySetoresDESCRICAO = qrySetores->addColumnField("DESCRICAO", FieldType::String, 70);
    qrySetoresQUANTIDADE = qrySetores->addColumnField("QUANTIDADE", FieldType::Float);
    qrySetores->addColumnField("GRUPO", FieldType::Float);

    // abreFila replaces this statement before each opening; every sqlFila variant selects the same
    // columns, so these fields fit all of them.
    qryFila = RecordSet::readOnly(session, "qryFila", sqlFila(Desde, false, false), this);
    qryFilaCODPROCESSO = qryFila->addColumnField("CODPROCESSO", FieldType::Float);
    qryFilaNRPROCESSO = qryFila->addColumnField("NRPROCESSO", FieldType::Float);
    qryFilaANO = qryFila->addColumnField("ANO", FieldType::Float);
    qryFilaNOMEINTERESSADO = qryFila->addColumnField("NOMEINTERESSADO", FieldType::String, 60);
    qryFilaASSUNTO = qryFila->addColumnField("ASSUNTO", FieldType::String, 1000);
    qryFilaORIGEM = qryFila->addColumnField("ORIGEM", FieldType::String, 70);
    qryFilaREMETENTE = qryFila->addColumnField("REMETENTE", FieldType::String, 60);
    qryFilaDATA = qryFila->addColumnField("DATA", FieldType::DateTime);
}

QString FilaDoSetor::sqlFila(Coluna ordem, bool decrescente, bool filtrado)
{
    const QString sentido = decrescente ? QStringLiteral(" desc") : QString();
    // Days waiting run against the date of the move.
    const QString contrario = decrescente ? QString() : QStringLiteral(" desc");
    QString chave;
    switch (ordem) {
    case Numero:
        chave = QStringLiteral("P.ANO%1, P.NRPROCESSO%1").arg(sentido);
        break;
    case Interessado:
        chave = QStringLiteral("P.NOMEINTERESSADO%1").arg(sentido);
        break;
    case Assunto:
        chave = QStringLiteral("P.ASSUNTO%1").arg(sentido);
        break;
    case Origem:
        chave = QStringLiteral("O.DESCRICAO%1").arg(sentido);
        break;
    case Remetente:
        chave = QStringLiteral("U.NOME%1").arg(sentido);
        break;
    case Dias:
        // Dias ascending gives "L.DATA desc"; Desde and any other value fall to the default, the
        // date in the asked direction.
        chave = QStringLiteral("L.DATA%1").arg(contrario);
        break;
    default:
        chave = QStringLiteral("L.DATA%1").arg(sentido);
        break;
    }
    // The one :filtro value is compared with the upper-cased name, the upper-cased subject and the
    // number joined to the year by "/"; abreFila binds "abc" as "%ABC%".
    const QString filtro =
        filtrado ? QStringLiteral("   and (upper(P.NOMEINTERESSADO) like :filtro or upper(P.ASSUNTO) like :filtro\n"
                                  "        or P.NRPROCESSO || '/' || P.ANO like :filtro)\n")
                 : QString();
    // L.CODPROCESSO breaks ties between equal keys, in the same direction as the key, so for Dias
    // it is reversed too.
    return QStringLiteral("select L.CODPROCESSO, P.NRPROCESSO, P.ANO, P.NOMEINTERESSADO, P.ASSUNTO,\n"
                          "       O.DESCRICAO ORIGEM, U.NOME REMETENTE, L.DATA\n"
                          "  from VORN_LOCAL_PROCESSOS L\n"
                          "  join VORN_PROCESSOS P on P.CODPROCESSO = L.CODPROCESSO\n"
                          "  left join VORN_SETORES O on O.CODSETOR = L.CODSETOR_ANTERIOR\n"
                          "  left join VORN_USUARIOS U on U.CODUSUARIO = L.CODUSUARIO\n"
                          " where L.CODSETOR = :codsetor\n"
                          "%1"
                          " order by %2, L.CODPROCESSO%3")
        .arg(filtro, chave, ordem == Dias ? contrario : sentido);
}

void FilaDoSetor::abreSetores(qint64 codUnidade, RecordSet *relogio)
{
    // Both record sets are closed before the unit is bound, and openTogether then opens them with
    // the current values.
    qrySetores->close();
    qrySetores->setParam(QStringLiteral("codunidade"), double(codUnidade));
    relogio->close();
    RecordSet::openTogether({qrySetores, relogio});
}

void FilaDoSetor::abreFila(double codSetor, const QString &filtro, Coluna ordem, bool decrescente)
{
    const QString texto = filtro.trimmed();
    // The order and the presence of the filter clause change the statement's text, so it is set on
    // each call; a filter that is blank after trimming leaves out the clause and binds no :filtro.
    qryFila->setSql(sqlFila(ordem, decrescente, !texto.isEmpty()));
    qryFila->setParam(QStringLiteral("codsetor"), codSetor);
    if (!texto.isEmpty())
        qryFila->setParam(QStringLiteral("filtro"), QLatin1Char('%') + texto.toUpper() + QLatin1Char('%'));
    qryFila->open();
}

QVector<int> FilaDoSetor::faixas(double codSetor, const QDate &hoje)
{
    RecordSet query(m_session);
    query.setSql(kFaixasSql);
    query.setReadOnly(true);
    query.setParam(QStringLiteral("codsetor"), codSetor);
    const char *nomes[] = {"limite7", "limite30", "limite90"};
    for (int i = 0; i < kFaixas - 1; ++i)
        query.setParam(QLatin1String(nomes[i]), QDateTime(hoje.addDays(1 - kLimites[i]), QTime(0, 0)));
    query.open();
    QVector<int> quantidades;
    // The fields are read by position, FAIXA1 to FAIXA4, in the statement's order.
    for (int i = 0; i < kFaixas; ++i)
        quantidades << query.field(i)->value().toInt();
    return quantidades;
}

int FilaDoSetor::diasEsperando(const QDateTime &desde, const QDate &hoje)
{
    // Only the calendar dates count: a move at 23:59 the day before is 1 day, whatever the time
    // now.
    return int(desde.date().daysTo(hoje));
}

int FilaDoSetor::faixaDosDias(int dias)
{
    int faixa = 0;
    // For 30 days the loop passes 8 but stops at 31, giving group 1; 91 or more stops at group 3;
    // 0 or negative days give group 0.
    while (faixa < kFaixas - 1 && dias >= kLimites[faixa])
        ++faixa;
    return faixa;
}

QString FilaDoSetor::tituloDaColuna(Coluna coluna)
{
    // coluna must be below NumeroDeColunas, and in tituloDaFaixa faixa must be 0 to kFaixas − 1,
    // since both index their array directly.
    static const char *const titulos[NumeroDeColunas] = {
        "Número", "Interessado", "Assunto", "Veio de", "Enviado por", "Desde", "Dias",
    };
    return QString::fromUtf8(titulos[coluna]);
}

QString FilaDoSetor::tituloDaFaixa(int faixa)
{
    static const char *const titulos[kFaixas] = {"0 a 7 dias", "8 a 30 dias", "31 a 90 dias", "Mais de 90 dias"};
    return QString::fromUtf8(titulos[faixa]);
}

QString FilaDoSetor::texto(int linha, Coluna coluna, const QDate &hoje) const
{
    const auto valor = [this, linha](const Field *f) { return qryFila->value(linha, f->index()); };
    switch (coluna) {
    case Numero: {
        // The stored number holds the unit and the sequence together; it is split here and
        // formatted with the year from its own column.
        const PartesNumero partes = PartesDoNumeroArmazenado(valor(qryFilaNRPROCESSO).toDouble());
        return FormataNumeroProcesso(partes.codUnidade, partes.sequencia,
                                     QString::number(valor(qryFilaANO).toLongLong()));
    }
    case Interessado:
        return valor(qryFilaNOMEINTERESSADO).toString();
    case Assunto:
        return valor(qryFilaASSUNTO).toString();
    case Origem:
        return valor(qryFilaORIGEM).toString();
    case Remetente:
        return valor(qryFilaREMETENTE).toString();
    case Desde:
        return valor(qryFilaDATA).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case Dias: {
        const QDateTime desde = valor(qryFilaDATA).toDateTime();
        // A row without a valid date shows an empty cell rather than a count.
        return desde.isValid() ? QString::number(diasEsperando(desde, hoje)) : QString();
    }
    default:
        return {};
    }
}

double FilaDoSetor::codProcesso(int linha) const
{
    return qryFila->value(linha, qryFilaCODPROCESSO->index()).toDouble();
}

QString FilaDoSetor::numeroCurto(int linha) const
{
    // Unlike the Numero column of texto, the short form leaves out the unit: sequence text, "/"
    // and year.
    const PartesNumero partes = PartesDoNumeroArmazenado(qryFila->value(linha, qryFilaNRPROCESSO->index()).toDouble());
    return SequenciaTexto(partes.sequencia) + QLatin1Char('/')
           + QString::number(qryFila->value(linha, qryFilaANO->index()).toLongLong());
}
