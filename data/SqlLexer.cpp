/*
 * Splits SQL text into tokens in one left-to-right pass; each token keeps its exact source text
 * except a parameter, which drops its colon. The helpers then walk the token vector: nextSolid
 * skips blanks and comments, topLevelWord counts parenthesis depth to find a word outside
 * subqueries, and topLevelOrderBy joins both to find the statement's own ORDER BY.
 */
#include "SqlLexer.h"

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

}  // namespace

QVector<SqlToken> tokenizeSql(const QString &sql)
{
    QVector<SqlToken> tokens;
    const int n = sql.size();
    int i = 0;
    auto push = [&](SqlToken::Kind kind, int from, int to) { tokens.push_back({kind, sql.mid(from, to - from)}); };
    while (i < n) {
        const QChar c = sql[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(SqlToken::Space, start, i);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The newline stays out of the comment and starts the next Space token.
            while (i < n && sql[i] != u'\n')
                ++i;
            push(SqlToken::Comment, start, i);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment takes the rest of the text.
            i = end < 0 ? n : end + 2;
            push(SqlToken::Comment, start, i);
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote inside stays part of the literal.
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == u'\'' ? SqlToken::String : SqlToken::QuotedName, start, i);
        } else if (c == u':' && i + 1 < n && isWordStart(sql[i + 1]) && (i == 0 || sql[i - 1] != u':')) {
            // A colon starts a parameter only before a letter or underscore and not after another
            // colon: in 'x::int' both colons stay Symbol tokens.
            ++i;
            while (i < n && isWordPart(sql[i]))
                ++i;
            tokens.push_back({SqlToken::Parameter, sql.mid(start + 1, i - start - 1)});
        } else if (isWordStart(c)) {
            while (i < n && isWordPart(sql[i]))
                ++i;
            push(SqlToken::Word, start, i);
        } else if (c.isDigit()) {
            // Digits and dots run together, so '1.5' is one Number; a leading '.' is a Symbol.
            while (i < n && (sql[i].isDigit() || sql[i] == u'.'))
                ++i;
            push(SqlToken::Number, start, i);
        } else {
            ++i;
            push(SqlToken::Symbol, start, i);
        }
    }
    return tokens;
}

int nextSolid(const QVector<SqlToken> &tokens, int from)
{
    for (int i = from; i < tokens.size(); ++i)
        if (tokens[i].kind != SqlToken::Space && tokens[i].kind != SqlToken::Comment)
            return i;
    return -1;
}

int topLevelWord(const QVector<SqlToken> &tokens, QLatin1String word, int from)
{
    // Depth rises at '(' and falls at ')'; a word counts only at depth 0, so one inside a subquery
    // is passed over.
    int depth = 0;
    for (int i = from; i < tokens.size(); ++i) {
        if (tokens[i].isSymbol(u'('))
            ++depth;
        else if (tokens[i].isSymbol(u')'))
            --depth;
        else if (depth == 0 && tokens[i].isWord(word))
            return i;
    }
    return -1;
}

int topLevelOrderBy(const QVector<SqlToken> &tokens)
{
    // Each top-level ORDER is tried until one is followed, past blanks and comments, by BY, whose
    // index is returned.
    for (int i = topLevelWord(tokens, QLatin1String("ORDER")); i >= 0;
         i = topLevelWord(tokens, QLatin1String("ORDER"), i + 1)) {
        const int by = nextSolid(tokens, i + 1);
        if (by >= 0 && tokens[by].isWord(QLatin1String("BY")))
            return by;
    }
    return -1;
}
