#include "TextComparison.h"

namespace {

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
