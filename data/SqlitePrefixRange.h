#pragma once

#include "SqlLexer.h"

// Gives each "UPPER(x) LIKE 'P%'" of a statement the range that its prefix
// implies, "(UPPER(x) LIKE 'P%' AND UPPER(x) >= 'P' AND UPPER(x) < 'Q')",
// so that an index on UPPER(x) serves the search: SQLite narrows a LIKE
// through an index only when its left side is a plain column. The range
// selects nothing more and nothing less, since LIKE is case-sensitive on the
// program's connections and every text that begins with P lies between P
// and Q. A condition that is part of a larger expression, or whose pattern
// begins with a wildcard, is left as it is.
QVector<SqlToken> withPrefixRanges(const QVector<SqlToken> &tokens);
