/*
 * Converts dossier numbers between their full, stored and short forms. The check digits are two
 * passes of a weighted modulo-11 sum over the digits; the second pass also covers the first digit.
 * The stored form is split back into its parts by character positions, and the barcode width is
 * measured once on a sample.
 */
#include "NumeroProcesso.h"

#include "data/Errors.h"
#include "report/Code128.h"

#include <cmath>

namespace {

int digitAt(const QString &base, int position)  // position counted from 1
{
    // A position past the end yields an empty piece, which throws ConversionError naming the empty
    // text.
    const QString piece = base.mid(position - 1, 1);
    if (piece.size() != 1 || piece[0] < u'0' || piece[0] > u'9')
        throw ConversionError(piece);
    return piece[0].digitValue();
}

// Weighted sum of the first `length` characters, the last weighted 2.
QString checkDigit(const QString &base, int length)
{
    int sum = 0;
    // The weights rise from 2 on the last position to length + 1 on the first.
    for (int position = length; position >= 1; --position)
        sum += digitAt(base, position) * (length + 2 - position);
    // The remainder maps to a digit: 0 gives 1, 1 gives 0 (10 wraps around), 5 gives 6.
    return QString::number((11 - sum % 11) % 10);
}

}  // namespace

int InteiroDoTexto(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(text);
    return value;
}

QString SequenciaTexto(int sequencia)
{
    const QString digits = QString::number(std::abs(qint64(sequencia))).rightJustified(6, u'0');
    return sequencia < 0 ? u'-' + digits : digits;
}

QString CalculaDV(int codUnidade, int sequencia, const QString &ano)
{
    // The base is 5 unit digits, 6 sequence digits and 4 year digits, 15 in all. A shorter unit
    // code or year leaves a position missing, which throws.
    const QString base = QString::number(codUnidade) + SequenciaTexto(sequencia) + ano;
    const QString first = checkDigit(base, 15);
    const QString second = checkDigit(base + first, 16);
    return first + second;
}

QString FormataNumeroProcesso(const QString &codUnidade, int sequencia, const QString &ano)
{
    // The unit text is converted only to compute the check digits; it is printed as given.
    const QString dv = CalculaDV(InteiroDoTexto(codUnidade), sequencia, ano);
    return codUnidade + u'.' + SequenciaTexto(sequencia) + u'/' + ano + u'-' + dv;
}

double NumeroArmazenado(int codUnidade, int sequencia)
{
    return double(codUnidade) * 1000000.0 + double(sequencia);
}

QString NumeroCurto(int sequencia, int ano)
{
    return SequenciaTexto(sequencia) + u'/' + QString::number(ano);
}

QString NumeroCurtoDoCompleto(const QString &completo)
{
    if (completo.isEmpty())
        return completo;
    const qsizetype ponto = completo.indexOf(u'.');
    const qsizetype traco = completo.lastIndexOf(u'-');
    // The text needs a "." with at least one character between it and the last "-", and a "/"
    // between the two.
    if (ponto < 0 || traco < ponto + 2 || completo.indexOf(u'/', ponto) < 0 || completo.indexOf(u'/', ponto) > traco)
        throw UsageError(QStringLiteral("not a full dossier number: ") + completo);
    // For example, "54321.000123/2005-60" has its "." at 5 and its "-" at 17, which gives the 11
    // characters "000123/2005".
    return completo.mid(ponto + 1, traco - ponto - 1);
}

double LarguraCodigoNumeroCurto()
{
    // The width is measured on one sample short number of the usual shape, at a module width of 1.
    return encodeCode128(QStringLiteral("000123/2005"), 1).width;
}

PartesNumero PartesDoNumeroArmazenado(double nrProcesso)
{
    // The number is written with no decimals. The first five characters are taken as the unit and
    // the next six as the sequence: 54321000123 gives "54321" and 123. A shorter text leaves the
    // sequence empty, which throws ConversionError.
    const QString text = QString::number(nrProcesso, 'f', 0);
    return {text.left(5), InteiroDoTexto(text.mid(5, 6))};
}
