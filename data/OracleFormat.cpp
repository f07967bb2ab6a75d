#include "OracleFormat.h"

QString portugueseMonthName(int month)
{
    static const char *const names[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro",
                                        "Dezembro"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(names[month - 1]);
}

namespace {

QString cased(const QString &name, const QString &pattern)
{
    if (pattern.at(0).isLower())
        return name.toLower();
    if (pattern.size() > 1 && pattern.at(1).isUpper())
        return name.toUpper();
    return name;
}

} // namespace

QString oracleToChar(const QDateTime &value, const QString &format)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };

    QString out;
    int i = 0;
    auto takes = [&](QLatin1String element) {
        if (format.mid(i, element.size()).compare(element, Qt::CaseInsensitive) != 0)
            return false;
        i += element.size();
        return true;
    };
    while (i < format.size()) {
        const QString rest = format.mid(i);
        if (takes(QLatin1String("MONTH")))
            out += cased(portugueseMonthName(d.month()), rest).leftJustified(9, u' ');
        else if (takes(QLatin1String("MON")))
            out += cased(portugueseMonthName(d.month()).left(3), rest);
        else if (takes(QLatin1String("YYYY")))
            out += QString::number(d.year()).rightJustified(4, u'0');
        else if (takes(QLatin1String("HH24")))
            out += two(t.hour());
        else if (takes(QLatin1String("HH12")) || takes(QLatin1String("HH")))
            out += two(hour12);
        else if (takes(QLatin1String("MI")))
            out += two(t.minute());
        else if (takes(QLatin1String("SS")))
            out += two(t.second());
        else if (takes(QLatin1String("DD")))
            out += two(d.day());
        else if (takes(QLatin1String("MM")))
            out += two(d.month());
        else
            out += format.at(i++);
    }
    return out;
}

QDateTime parseStoredDateTime(const QString &text)
{
    QString s = text.trimmed();
    s.replace(u'T', u' ');
    const int dot = s.indexOf(u'.');
    if (dot > 0)
        s.truncate(dot);
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}
