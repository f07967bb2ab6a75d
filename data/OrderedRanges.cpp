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

}  // namespace

QString searchInOrderedRanges(const QString &sql, const CapitalsSearch &search)
{
    if (!search.like || search.column.contains(u'.'))
        return {};
    const QVector<SqlToken> tokens = tokenizeSql(sql);
    const int first = nextSolid(tokens, 0);
    if (first < 0 || !tokens[first].isWord(QLatin1String("SELECT")))
        return {};
    const int by = topLevelOrderBy(tokens);
    const int key = by >= 0 ? nextSolid(tokens, by + 1) : -1;
    if (key < 0 || tokens[key].kind != SqlToken::Word
        || tokens[key].text.compare(search.column, Qt::CaseInsensitive) != 0)
        return {};
    const int after = nextSolid(tokens, key + 1);
    if (after >= 0 && !(tokens[after].isWord(QLatin1String("ASC")) && nextSolid(tokens, after + 1) < 0))
        return {};
    if (!selectsColumn(tokens, search.column))
        return {};
    int order = by - 1;
    while (order >= 0 && !tokens[order].isWord(QLatin1String("ORDER")))
        --order;
    const QList<QList<char32_t>> starts = beginnings(search.value);
    if (starts.isEmpty())
        return {};

    QString body;
    for (int i = 0; i < order; ++i)
        body += tokens[i].text;
    QStringList parts;
    for (const QList<char32_t> &start : starts) {
        const QString from = QString::fromUcs4(start.constData(), start.size());
        // The statement as written stays whole inside: its own conditions,
        // however they are joined, decide which rows there are.
        parts << QStringLiteral("SELECT * FROM (%1) q WHERE %2 >= %3 AND %2 < %4")
                     .arg(body, search.column, textLiteral(from), textLiteral(followingText(from)));
    }
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + search.column;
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
