#include "OrderedRanges.h"

#include "CapitalForms.h"
#include "SqlLexer.h"

#include <QChar>
#include <algorithm>

namespace {

// The beginnings of every text whose capitals begin as the value does, up
// to its first wildcard, in code-point order; none when they are more than
// kMostRanges.
QList<QList<char32_t>> beginnings(const QString &value)
{
    QList<QList<char32_t>> all{{}};
    for (const char32_t c : value.toUcs4()) {
        if (c == U'%' || c == U'_')
            break;
        const QList<char32_t> forms = formsOfCapital(QChar::toUpper(c));
        if (forms.isEmpty() || all.size() * forms.size() > kMostRanges)
            return {};
        QList<QList<char32_t>> longer;
        for (const QList<char32_t> &start : std::as_const(all))
            for (const char32_t form : forms)
                longer << (QList<char32_t>(start) << form);
        all = longer;
    }
    if (all.first().isEmpty())
        return {};
    std::sort(all.begin(), all.end());
    return all;
}

// Whether the statement's select list is "*" or names the column as one of its items.
bool selectsColumn(const QVector<SqlToken> &tokens, const QString &column)
{
    int depth = 0;
    int itemStart = -1;
    int solidInItem = 0;
    bool named = false;
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken &tok = tokens[i];
        if (tok.kind == SqlToken::Space || tok.kind == SqlToken::Comment)
            continue;
        if (itemStart < 0) {
            if (tok.isWord(QLatin1String("SELECT")))
                itemStart = i;
            continue;
        }
        if (tok.isSymbol(u'('))
            ++depth;
        else if (tok.isSymbol(u')'))
            --depth;
        const bool ends = depth == 0 && (tok.isSymbol(u',') || tok.isWord(QLatin1String("FROM")));
        if (!ends) {
            ++solidInItem;
            named = solidInItem == 1
                    && (tok.isSymbol(u'*')
                        || (tok.kind == SqlToken::Word && tok.text.compare(column, Qt::CaseInsensitive) == 0));
            continue;
        }
        if (named && solidInItem == 1)
            return true;
        if (tok.isWord(QLatin1String("FROM")))
            return false;
        solidInItem = 0;
        named = false;
    }
    return false;
}

// A prefix search taken apart: the statement as written up to its ORDER BY,
// and the ranges [from, to) of the value's spellings, in the column's order.
struct RangeSearch
{
    QString body;
    QList<std::pair<QString, QString>> ranges;
};

std::optional<RangeSearch> rangeSearch(const QString &sql, const CapitalsSearch &search)
{
    if (!search.like || search.column.contains(u'.'))
        return std::nullopt;
    const QVector<SqlToken> tokens = tokenizeSql(sql);
    const int first = nextSolid(tokens, 0);
    if (first < 0 || !tokens[first].isWord(QLatin1String("SELECT")))
        return std::nullopt;
    const int by = topLevelOrderBy(tokens);
    const int key = by >= 0 ? nextSolid(tokens, by + 1) : -1;
    if (key < 0 || tokens[key].kind != SqlToken::Word
        || tokens[key].text.compare(search.column, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const int after = nextSolid(tokens, key + 1);
    if (after >= 0 && !(tokens[after].isWord(QLatin1String("ASC")) && nextSolid(tokens, after + 1) < 0))
        return std::nullopt;
    if (!selectsColumn(tokens, search.column))
        return std::nullopt;
    int order = by - 1;
    while (order >= 0 && !tokens[order].isWord(QLatin1String("ORDER")))
        --order;
    const QList<QList<char32_t>> starts = beginnings(search.value);
    if (starts.isEmpty())
        return std::nullopt;

    RangeSearch found;
    for (int i = 0; i < order; ++i)
        found.body += tokens[i].text;
    for (const QList<char32_t> &start : starts) {
        const QString from = QString::fromUcs4(start.constData(), start.size());
        found.ranges.append({from, followingText(from)});
    }
    return found;
}

}  // namespace

QString searchInOrderedRanges(const QString &sql, const CapitalsSearch &search)
{
    const std::optional<RangeSearch> found = rangeSearch(sql, search);
    if (!found)
        return {};
    QStringList parts;
    for (const auto &[from, to] : found->ranges) {
        // The statement as written stays whole inside: its own conditions,
        // however they are joined, decide which rows there are.
        parts << QStringLiteral("SELECT * FROM (%1) q WHERE %2 >= %3 AND %2 < %4")
                     .arg(found->body, search.column, textLiteral(from), textLiteral(to));
    }
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + search.column;
}

QString searchInWalkedRanges(const QString &sql, const CapitalsSearch &search)
{
    const std::optional<RangeSearch> found = rangeSearch(sql, search);
    if (!found)
        return {};
    QStringList from, to;
    for (const auto &range : found->ranges) {
        from << textLiteral(range.first);
        to << textLiteral(range.second);
    }
    // The table of ranges is ordered by its ordinal, and each range's rows
    // by the column: the join keeps both orders, so nothing is sorted after it.
    return QStringLiteral("SELECT vorn_linhas.* FROM unnest(ARRAY[%1], ARRAY[%2]) WITH ORDINALITY "
                          "AS vorn_faixas(vorn_de, vorn_ate, vorn_ordem) CROSS JOIN LATERAL "
                          "(SELECT * FROM (%3) q WHERE %4 >= vorn_faixas.vorn_de AND %4 < vorn_faixas.vorn_ate "
                          "ORDER BY %4) vorn_linhas ORDER BY vorn_faixas.vorn_ordem")
        .arg(from.join(QStringLiteral(", ")), to.join(QStringLiteral(", ")), found->body, search.column);
}

QString searchedTable(const QString &sql)
{
    const QVector<SqlToken> tokens = tokenizeSql(sql);
    const int from = topLevelWord(tokens, QLatin1String("FROM"));
    const int table = from >= 0 ? nextSolid(tokens, from + 1) : -1;
    const int after = table >= 0 ? nextSolid(tokens, table + 1) : -1;
    const bool alone = after < 0 || tokens[after].isWord(QLatin1String("WHERE"))
                       || tokens[after].isWord(QLatin1String("ORDER"));
    return table >= 0 && tokens[table].kind == SqlToken::Word && alone ? tokens[table].text : QString();
}
