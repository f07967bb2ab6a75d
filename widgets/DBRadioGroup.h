#pragma once

#include <QGroupBox>
#include <QVariant>

class QButtonGroup;

// A read-only radio group bound to a number: the item whose value equals
// the field's is marked, none for any other value or for no value. The user
// cannot change the mark.
class DBRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QVariant valor READ valor WRITE setValor USER true)

public:
    // For a form: the items are the radio buttons the form puts in the
    // group, given their values by setValores.
    explicit DBRadioGroup(QWidget *parent = nullptr);

    // The value of each of the group's radio buttons, in their order; from
    // then on they only show the mark.
    void setValores(const QList<int> &values);

    QVariant valor() const { return m_value; }
    void setValor(const QVariant &value);

private:
    // Marks the item of the value held, and only it.
    void marca();

    QButtonGroup *m_group;
    QList<int> m_values;
    QVariant m_value;
    bool m_marcando = false;
};
