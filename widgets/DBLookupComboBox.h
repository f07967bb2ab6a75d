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
    // A form creates the box first and gives it its list afterwards.
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    DBLookupComboBox(RecordSet *list, Field *keyField, Field *listField, QWidget *parent = nullptr);

    // The list whose rows the box offers; given once.
    void setList(RecordSet *list, Field *keyField, Field *listField);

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

    RecordSet *m_list = nullptr;
    Field *m_keyField = nullptr;
    Field *m_listField = nullptr;
    QVariant m_key;
    bool m_following = false;
};
