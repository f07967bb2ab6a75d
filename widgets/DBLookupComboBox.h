#pragma once

#include <QComboBox>
#include <QVariant>

class Field;
class RecordSet;

// A drop-down list of a list record set's rows, showing one field and keyed
// by another. Bound to a field through a data source, its key is the
// field's value (no entry marked when no row has it); made to follow the
// list, choosing an entry makes that row the list's current row and the list
// moving marks its row. It reads the whole list whenever the list is opened.
class DBLookupComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QVariant keyValue READ keyValue WRITE setKeyValue NOTIFY keyValueChanged USER true)

public:
    DBLookupComboBox(RecordSet *list, Field *keyField, Field *listField, QWidget *parent = nullptr);

    // Follows the list's current row instead of holding a key of its own.
    void followList();

    QVariant keyValue() const { return m_key; }
    void setKeyValue(const QVariant &key);

signals:
    void keyValueChanged(const QVariant &key);

private:
    void reload();
    void choose(int entry);
    void mark();

    RecordSet *m_list;
    Field *m_keyField;
    Field *m_listField;
    QVariant m_key;
    bool m_following = false;
};
