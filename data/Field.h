#pragma once

#include "Cursor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class RecordSet;

// A typed field of a record set: a persistent one declared by the window,
// or one made from the result's columns when none is declared. Besides its
// value it carries the marks that the registry and search windows read:
// required flag, display label, Tag and origin (the column expression by
// which a search names it).
class Field
{
public:
    Field(RecordSet *owner, int index, const QString &name, const QString &fieldName, FieldType type, int size);

    QString name() const { return m_name; }            // component name, e.g. "DataSYSDATE"
    QString fieldName() const { return m_fieldName; }  // column, upper case
    FieldType type() const { return m_type; }
    int size() const { return m_size; }
    int index() const { return m_index; }
    bool isNumeric() const { return m_type == FieldType::Float || m_type == FieldType::Integer; }

    bool required = false;
    int Tag = 0;
    QString origin;
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }

    QVariant value() const;
    QVariant oldValue() const;  // as read from the server
    // Throws ConversionError for text that is no number in a numeric field,
    // UsageError when the record is not being inserted or edited.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    double asFloat() const { return value().toDouble(); }
    // Whole numbers in 64 bits: the tables' codes may pass 2^31.
    qint64 asInteger() const { return value().toLongLong(); }
    QDateTime asDateTime() const { return value().toDateTime(); }

    // A value in this field's type; empty text is no value.
    QVariant coerce(const QVariant &value) const;
    static QString text(const QVariant &value, FieldType type);

private:
    RecordSet *m_owner;
    int m_index;
    QString m_name;
    QString m_fieldName;
    FieldType m_type;
    int m_size;
    QString m_displayLabel;
};
