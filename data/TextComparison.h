#pragma once

#include "SqlLexer.h"

#include <QString>
#include <QVector>

// A LIKE in a statement, with the extent of its pattern, so that a dialect can
// say which escape character the pattern has.
struct LikePattern
{
    int last;  // token index of the pattern's last token
};

// The LIKEs whose pattern is a literal, a parameter, a column or a function
// call standing alone and names no escape character.
QVector<LikePattern> likesWithoutEscape(const QVector<SqlToken> &tokens);

// Token index of the first key of the statement's own ORDER BY when that key
// is a plain column name, or -1.
int firstOrderKey(const QVector<SqlToken> &tokens);
