/*
 * Sets up the date box on the system's short date format and makes the minimum date stand for an
 * empty value: the box shows it blank, valor reads it as a null variant, and setValor writes null
 * or invalid input as it.
 */
#include "DBDateEdit.h"

#include <QLocale>

DBDateEdit::DBDateEdit(QWidget *parent) : QDateTimeEdit(parent)
{
    // The workstation's short date format, with the year in four digits.
    QString formato = QLocale::system().dateFormat(QLocale::ShortFormat);
    // Only a format without four-digit years is widened, since replacing inside one that already
    // has yyyy would turn it into yyyyyyyy.
    if (!formato.contains(QLatin1String("yyyy")))
        formato.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    setDisplayFormat(formato);
    setCalendarPopup(true);
    setMinimumDateTime(QDateTime(QDate(1752, 9, 14), QTime(0, 0)));
    setSpecialValueText(QStringLiteral(" "));
    setDateTime(minimumDateTime());
}

QVariant DBDateEdit::valor() const
{
    return dateTime() == minimumDateTime() ? QVariant() : QVariant(dateTime());
}

void DBDateEdit::setValor(const QVariant &value)
{
    const QDateTime dt = value.toDateTime();
    setDateTime(value.isNull() || !dt.isValid() ? minimumDateTime() : dt);
}
