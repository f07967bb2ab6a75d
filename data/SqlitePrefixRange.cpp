/*
 * Rewrites a token list so that each standalone "UPPER(...) LIKE 'literal'" also carries a range
 * test on the same UPPER expression. The helpers below step over space and comment tokens, find
 * the closing parenthesis and check the neighbours. withPrefixRanges then copies tokens through
 * one by one. At each match it emits the widened condition and skips to the pattern token.
 */
#include "SqlitePrefixRange.h"

#include <QRegularExpression>

namespace {

bool blank(const SqlToken &t)
{
    return t.kind == SqlToken::Space || t.kind == SqlToken::Comment;
}

// Index of the first token at or after i that is not space or comment, or -1 when only blanks
// remain.
int nextSolid(const QVector<SqlToken> &t, int i)
{
    while (i < t.size() && blank(t[i]))
        ++i;
    return i < t.size() ? i : -1;
}

// Walks backwards instead, and returns -1 when nothing solid lies before i.
int previousSolid(const QVector<SqlToken> &t, int i)
{
    while (i >= 0 && blank(t[i]))
        --i;
    return i;
}

// Counts depth from the opening token, so nested calls such as UPPER(TRIM(x)) close at the outer
// parenthesis. Returns -1 when the list ends unbalanced.
int closingParenthesis(const QVector<SqlToken> &t, int open)
{
    int depth = 0;
    for (int i = open; i < t.size(); ++i) {
        if (t[i].isSymbol(u'('))
            ++depth;
        else if (t[i].isSymbol(u')') && --depth == 0)
            return i;
    }
    return -1;
}

bool anyWord(const SqlToken &t, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (t.isWord(QLatin1String(w)))
            return true;
    return false;
}

// Whether the condition stands alone between these neighbours, so that
// bracketing it changes nothing around it.
bool standsAlone(const QVector<SqlToken> &t, int before, int after)
{
    const bool startsAlone = before < 0 || t[before].isSymbol(u'(')
                             || anyWord(t[before], {"WHERE", "AND", "OR", "NOT", "ON", "HAVING"});
    const bool endsAlone = after < 0 || t[after].isSymbol(u')') || t[after].isSymbol(u';')
                           || anyWord(t[after], {"AND", "OR", "ORDER", "GROUP", "HAVING", "LIMIT", "UNION"});
    return startsAlone && endsAlone;
}

QString quoted(QString text)
{
    text.replace(u'\'', QLatin1String("''"));
    return u'\'' + text + u'\'';
}

// The smallest text above every text that begins with the prefix; empty
// when there is none.
QString following(const QString &prefix)
{
    // The caller passes only non-empty prefixes, so last() always has an element.
    QList<uint> points = prefix.toUcs4();
    uint &last = points.last();
    if (last >= 0x10FFFF)
        return {};
    // Raises the last code point by one and jumps over the surrogate block. "JO" gives "JP", and
    // 0xD7FF becomes 0xE000.
    last = last == 0xD7FF ? 0xE000 : last + 1;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

// A Symbol token whose text is written out exactly as given.
SqlToken text(const QString &s)
{
    return {SqlToken::Symbol, s};
}

} // namespace

QVector<SqlToken> withPrefixRanges(const QVector<SqlToken> &tokens)
{
    QVector<SqlToken> out;
    for (int i = 0; i < tokens.size(); ++i) {
        const int open = tokens[i].isWord(QLatin1String("UPPER")) ? nextSolid(tokens, i + 1) : -1;
        const int close = open >= 0 && tokens[open].isSymbol(u'(') ? closingParenthesis(tokens, open) : -1;
        const int like = close >= 0 ? nextSolid(tokens, close + 1) : -1;
        const int pattern = like >= 0 && tokens[like].isWord(QLatin1String("LIKE")) ? nextSolid(tokens, like + 1) : -1;
        // Anything other than UPPER ( ... ) LIKE followed by a string literal, with a standalone
        // neighbour on each side, is copied unchanged.
        if (pattern < 0 || tokens[pattern].kind != SqlToken::String
            || !standsAlone(tokens, previousSolid(tokens, i - 1), nextSolid(tokens, pattern + 1))) {
            out << tokens[i];
            continue;
        }
        const QString literal = tokens[pattern].text;
        // Strips the outer quotes and undoes doubled quotes. 'O''B%' gives O'B%.
        const QString value = literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        const int wildcard = value.indexOf(QRegularExpression(QStringLiteral("[%_]")));
        const QString prefix = value.left(wildcard < 0 ? value.size() : wildcard);
        // A pattern that begins with % or _ has an empty prefix, so it gets no range.
        const QString above = prefix.isEmpty() ? QString() : following(prefix);
        const QVector<SqlToken> upper = tokens.mid(i, close - i + 1);
        bool bound = false;
        for (const SqlToken &t : upper)
            bound = bound || t.kind == SqlToken::Parameter;
        // A parameter inside UPPER(...) leaves the condition as it is.
        if (above.isEmpty() || bound) {
            out << tokens[i];
            continue;
        }
        // For UPPER(NOME) LIKE 'JO%', this emits (UPPER(NOME) LIKE 'JO%' AND UPPER(NOME) >= 'JO'
        // AND UPPER(NOME) < 'JP').
        out << text(QStringLiteral("(")) << tokens.mid(i, pattern - i + 1) << text(QStringLiteral(" AND "))
            << upper << text(QStringLiteral(" >= ") + quoted(prefix) + QStringLiteral(" AND ")) << upper
            << text(QStringLiteral(" < ") + quoted(above) + QStringLiteral(")"));
        // The loop's ++i then resumes after the pattern, so its tokens are not copied twice.
        i = pattern;
    }
    return out;
}
