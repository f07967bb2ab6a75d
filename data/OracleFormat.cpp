/*
 * Renders date-times as Oracle's TO_CHAR does for a few format elements, with Portuguese month
 * names. It also reads back the text forms in which dates are stored, with a fast path for the two
 * usual layouts.
 */
#include "OracleFormat.h"

QString portugueseMonthName(int month)
{
    static const char *const names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Months outside 1 to 12 give empty text.
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(names[month - 1]);
}

namespace {

QString cased(const QString &name, const QString &pattern)
{
    // pattern is the format from the element on: "month" gives "janeiro", "MONTH" gives "JANEIRO",
    // and "Month" or "Mon" keep the table's "Janeiro".
    if (pattern.at(0).isLower())
        return name.toLower();
    if (pattern.size() > 1 && pattern.at(1).isUpper())
        return name.toUpper();
    return name;
}

}  // namespace

QString oracleToChar(const QDateTime &value, const QString &format)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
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
    // At each position, elements are tried case-insensitively with the longer first, so MONTH wins
    // over MON and HH24 over HH. Anything else is copied one character at a time. With "HH:MI",
    // 15:05 gives "03:05"; with "HH24:MI" it gives "15:05".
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

namespace {

// The digits of s from `from`, n of them, as a number; -1 when one is not a digit.
int digits(const QString &s, int from, int n)
{
    // Callers check the text's length first; from + n must not pass it.
    int value = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored forms "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd" read directly: the
// general date parser costs ten times as much, on every date of every row read.
QDateTime storedForm(const QString &s)
{
    if (s.size() != 10 && s.size() != 19)
        return {};
    if (s.at(4) != u'-' || s.at(7) != u'-')
        return {};
    const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    // An impossible date such as month 13 makes QDate invalid and the result empty.
    const QDate date(y, m, d);
    if (s.size() == 10)
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    if (s.at(10) != u' ' || s.at(13) != u':' || s.at(16) != u':')
        return {};
    const int h = digits(s, 11, 2), mi = digits(s, 14, 2), sec = digits(s, 17, 2);
    if (h < 0 || mi < 0 || sec < 0)
        return {};
    const QTime time(h, mi, sec);
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

}  // namespace

QDateTime parseStoredDateTime(const QString &text)
{
    QString s = text.trimmed();
    // The ISO 'T' separator becomes a space, and fractional seconds are cut at the first dot, so
    // "12:00:30.250" reads as "12:00:30".
    s.replace(u'T', u' ');
    const int dot = s.indexOf(u'.');
    if (dot > 0)
        s.truncate(dot);
    const QDateTime stored = storedForm(s);
    if (stored.isValid())
        return stored;
    // When the fast reader refuses, Qt's parser tries the full form, then the date alone at
    // midnight. If both fail, the result is an invalid QDateTime.
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}
