#pragma once

#include <QDateTime>
#include <QString>

// Date-time text as the institution's server writes it with TO_CHAR: the
// elements YYYY, MM, DD, HH (12-hour clock), HH12, HH24, MI, SS, MON and
// MONTH (month name blank-padded to 9 characters, in the server's
// Portuguese date language; "Month" capitalised, "MONTH" and "month" in
// the case written). Other characters are copied.
QString oracleToChar(const QDateTime &value, const QString &format);

// Portuguese name of a month 1..12, capitalised.
QString portugueseMonthName(int month);

// Reads a date-time as the embedded database stores it ("yyyy-MM-dd HH:mm:ss",
// with or without the time, or with a "T" separator). Invalid when it is not one.
QDateTime parseStoredDateTime(const QString &text);
