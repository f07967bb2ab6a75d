#pragma once

#include "data/Errors.h"

#include <QString>

// The dossier number: unit protocol code (5 digits), sequence (6 digits),
// year (4 digits) and two check digits computed modulo 11.
//   full form   54321.000123/2005-60
//   stored form 54321000123 (NRPROCESSO), with the year in ANO
//   short form  000123/2005

// The whole number a text holds (blanks around it allowed); throws
// ConversionError naming the text otherwise.
int InteiroDoTexto(const QString &text);

// The two check digits, first digit first. Throws ConversionError when the
// 15-digit base has a missing position or one that is not a digit.
QString CalculaDV(int codUnidade, int sequencia, const QString &ano);

// Unit code + "." + sequence in 6 digits + "/" + year + "-" + check digits.
QString FormataNumeroProcesso(const QString &codUnidade, int sequencia, const QString &ano);

// Sequence written with at least 6 digits, zero-padded.
QString SequenciaTexto(int sequencia);

// Stored form: unit protocol code × 1 000 000 + sequence.
double NumeroArmazenado(int codUnidade, int sequencia);

// Short form: sequence, "/", year.
QString NumeroCurto(int sequencia, int ano);

// The short form within a full form (between the unit code's "." and the
// check digits' "-"), the text a scanner types from a dossier's barcode; an
// empty text gives an empty one. Throws UsageError for a text
// that is not a full form.
QString NumeroCurtoDoCompleto(const QString &completo);

// Width in modules, quiet zones included, of the barcode of every short
// number (six digits, "/", four digits), by which the layouts place it.
double LarguraCodigoNumeroCurto();

// The unit code (characters 1 to 5) and sequence (characters 6 to 11) of a
// stored number.
struct PartesNumero
{
    QString codUnidade;
    int sequencia;
};
PartesNumero PartesDoNumeroArmazenado(double nrProcesso);
