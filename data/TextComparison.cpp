#include "TextComparison.h"

namespace {

bool solid(const SqlToken &t)
{
    return t.kind != SqlToken::Space && t.kind != SqlToken::Comment;
}

int previousSolid(const QVector<SqlToken> &t, int from)
{
    for (int i = from; i >= 0; --i)
        if (solid(t[i]))
            return i;
    return -1;
}

// Index of the parenthesis that closes the one at open, or -1.
int closing(const QVector<SqlToken> &t, int open)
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

int opening(const QVector<SqlToken> &t, int close)
{
    int depth = 0;
    for (int i = close; i >= 0; --i) {
        if (t[i].isSymbol(u')'))
            ++depth;
        else if (t[i].isSymbol(u'(') && --depth == 0)
            return i;
    }
    return -1;
}

bool isName(const SqlToken &t)
{
    return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName;
}

// Last token of a name, "a" or "a.b", starting at i; -1 when none starts there.
int nameEnd(const QVector<SqlToken> &t, int i)
{
    if (i < 0 || !isName(t[i]))
        return -1;
    const int dot = nextSolid(t, i + 1);
    if (dot >= 0 && t[dot].isSymbol(u'.')) {
        const int second = nextSolid(t, dot + 1);
        return second >= 0 && isName(t[second]) ? second : -1;
    }
    return i;
}

// Last token of a LIKE's pattern that starts at i and stands alone, or -1.
int patternEnd(const QVector<SqlToken> &t, int i)
{
    if (i < 0)
        return -1;
    int end = -1;
    if (t[i].kind == SqlToken::String || t[i].kind == SqlToken::Parameter) {
        end = i;
    } else if (t[i].kind == SqlToken::Word) {
        const int open = nextSolid(t, i + 1);
        end = open >= 0 && t[open].isSymbol(u'(') ? closing(t, open) : nameEnd(t, i);
    }
    if (end < 0)
        return -1;
    const int after = nextSolid(t, end + 1);
    if (after < 0 || t[after].isSymbol(u')') || t[after].isSymbol(u',') || t[after].isSymbol(u';'))
        return end;
    for (const char *w : {"AND", "OR", "ORDER", "GROUP", "HAVING", "UNION", "THEN", "WHEN", "ELSE", "END", "LIMIT"})
        if (t[after].isWord(QLatin1String(w)))
            return end;
    return -1;  // part of a longer expression, or followed by ESCAPE
}

QString unquoted(const QString &literal)
{
    QString text = literal.mid(1, literal.size() - 2);
    text.replace(QLatin1String("''"), QLatin1String("'"));
    return text;
}

// The text of "UPPER('literal')" starting at i, with the index of its closing parenthesis.
bool upperOfLiteral(const QVector<SqlToken> &t, int i, QString *value, int *last)
{
    if (i < 0 || !t[i].isWord(QLatin1String("UPPER")))
        return false;
    const int open = nextSolid(t, i + 1);
    const int literal = open >= 0 && t[open].isSymbol(u'(') ? nextSolid(t, open + 1) : -1;
    const int close = literal >= 0 && t[literal].kind == SqlToken::String ? nextSolid(t, literal + 1) : -1;
    if (close < 0 || !t[close].isSymbol(u')'))
        return false;
    *value = unquoted(t[literal].text);
    *last = close;
    return true;
}

}  // namespace

QVector<LikePattern> likesWithoutEscape(const QVector<SqlToken> &tokens)
{
    QVector<LikePattern> found;
    for (int i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isWord(QLatin1String("LIKE")))
            continue;
        const int end = patternEnd(tokens, nextSolid(tokens, i + 1));
        if (end >= 0)
            found.push_back({end});
    }
    return found;
}

QVector<CapitalsComparison> capitalsComparisons(const QVector<SqlToken> &tokens)
{
    QVector<CapitalsComparison> found;
    for (int i = 0; i < tokens.size(); ++i) {
        const bool like = tokens[i].isWord(QLatin1String("LIKE"));
        if (!like && !tokens[i].isSymbol(u'='))
            continue;
        // Left: UPPER ( name ), not after NOT (which would take LIKE's place).
        const int close = previousSolid(tokens, i - 1);
        if (close < 0 || !tokens[close].isSymbol(u')'))
            continue;
        const int open = opening(tokens, close);
        const int upper = previousSolid(tokens, open - 1);
        const int name = nextSolid(tokens, open + 1);
        if (upper < 0 || !tokens[upper].isWord(QLatin1String("UPPER")) || nameEnd(tokens, name) < 0
            || nextSolid(tokens, nameEnd(tokens, name) + 1) != close)
            continue;
        // Standing alone on its left, so that a condition can be put beside it.
        const int before = previousSolid(tokens, upper - 1);
        bool alone = before < 0 || tokens[before].isSymbol(u'(');
        for (const char *w : {"WHERE", "AND", "OR", "NOT", "ON", "WHEN", "HAVING"})
            alone = alone || tokens[before].isWord(QLatin1String(w));
        if (!alone)
            continue;
        // Right: UPPER ( 'literal' ) or a plain 'literal', standing alone.
        CapitalsComparison c{upper, -1, {}, {}, like};
        const int right = nextSolid(tokens, i + 1);
        if (!upperOfLiteral(tokens, right, &c.value, &c.last)) {
            if (right < 0 || tokens[right].kind != SqlToken::String)
                continue;
            c.value = unquoted(tokens[right].text);
            c.last = right;
        }
        if (patternEnd(tokens, right) != c.last)
            continue;
        for (int k = name; k < close; ++k)
            c.column += tokens[k].text;
        c.column = c.column.trimmed();
        found.push_back(c);
    }
    return found;
}

int firstOrderKey(const QVector<SqlToken> &tokens)
{
    const int by = topLevelOrderBy(tokens);
    const int key = by >= 0 ? nextSolid(tokens, by + 1) : -1;
    const int end = nameEnd(tokens, key);
    if (end < 0)
        return -1;
    const int after = nextSolid(tokens, end + 1);
    const bool plain = after < 0 || tokens[after].isSymbol(u',') || tokens[after].isSymbol(u';')
                       || tokens[after].isWord(QLatin1String("ASC")) || tokens[after].isWord(QLatin1String("DESC"))
                       || tokens[after].isWord(QLatin1String("LIMIT"));
    return plain ? key : -1;
}
