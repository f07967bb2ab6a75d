#pragma once

#include "Dialect.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// A search statement "SELECT ... WHERE ... UPPER(col) LIKE UPPER('ab%')
// ORDER BY col", rewritten so that an index on the column gives its rows in
// order, where text sorts by code point: every text whose capitals begin
// with "AB" begins with one of "AB", "Ab", "aB", "ab" (each character one of
// the forms whose capital it is), so the rows lie in as many ranges of the
// column, one after another in its order. Each range becomes one part of a
// UNION ALL that keeps the whole statement as written inside it, and the
// server merges the parts, each read in order from the index: the first
// rows come without sorting every match, and each part holds matches only.
//
// Empty when the statement is not of that form (no plain ascending ORDER BY
// on the searched column alone, a qualified column or one the select list
// does not name, a value that begins with a wildcard, an exact match), or
// when the value's beginning has more than kMostRanges spellings: a long
// value matches few rows, which the range on the capitals serves.
inline constexpr int kMostRanges = 128;
// Meant for a column that begins an index of its table: each part is then
// one walk of that index.
QString searchInOrderedRanges(const QString &sql, const CapitalsSearch &search);

// The same ranges walked one after another: a table of them, in order,
// joined to the statement as written, which reads one range in the
// column's order at each of the table's rows. Only one statement is planned
// however many ranges there are; the ranges lie one after another in the
// column's order, so the rows of the first, then those of the second, and so
// on, are the rows in the statement's order. Empty where the union is.
QString searchInWalkedRanges(const QString &sql, const CapitalsSearch &search);

// The table of a statement that reads one table alone ("SELECT ... FROM T
// WHERE ..."), or empty.
QString searchedTable(const QString &sql);
