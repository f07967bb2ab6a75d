#pragma once

#include "data/Cursor.h"
#include "data/Dialect.h"
#include "data/Errors.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// What the search window asks for: the field searched by (its column
// expression and type), the typed value, and for text fields the match kind
// and whether case matters.
struct CriterioPesquisa
{
    QString origem;
    FieldType tipo = FieldType::String;
    bool exata = false;
    bool diferenciaMaiusculas = false;
    QString valor;
};

// The typed value does not convert to the field's type.
class ValorInvalido : public ValidationError
{
public:
    ValorInvalido() : ValidationError(QStringLiteral("valor invalido")) { }
};

// The lines of the search statement over FromSQL, keeping WhereSQL, ordered
// by the searched column. The value becomes a literal of the field's type:
// text is quoted with its single quotes doubled, so it is always searched as
// text ("%" and "_" keep their LIKE meaning in an approximate match); a number
// is written as the number it converts to; a date, read in the locale's short
// date format, is written as the date literal the databases take. Throws
// ValorInvalido when the value does not convert.
QStringList linhasPesquisa(const QString &FieldsSQL, const QString &FromSQL, const QString &WhereSQL,
                           const CriterioPesquisa &criterio, const QLocale &locale = QLocale::system());

// The comparison in capitals that the search statement's condition makes
// (a text field, case ignored), for the backend to add what serves it.
std::optional<CapitalsSearch> buscaEmMaiusculas(const CriterioPesquisa &criterio);

// The date typed in the locale's short date format (two-digit years in the
// century around today, four-digit years accepted too); invalid when it is not one.
QDate dataDigitada(const QString &valor, const QLocale &locale);
