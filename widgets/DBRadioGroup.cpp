#include "DBRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

DBRadioGroup::DBRadioGroup(const QString &title, const QStringList &items, const QList<int> &values, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_values(values)
{
    // Items close together under the title, as fixed pixel layouts give them room.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 4, 4);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QRadioButton(items.at(i), this);
        item->setAttribute(Qt::WA_TransparentForMouseEvents);
        item->setFocusPolicy(Qt::NoFocus);
        m_group->addButton(item, i);
        layout->addWidget(item);
    }
    // Whatever reaches an item (a click, a key, an accessibility tool), the
    // mark stays the value's.
    connect(m_group, &QButtonGroup::buttonToggled, this, [this] {
        if (!m_marcando)
            marca();
    });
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
    const int item = !value.isNull() && ok ? int(m_values.indexOf(int(number))) : -1;
    const bool marked = item >= 0 && double(m_values.at(item)) == number;
    // An exclusive group cannot clear its mark.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(marked && m_group->id(b) == item);
    m_group->setExclusive(true);
}
