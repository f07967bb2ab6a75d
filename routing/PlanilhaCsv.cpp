#include "PlanilhaCsv.h"

#include <QRegularExpression>

namespace {

// A spreadsheet takes a field that begins with one of these as a formula
// (and may run what it calls): a subject or name typed by anyone must stay
// text. A number, negative ones included, stays a number.
QString comoTexto(const QString &campo)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    static const QString inicioDeFormula = QStringLiteral("=+-@\t\r");
    if (!campo.isEmpty() && inicioDeFormula.contains(campo.front()) && !numero.match(campo).hasMatch())
        return u'\'' + campo;
    return campo;
}

}  // namespace

QByteArray PlanilhaCsv(const QVector<QStringList> &linhas)
{
    QString texto;
    for (const QStringList &linha : linhas) {
        QStringList campos;
        for (const QString &campo : linha)
            campos << QLatin1Char('"') + comoTexto(campo).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                          + QLatin1Char('"');
        texto += campos.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}
