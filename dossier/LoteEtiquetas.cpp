/*
 * Supplies the data for a label print. A string-list model holds the full numbers and adds a
 * second, computed column with each one's short form. NumerosDoLote expands the typed year, first
 * sequence and quantity into those full numbers, checking the range. UnidadesDasEtiquetasSql
 * builds the unit list's statement according to the session's profile.
 */
#include "LoteEtiquetas.h"

#include "NumeroProcesso.h"

namespace {
// Colunas equals the count of columns, 2.
enum Coluna { ColunaNumero, ColunaNumeroCurto, Colunas };
}

int LoteEtiquetas::columnCount(const QModelIndex &parent) const
{
    // The list is flat, so only the root index has columns.
    return parent.isValid() ? 0 : Colunas;
}

QVariant LoteEtiquetas::data(const QModelIndex &index, int role) const
{
    // The short form is worked out again from the Numero cell on each read and is never stored.
    // Roles other than display and edit fall through to the base model.
    if (index.column() == ColunaNumeroCurto && (role == Qt::DisplayRole || role == Qt::EditRole))
        return NumeroCurtoDoCompleto(QStringListModel::data(index.siblingAtColumn(ColunaNumero), role).toString());
    return QStringListModel::data(index, role);
}

QVariant LoteEtiquetas::headerData(int section, Qt::Orientation orientation, int role) const
{
    // These header names match the column names that the label layouts bind to.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= ColunaNumero && section < Colunas)
        return section == ColunaNumero ? QStringLiteral("Numero") : QStringLiteral("NumeroCurto");
    return QStringListModel::headerData(section, orientation, role);
}

QStringList NumerosDoLote(const QString &unidade, const QString &ano, const QString &inicial, const QString &quantidade)
{
    const int anoNumero = InteiroDoTexto(ano);
    // The year is padded to four digits and keeps its sign: "05" gives "0005", "-5" gives "-0005".
    // Negating as a 64-bit value keeps the lowest int from overflowing.
    const QString anoTexto = anoNumero < 0 ? u'-' + QString::number(-qint64(anoNumero)).rightJustified(4, u'0')
                                           : QString::number(anoNumero).rightJustified(4, u'0');
    const int primeiro = InteiroDoTexto(inicial);
    const int total = InteiroDoTexto(quantidade);
    QStringList numeros;
    // All three conversions have already run, so a text that is not a number throws even when the
    // quantity is 0. The range is checked only when the quantity is at least 1.
    if (total < 1)
        return numeros;
    // The sum is done in 64 bits so that it cannot overflow. For example, a first number of 999990
    // with a quantity of 20 gives 1000009, which throws.
    const qint64 ultimo = qint64(primeiro) + total - 1;
    if (primeiro < 0 || ultimo > 999999)
        throw FaixaInvalida(QStringLiteral("Os números vão de %1 a %2, mas a sequência de um processo vai de "
                                           "000000 a 999999.\nCorrija o Número Inicial ou a Quantidade.")
                                .arg(SequenciaTexto(primeiro),
                                     // Past 999999 a number has its seven digits or more already.
                                     ultimo > 999999 ? QString::number(ultimo) : SequenciaTexto(int(ultimo))));
    numeros.reserve(total);
    // Past the range check, the last sequence is at most 999999, so the int loop variable holds
    // it.
    for (int sequencia = primeiro; sequencia <= ultimo; ++sequencia)
        numeros << FormataNumeroProcesso(unidade, sequencia, anoTexto);
    return numeros;
}

QString UnidadesDasEtiquetasSql(const SessionContext &contexto)
{
    QStringList linhas{QStringLiteral("select CODUNIDADE,NOME,SIGLA,COD_UNID_PROTOCOLIZADORA"),
                       QStringLiteral("from VORN_UNIDADES")};
    // The code is the session's own whole number, never a text typed in.
    if (contexto.Perfil == QLatin1String("U"))
        linhas << QStringLiteral("Where CODUNIDADE = ") + QString::number(contexto.CodUnidade);
    linhas << QStringLiteral("order by CODUNIDADE");
    return linhas.join(u'\n');
}
