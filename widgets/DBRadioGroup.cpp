/*
 * Shows a number as the one checked radio button among the group's direct child buttons, each
 * given by setValores the value at its index. setValor stores the value and marca re-derives every
 * button's checked state; a toggle from elsewhere calls marca again, and m_marcando keeps marca's
 * own toggles from doing so.
 */
#include "DBRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QScopedValueRollback>

DBRadioGroup::DBRadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    // Whatever reaches an item (a click, a key, an accessibility tool), the
    // mark stays the value's.
    connect(m_group, &QButtonGroup::buttonToggled, this, [this] {
        if (!m_marcando)
            marca();
    });
}

void DBRadioGroup::setValores(const QList<int> &values)
{
    m_values = values;
    const auto items = findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i) {
        items.at(i)->setAttribute(Qt::WA_TransparentForMouseEvents);
        items.at(i)->setFocusPolicy(Qt::NoFocus);
        m_group->addButton(items.at(i), i);
    }
}

void DBRadioGroup::setValor(const QVariant &value)
{
    m_value = value;
    marca();
}

void DBRadioGroup::marca()
{
    const QVariant &value = m_value;
    const QScopedValueRollback<bool> marcando(m_marcando, true);
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Example: values {1, 5, 9} and 5.0 give item 1; 5.7 truncates to 5 and also finds item 1, but
    // the check below leaves it unmarked since 5 differs from 5.7.
    const int item = !value.isNull() && ok ? int(m_values.indexOf(int(number))) : -1;
    const bool marked = item >= 0 && double(m_values.at(item)) == number;
    // An exclusive group cannot clear its mark.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(marked && m_group->id(b) == item);
    m_group->setExclusive(true);
}
