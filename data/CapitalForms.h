#pragma once

#include <QList>
#include <QString>

// The characters whose capital, one character to one as the statements'
// UPPER maps them, is the given one: "É" and "é" for "É"; "S", "s" and the
// long s "ſ" for "S". In code-point order; the capital itself only where it
// is its own capital.
QList<char32_t> formsOfCapital(char32_t capital);

// The smallest text after every text that begins with the prefix: its last
// character one code point on (UTF-8 keeps the code points' order).
QString followingText(const QString &prefix);

// A text as a literal of a statement, its quotes doubled.
QString textLiteral(QString text);
