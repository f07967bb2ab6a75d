#include "PlanilhaCsv.h"

QByteArray PlanilhaCsv(const QVector<QStringList> &linhas)
{
    QString texto;
    for (const QStringList &linha : linhas) {
        QStringList campos;
        for (QString campo : linha)
            campos << QLatin1Char('"') + campo.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        texto += campos.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}
