#pragma once

#include "Cursor.h"
#include "Dialect.h"
#include "Field.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Session;

// A query on a session, read lazily, with typed fields and a current row.
// Editable when the window supplies its insert, update and delete
// statements: their parameters are bound from the fields of the same name,
// and "OLD_"-prefixed ones from the values as read.
class RecordSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Insert, Edit };
    using Event = std::function<void()>;

    explicit RecordSet(Session *session, QObject *parent = nullptr);
    // A read-only record set of the statement, with its name.
    static RecordSet *readOnly(Session *session, const char *name, const QString &sql, QObject *parent);
    ~RecordSet() override;

    Session *session() const { return m_session; }

    // Statement and parameters. Replacing the statement closes the record
    // set, and a new text drops the search given for the old one.
    void setSql(const QString &sql);
    // The search that the statement's condition makes, for the backend to
    // add what serves it; none when empty.
    void setSearch(const std::optional<CapitalsSearch> &search) { m_search = search; }
    const std::optional<CapitalsSearch> &search() const { return m_search; }
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }
    QVariant param(const QString &name) const { return m_params.value(name.toUpper()); }

    // Persistent fields, in order. Without any, the fields follow the result's
    // columns; a field keeps its marks across reopenings while its column
    // keeps its name and type.
    Field *addField(const QString &name, const QString &column, FieldType type, int size = 0, bool required = false);
    // The same, named after the record set and the column ("qryFilaDATA").
    Field *addColumnField(const char *column, FieldType type, int size = 0, bool required = false);
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int i) const { return m_fields.at(size_t(i)).get(); }
    Field *findField(const QString &column) const;
    Field *fieldByName(const QString &column) const;  // throws UsageError when missing

    // Editing statements. No row is locked: the later of two saves stands.
    void setInsertSql(const QString &sql) { m_insertSql = sql; }
    void setModifySql(const QString &sql) { m_modifySql = sql; }
    void setDeleteSql(const QString &sql) { m_deleteSql = sql; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isModifiable() const;
    void setCachedUpdates(bool cached) { m_cachedUpdates = cached; }
    bool cachedUpdates() const { return m_cachedUpdates; }
    bool updatesPending() const;
    void applyUpdates();
    void cancelUpdates();

    void open();
    // Opens record sets whose statements need nothing from one another in
    // one round trip where the backend can, in the order given.
    static void openTogether(const QList<RecordSet *> &sets);
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Rows read so far; more are read as the current row moves on.
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool allFetched() const;
    void fetchMore();
    void fetchAll();

    // Moves are refused while a record is being inserted or edited: it is
    // posted or cancelled first.
    int recNo() const { return m_current; }
    bool eof() const { return m_eof; }  // a move forward was tried on the last row
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    bool locate(const QString &column, const QVariant &value);

    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    // Takes back on this side only the last post, sent to the server in a
    // transaction that the server then lost: an inserted row leaves the list,
    // an edited one holds again what it held before. Nothing after that post
    // may have changed the list.
    void revertLastPost();

    QVariant value(int row, int column) const { return m_rows.at(size_t(row)).current.value(column); }
    QVariant currentValue(int column) const;
    QVariant currentOldValue(int column) const;
    void setCurrentValue(int column, const QVariant &value);

    // Events, run inside the operation that raises them: an exception thrown
    // here fails the operation (the after-post event runs before the caller's commit).
    Event afterOpen, afterInsert, afterEdit, afterPost, afterCancel, afterScroll, afterDelete;

signals:
    void aboutToReset();
    void wasReset();
    void rowsAboutToBeAdded(int first, int last);
    void rowsAdded();
    void rowAboutToBeRemoved(int row);
    void rowRemoved();
    void rowChanged(int row);                // the row as a whole: posted, cancelled, re-read
    void valueChanged(int row, int column);  // one field of the record being edited
    void currentRowChanged(int row);
    void stateChanged();

private:
    enum class Pending { None, Inserted, Modified, Deleted };
    struct Row
    {
        RowValues current;
        RowValues original;  // as read, for OLD_ parameters
        Pending pending = Pending::None;
    };

    void request();  // sends the statement and the read of the first rows
    void requireOpen() const;
    void requireBrowseToMove() const;
    bool fetchBatch(int n);
    void setCurrent(int row);
    void setState(State state);
    void fire(const Event &event)
    {
        if (event)
            event();
    }
    Params statementParams(const QString &sql, const Row &row) const;
    enum class Change { Insert, Modify, Delete };
    // Sends a change; an update or delete that matches no row is an error.
    void send(Change change, const Row &row);
    void checkValues() const;  // required values and text widths

    Session *m_session;
    QString m_sql;
    std::optional<CapitalsSearch> m_search;
    Params m_params;
    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_persistentFields = false;
    QVector<int> m_columnOfField;  // result column of each field
    QString m_insertSql, m_modifySql, m_deleteSql;
    bool m_readOnly = false;
    bool m_cachedUpdates = false;

    std::unique_ptr<Cursor> m_cursor;
    std::vector<Row> m_rows;
    int m_serverRows = 0;        // rows read from the server; rows appended locally follow them
    std::vector<Row> m_deleted;  // deletions waiting for applyUpdates
    State m_state = State::Inactive;
    int m_current = -1;
    bool m_eof = false;
    bool m_bof = false;
    Row m_beforeEdit;
    int m_beforeInsert = -1;
    enum class LastPost { None, Insert, Edit };
    LastPost m_lastPost = LastPost::None;  // the last change posted, while it can be taken back
    int m_lastPostRow = -1;
};
