#include "DBDateEdit.h"

DBDateEdit::DBDateEdit(QWidget *parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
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
