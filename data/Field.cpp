/*
 * A typed field that keeps no value of its own: it reads and writes through its RecordSet at its
 * index. Values are converted on the way in by coerce and formatted for display by text.
 */
#include "Field.h"

#include "Errors.h"
#include "OracleFormat.h"
#include "RecordSet.h"

#include <QLocale>

Field::Field(RecordSet *owner, int index, const QString &name, const QString &fieldName, FieldType type, int size)
    : m_owner(owner), m_index(index), m_name(name), m_fieldName(fieldName.toUpper()), m_type(type), m_size(size)
{ }

QVariant Field::value() const
{
    return m_owner->currentValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_owner->currentOldValue(m_index);
}

// Typed numbers are read with the workstation's locale first, so "1,5" gives 1.5 in a Brazilian
// locale; text the locale refuses is tried in C form. Empty text skips this, and coerce makes it
// null.
void Field::setValue(const QVariant &value)
{
    // Text given to a number (typed into a bound box) must read as one.
    if (isNumeric() && value.metaType().id() == QMetaType::QString && !value.toString().trimmed().isEmpty()) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const double number = QLocale().toDouble(text, &ok);
        const double plain = ok ? number : text.toDouble(&ok);
        if (!ok)
            throw ConversionError(text, QStringLiteral("'%1' não é um valor numérico válido").arg(text));
        m_owner->setCurrentValue(m_index, coerce(plain));
        return;
    }
    m_owner->setCurrentValue(m_index, coerce(value));
}

QVariant Field::coerce(const QVariant &value) const
{
    // Null and empty text both become an invalid QVariant, the field's no-value.
    if (value.isNull() || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty()))
        return QVariant();
    switch (m_type) {
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Integer:
        return value.toInt();
    case FieldType::String:
        return value.toString();
    case FieldType::DateTime:
        if (value.metaType().id() == QMetaType::QDateTime) {
            QDateTime dt = value.toDateTime();
            // Only the time spec changes: the same clock time is taken as local, not converted.
            dt.setTimeSpec(Qt::LocalTime);
            return dt;
        }
        if (value.metaType().id() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        // Any other value is read as stored text; unreadable text gives an invalid QDateTime.
        return parseStoredDateTime(value.toString());
    }
    return value;
}

QString Field::text(const QVariant &value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Float:
        // Up to 15 significant digits in the shortest form, so 0.1 shows "0.1" without its binary
        // tail.
        return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Integer:
        return QString::number(value.toInt());
    case FieldType::DateTime: {
        // The workstation's short formats; a date without a time of day shows the date alone.
        const QDateTime dt = value.toDateTime();
        const QLocale locale = QLocale::system();
        // A value at midnight, such as one coerce made from a QDate, shows as the date alone.
        return dt.time() == QTime(0, 0) ? locale.toString(dt.date(), QLocale::ShortFormat)
                                        : locale.toString(dt, QLocale::ShortFormat);
    }
    case FieldType::String:
        break;
    }
    return value.toString();
}

QString Field::asString() const
{
    return text(value(), m_type);
}
