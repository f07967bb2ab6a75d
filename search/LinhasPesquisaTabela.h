#pragma once

#include "data/Cursor.h"
#include "data/Dialect.h"

#include <QString>
#include <QStringList>
#include <optional>

// The lines of the table picker's search statement: the columns from the
// table, rows where the column searched by is at least the number typed
// (an integer column) or begins with the text typed, ignoring case (any
// other column), ordered by that column.
//
// Text is written as a quoted literal with its single quotes doubled, so it
// is always searched as text. A number must be typed as digits only; any
// other value throws ValidationError with the message to show, since
// it would otherwise be written into the statement as it stands.
QStringList linhasPesquisaTabela(const QStringList &colunas, const QString &tabela, const QString &campo,
                                 bool campoInteiro, const QString &valor);

// The comparison in capitals that the condition makes on a text column, for
// the backend to add what serves it. A code or a date is compared as written:
// the ranges of its text that serve a name are not in the column's order.
std::optional<CapitalsSearch> buscaTabela(const QString &campo, FieldType tipo, const QString &valor);
