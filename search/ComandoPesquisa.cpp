/*
 * Turns a search criterion into the lines of a SQL statement. condicao converts the typed value to
 * a literal of the field's type and builds the comparison: a date as a day literal, a number as
 * the number parsed, and text either exact or as a prefix LIKE, wrapped in UPPER when case is
 * ignored. linhasPesquisa puts that comparison after any existing WHERE and orders by the searched
 * column. Any value that does not convert throws ValorInvalido before any line is returned.
 */
#include "ComandoPesquisa.h"

#include <QDate>

namespace {

QString textoLiteral(QString valor)
{
    // A value holding a NUL character is refused with ValorInvalido rather than quoted.
    if (valor.contains(QChar(0)))
        throw ValorInvalido();
    // Each single quote is doubled, so a'b becomes 'a''b'.
    valor.replace(u'\'', QLatin1String("''"));
    return u'\'' + valor + u'\'';
}

// The value is parsed in the given locale, so in a locale with a decimal comma "2,5" is written as
// 2.5; infinity and NaN are refused.
QString numero(const CriterioPesquisa &c, const QLocale &locale)
{
    bool ok = false;
    if (c.tipo == FieldType::Integer) {
        const qlonglong n = locale.toLongLong(c.valor, &ok);
        if (ok)
            return QString::number(n);
    } else {
        const double d = locale.toDouble(c.valor, &ok);
        if (ok && qIsFinite(d))
            return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    throw ValorInvalido();
}

QString condicao(const CriterioPesquisa &c, const QLocale &locale)
{
    // A String field falls out of the switch to the text handling below it.
    switch (c.tipo) {
    case FieldType::DateTime: {
        const QDate data = dataDigitada(c.valor, locale);
        if (!data.isValid())
            throw ValorInvalido();
        // A typed 28/12/2000 gives origem = '2000-12-28 00:00:00', the day's midnight.
        return c.origem + QStringLiteral(" = '") + data.toString(QStringLiteral("yyyy-MM-dd"))
               + QStringLiteral(" 00:00:00'");
    }
    case FieldType::Integer:
    case FieldType::Float:
        return c.origem + QStringLiteral(" = ") + numero(c, locale);
    case FieldType::String:
        break;
    }
    if (c.exata) {
        const QString valor = textoLiteral(c.valor);
        // Case kept gives origem='x'; case ignored gives UPPER(origem) = UPPER('x').
        return c.diferenciaMaiusculas
                   ? c.origem + QStringLiteral("=") + valor
                   : QStringLiteral("UPPER(") + c.origem + QStringLiteral(") = UPPER(") + valor + u')';
    }
    // The % is added before quoting, so "ab" becomes the prefix pattern 'ab%'.
    const QString prefixo = textoLiteral(c.valor + u'%');
    return c.diferenciaMaiusculas
               ? c.origem + QStringLiteral(" LIKE ") + prefixo
               : QStringLiteral("UPPER(") + c.origem + QStringLiteral(") LIKE UPPER(") + prefixo + u')';
}

}  // namespace

std::optional<CapitalsSearch> buscaEmMaiusculas(const CriterioPesquisa &c)
{
    // A number, a date or a case-sensitive comparison makes no capitals comparison.
    if (c.tipo != FieldType::String || c.diferenciaMaiusculas)
        return std::nullopt;
    // An exact match keeps the value as typed; an approximate one adds % and sets the third
    // member.
    return CapitalsSearch{c.origem, c.exata ? c.valor : c.valor + u'%', !c.exata};
}

QDate dataDigitada(const QString &valor, const QLocale &locale)
{
    const QString formato = locale.dateFormat(QLocale::ShortFormat);
    if (formato.contains(QLatin1String("yyyy")))
        return locale.toDate(valor, formato);
    // A short format with a two-digit year also takes four digits.
    QString quatroDigitos = formato;
    // "dd/MM/yy" becomes "dd/MM/yyyy", so that 28/12/2000 is read whole.
    quatroDigitos.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QDate completa = locale.toDate(valor, quatroDigitos);
    if (completa.isValid())
        return completa;
    QDate data = locale.toDate(valor, formato);
    // Qt reads two digits as 19xx; take the year within fifty of today's.
    if (data.isValid() && data.year() < QDate::currentDate().year() - 50)
        data = data.addYears(100);
    return data;
}

QStringList linhasPesquisa(const QString &FieldsSQL, const QString &FromSQL, const QString &WhereSQL,
                           const CriterioPesquisa &criterio, const QLocale &locale)
{
    // An empty FieldsSQL selects every column.
    QStringList linhas{QStringLiteral("SELECT "), FieldsSQL.isEmpty() ? QStringLiteral("*") : FieldsSQL,
                       QStringLiteral("  FROM ") + FromSQL, QStringLiteral(" WHERE ")};
    // Without WhereSQL the condition stands alone in parentheses; with it, the condition is ANDed
    // to it.
    if (WhereSQL.isEmpty())
        linhas << QStringLiteral("(");
    else
        linhas << WhereSQL << QStringLiteral(" AND (");
    linhas << condicao(criterio, locale) << QStringLiteral(" )") << QStringLiteral(" ORDER BY ") + criterio.origem;
    return linhas;
}
