#pragma once

#include <QString>
#include <QVector>

// Splits an SQL text into tokens so that rewrites never touch string
// literals, quoted names or comments.
struct SqlToken
{
    enum Kind { Space, Comment, Word, QuotedName, String, Number, Parameter, Symbol };
    Kind kind;
    QString text;  // for Parameter: the name without the colon

    bool isWord(QLatin1String w) const { return kind == Word && text.compare(w, Qt::CaseInsensitive) == 0; }
    bool isSymbol(QChar c) const { return kind == Symbol && text.size() == 1 && text[0] == c; }
};

QVector<SqlToken> tokenizeSql(const QString &sql);

// Index of the next token from `from` on that is not blank or a comment, or -1.
int nextSolid(const QVector<SqlToken> &tokens, int from);
// Index of the first token from `from` on that is the word outside any
// parentheses, or -1.
int topLevelWord(const QVector<SqlToken> &tokens, QLatin1String word, int from = 0);
// Index of the BY of the statement's own ORDER BY (outside parentheses), or -1.
int topLevelOrderBy(const QVector<SqlToken> &tokens);
