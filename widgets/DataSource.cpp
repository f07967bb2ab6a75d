/*
 * Maps bound widgets to a record set's fields through a QDataWidgetMapper over a RecordSetModel
 * with manual submit, so what a widget holds reaches the record only through updateRecord.
 * showCurrent runs on row moves, resets, changes to the current row and each bind; it points the
 * mapper at the current row or, with no valid row, sets each live control's mapped property to a
 * null value. m_controls holds guarded pointers, so destroyed controls are skipped.
 */
#include "DataSource.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"

#include <QAbstractItemDelegate>
#include <QDataWidgetMapper>
#include <QMetaProperty>
#include <QWidget>

namespace {

QByteArray userProperty(const QWidget *control)
{
    // The mapped property is the class's USER property, such as DBLookupComboBox's keyValue or
    // DBRadioGroup's valor.
    return QByteArray(control->metaObject()->userProperty().name());
}

}  // namespace

DataSource::DataSource(RecordSet *dataSet, QObject *parent)
    : QObject(parent), m_dataSet(dataSet), m_model(new RecordSetModel(dataSet, this)),
      m_mapper(new QDataWidgetMapper(this))
{
    m_mapper->setModel(m_model);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    connect(dataSet, &RecordSet::currentRowChanged, this, &DataSource::showCurrent);
    connect(dataSet, &RecordSet::wasReset, this, &DataSource::showCurrent);
    // A cancelled edit puts the row's values back as read.
    connect(dataSet, &RecordSet::rowChanged, this, [this](int row) {
        if (row == m_dataSet->recNo())
            showCurrent();
    });
}

void DataSource::bind(QWidget *control, Field *field)
{
    m_mapper->addMapping(control, field->index(), userProperty(control));
    // The mapper's delegate would put the record's value back into the
    // control at Esc and move the focus at Tab and Enter; the window decides.
    control->removeEventFilter(m_mapper->itemDelegate());
    m_controls << control;
    showCurrent();
}

void DataSource::showCurrent()
{
    const int row = m_dataSet->isOpen() ? m_dataSet->recNo() : -1;
    if (row >= 0 && row < m_model->rowCount()) {
        m_mapper->setCurrentIndex(row);
        return;
    }
    for (const QPointer<QWidget> &control : std::as_const(m_controls))
        if (control)
            control->setProperty(m_mapper->mappedPropertyName(control), QVariant());
}

void DataSource::updateRecord()
{
    const RecordSet::State state = m_dataSet->state();
    if (state != RecordSet::State::Insert && state != RecordSet::State::Edit)
        return;
    for (const QPointer<QWidget> &control : std::as_const(m_controls)) {
        if (!control)
            continue;
        const int column = m_mapper->mappedSection(control);
        // addMapping was given the field's index as the section, so the section leads back to the
        // same field here.
        m_dataSet->field(column)->setValue(control->property(m_mapper->mappedPropertyName(control)));
    }
}
