/*
 * Fills the combo box from a record set's rows, each entry showing one field's text and carrying
 * another field's value as item data, and keeps the marked entry in step with a held key. setList
 * must come before reload or followList, which read m_list, and reload runs again on every
 * wasReset. setKeyValue and choose both end in mark, which selects the first entry whose data
 * equals the key.
 */
#include "DBLookupComboBox.h"

#include "data/Field.h"
#include "data/RecordSet.h"

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // Only user interaction emits activated, so mark's own setCurrentIndex never reaches choose.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &DBLookupComboBox::choose);
}

DBLookupComboBox::DBLookupComboBox(RecordSet *list, Field *keyField, Field *listField, QWidget *parent)
    : DBLookupComboBox(parent)
{
    setList(list, keyField, listField);
}

void DBLookupComboBox::setList(RecordSet *list, Field *keyField, Field *listField)
{
    Q_ASSERT(!m_list);
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    connect(list, &RecordSet::wasReset, this, &DBLookupComboBox::reload);
    reload();
}

void DBLookupComboBox::followList()
{
    m_following = true;
    connect(m_list, &RecordSet::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < count())
            setKeyValue(m_list->value(row, m_keyField->index()));
    });
}

void DBLookupComboBox::reload()
{
    clear();
    if (m_list->isOpen()) {
        m_list->fetchAll();
        for (int row = 0; row < m_list->rowCount(); ++row)
            addItem(Field::text(m_list->value(row, m_listField->index()), m_listField->type()),
                    m_list->value(row, m_keyField->index()));
    }
    mark();
}

void DBLookupComboBox::setKeyValue(const QVariant &key)
{
    const QVariant wanted = key.isNull() ? QVariant() : m_keyField ? m_keyField->coerce(key) : key;
    // Nullness is compared as well as value, so a move between no key and a key always counts; an
    // equal key emits nothing.
    if (wanted == m_key && wanted.isNull() == m_key.isNull())
        return;
    m_key = wanted;
    mark();
    emit keyValueChanged(m_key);
}

void DBLookupComboBox::mark()
{
    int entry = -1;
    for (int i = 0; i < count() && entry < 0 && !m_key.isNull(); ++i)
        if (itemData(i) == m_key)
            entry = i;
    setCurrentIndex(entry);
}

void DBLookupComboBox::choose(int entry)
{
    if (entry < 0)
        return;
    setKeyValue(itemData(entry));
    if (m_following)
        m_list->moveTo(entry);
}
