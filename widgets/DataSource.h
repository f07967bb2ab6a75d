#pragma once

#include <QObject>
#include <QPointer>

class Field;
class QDataWidgetMapper;
class RecordSet;
class RecordSetModel;

// Connects a record set to the controls bound to its fields and to its
// grid. A bound control shows the field of the current record; what the
// user types stays in the control until the window hands it to the record
// with updateRecord(), so typing never starts an edit by itself, and a field
// set by code refreshes only the controls bound to that field.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(RecordSet *dataSet, QObject *parent = nullptr);

    RecordSet *dataSet() const { return m_dataSet; }
    RecordSetModel *model() const { return m_model; }

    // Binds the control's user property (a line edit's text, a date box's
    // date and time, a look-up's key ...) to the field.
    void bind(QWidget *control, Field *field);
    // While a record is being inserted or edited, hands what the bound
    // controls hold to its fields. Throws ConversionError for text that
    // does not fit its field's type.
    void updateRecord();

private:
    void showCurrent();

    RecordSet *m_dataSet;
    RecordSetModel *m_model;
    QDataWidgetMapper *m_mapper;
    QList<QPointer<QWidget>> m_controls;
};
