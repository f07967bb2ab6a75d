/*
 * Holds the rows of one statement, read through a session's cursor and loaded in batches of a
 * hundred as the current row moves past them, and lets a window browse, insert, edit and delete
 * them. Fields are either declared before opening and matched to result columns by name, or
 * rebuilt from the columns on each open. Changes go out at once through the insert, modify and
 * delete statements. With cached updates, they are instead marked on the rows and sent together by
 * applyUpdates. Signals bracket every reset, insertion and removal so that views stay in step, and
 * the hooks run through fire (afterOpen, afterPost and the rest) once each step is done.
 */
#include "RecordSet.h"

#include "DbError.h"
#include "Dialect.h"
#include "Errors.h"
#include "Session.h"

#include <QRegularExpression>
#include <exception>

namespace {

// The number of rows asked for on opening and on each step past the loaded rows; fetchAll asks for
// ten times as many per round trip.
constexpr int kBatch = 100;

}  // namespace

RecordSet::RecordSet(Session *session, QObject *parent) : QObject(parent), m_session(session)
{ }

RecordSet::~RecordSet() = default;

// Any call closes the set. A different statement also drops the search state, which belongs to the
// old one; setting the same text keeps it.
void RecordSet::setSql(const QString &sql)
{
    close();
    if (sql != m_sql)
        m_search.reset();
    m_sql = sql;
}

// Builds a set that refuses changes. When a parent is given, it owns the set as a QObject child.
RecordSet *RecordSet::readOnly(Session *session, const char *name, const QString &sql, QObject *parent)
{
    auto *recordSet = new RecordSet(session, parent);
    recordSet->setObjectName(QLatin1String(name));
    recordSet->setSql(sql);
    recordSet->setReadOnly(true);
    return recordSet;
}

Field *RecordSet::addColumnField(const char *column, FieldType type, int size, bool required)
{
    const QString coluna = QLatin1String(column);
    return addField(objectName() + coluna, coluna, type, size, required);
}

// Declaring any field switches the set to declared fields: open then matches each field to a
// column by name instead of building fields from the result. The field's index is its position,
// which rows use to store its value.
Field *RecordSet::addField(const QString &name, const QString &column, FieldType type, int size, bool required)
{
    if (isOpen())
        throw UsageError(QStringLiteral("Campos não podem ser definidos com a consulta aberta"));
    m_persistentFields = true;
    m_fields.push_back(std::make_unique<Field>(this, int(m_fields.size()), name, column, type, size));
    m_fields.back()->required = required;
    return m_fields.back().get();
}

// Matches names regardless of case and returns the first match, or null where fieldByName would
// throw.
Field *RecordSet::findField(const QString &column) const
{
    for (const auto &f : m_fields)
        if (f->fieldName().compare(column, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field *RecordSet::fieldByName(const QString &column) const
{
    Field *f = findField(column);
    if (!f)
        throw UsageError(QStringLiteral("Campo '%1' não encontrado").arg(column));
    return f;
}

// A set is modifiable only if it is not read-only and has at least one change statement.
bool RecordSet::isModifiable() const
{
    return !m_readOnly && (!m_insertSql.isEmpty() || !m_modifySql.isEmpty() || !m_deleteSql.isEmpty());
}

void RecordSet::requireOpen() const
{
    if (!isOpen())
        throw UsageError(QStringLiteral("Operação não permitida com a consulta fechada"));
}

void RecordSet::requireBrowseToMove() const
{
    requireOpen();
    // A record being inserted or edited is saved or given up by the window
    // that began it; moving away would leave it half-done in the list.
    if (m_state != State::Browse)
        throw UsageError(QStringLiteral("Grave ou cancele o registro em edição antes de mudar de registro."));
}

// Sends the open and asks for the first batch without waiting for the answer; a later open
// collects it. Doing nothing when already open or already requested lets openTogether and open
// share one cursor. On failure the cursor is dropped, so open starts afresh.
void RecordSet::request()
{
    if (isOpen() || m_cursor)
        return;
    try {
        m_cursor = m_session->openCursor(m_sql, m_params, m_search ? &*m_search : nullptr);
        m_cursor->request(kBatch);
    } catch (...) {
        m_cursor.reset();
        throw;
    }
}

void RecordSet::openTogether(const QList<RecordSet *> &sets)
{
    // Each set's statement and first rows are asked for before any answer
    // is read: independent reads go out together. The first that fails
    // stops the opening (a backend that runs each statement as it is asked
    // for stops at once); the sets before it are open, those after it closed.
    std::exception_ptr failure;
    // asked counts the sets whose request went out. Only those are opened below, so a set after a
    // failed request is left untouched.
    qsizetype asked = 0;
    try {
        for (; asked < sets.size(); ++asked)
            sets.at(asked)->request();
    } catch (...) {
        failure = std::current_exception();
    }
    qsizetype opened = 0;
    // If an open throws, the failing set and every requested set after it are closed, so no cursor
    // is left waiting. That error replaces any request failure.
    try {
        for (; opened < asked; ++opened)
            sets.at(opened)->open();
    } catch (...) {
        for (qsizetype i = opened; i < asked; ++i)
            sets.at(i)->close();
        throw;
    }
    if (failure)
        std::rethrow_exception(failure);
}

// aboutToReset is emitted first, and every path out, whether it succeeds or throws, emits wasReset
// to match it.
void RecordSet::open()
{
    if (isOpen())
        return;
    emit aboutToReset();
    try {
        if (!m_cursor)
            m_cursor = m_session->openCursor(m_sql, m_params, m_search ? &*m_search : nullptr);
        QVector<RowValues> first;
        m_cursor->fetch(kBatch, first);
        const QVector<ColumnInfo> &columns = m_cursor->columns();
        m_columnOfField.clear();
        // Undeclared fields follow the columns, and field i reads column i. A field whose name,
        // type and size still match is kept, so its object survives a reopen; any other field is
        // replaced.
        if (!m_persistentFields) {
            m_fields.resize(size_t(columns.size()));
            for (int i = 0; i < columns.size(); ++i) {
                std::unique_ptr<Field> &f = m_fields[size_t(i)];
                if (!f || f->fieldName() != columns[i].name || f->type() != columns[i].type
                    || f->size() != columns[i].size)
                    f = std::make_unique<Field>(this, i, columns[i].name, columns[i].name, columns[i].type,
                                                columns[i].size);
                m_columnOfField << i;
            }
        } else {
            // A declared field reads the column whose name matches it exactly; case counts here,
            // unlike in findField. A declared field missing from the result is an error, and
            // result columns without a field are ignored.
            for (const auto &f : m_fields) {
                int found = -1;
                for (int i = 0; i < columns.size() && found < 0; ++i)
                    if (columns[i].name == f->fieldName())
                        found = i;
                if (found < 0)
                    throw UsageError(QStringLiteral("Campo '%1' não encontrado").arg(f->fieldName()));
                m_columnOfField << found;
            }
        }
        m_rows.clear();
        m_serverRows = 0;
        m_state = State::Browse;
        // Each value is coerced to its field's type. The row's original is a copy kept for OLD_
        // parameters and for undoing changes.
        for (const RowValues &values : std::as_const(first)) {
            Row row;
            row.current.resize(fieldCount());
            for (int i = 0; i < fieldCount(); ++i)
                row.current[i] = m_fields[size_t(i)]->coerce(values.value(m_columnOfField[i]));
            row.original = row.current;
            m_rows.push_back(std::move(row));
        }
        m_serverRows = int(m_rows.size());
    } catch (...) {
        m_cursor.reset();
        m_rows.clear();
        m_state = State::Inactive;
        emit wasReset();
        throw;
    }
    // Opening lands on the first row, at the start; an empty result is also at its end.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit wasReset();
    emit stateChanged();
    emit currentRowChanged(m_current);
    fire(afterOpen);
    fire(afterScroll);
}

void RecordSet::close()
{
    // Also closes a set that was only requested, dropping its pending cursor. Pending cached
    // deletions and the memory of the last post are discarded with the rows.
    if (!isOpen() && !m_cursor)
        return;
    emit aboutToReset();
    m_cursor.reset();
    m_rows.clear();
    m_lastPost = LastPost::None;
    m_deleted.clear();
    m_serverRows = 0;
    m_current = -1;
    m_state = State::Inactive;
    emit wasReset();
    emit stateChanged();
}

bool RecordSet::allFetched() const
{
    // A set with no cursor counts as fully read.
    return !m_cursor || m_cursor->exhausted();
}

// Rows read from the server stay ahead of rows appended locally, because a batch is inserted at
// m_serverRows rather than at the end. Example: 100 rows read plus one appended at 100; a batch of
// 100 lands at 100..199, the appended row moves to 200, and a current row at 100 follows it to
// 200. Returns false when nothing more came.
bool RecordSet::fetchBatch(int n)
{
    if (allFetched())
        return false;
    QVector<RowValues> batch;
    m_cursor->fetch(n, batch);
    if (batch.isEmpty())
        return false;
    const int at = m_serverRows;
    emit rowsAboutToBeAdded(at, at + batch.size() - 1);
    std::vector<Row> rows;
    rows.reserve(size_t(batch.size()));
    for (const RowValues &values : std::as_const(batch)) {
        Row row;
        row.current.resize(fieldCount());
        for (int i = 0; i < fieldCount(); ++i)
            row.current[i] = m_fields[size_t(i)]->coerce(values.value(m_columnOfField[i]));
        row.original = row.current;
        rows.push_back(std::move(row));
    }
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    m_serverRows += batch.size();
    if (m_current >= at)
        m_current += batch.size();
    emit rowsAdded();
    return true;
}

void RecordSet::fetchMore()
{
    requireOpen();
    fetchBatch(kBatch);
}

void RecordSet::fetchAll()
{
    requireOpen();
    while (fetchBatch(kBatch * 10)) {
    }
}

// afterScroll fires even when the row stays the same; only a real move emits currentRowChanged.
void RecordSet::setCurrent(int row)
{
    const bool moved = row != m_current;
    m_current = row;
    if (moved)
        emit currentRowChanged(row);
    fire(afterScroll);
}

void RecordSet::first()
{
    requireBrowseToMove();
    m_eof = m_rows.empty();  // an empty result is at its end from the first row on
    m_bof = true;
    setCurrent(m_rows.empty() ? -1 : 0);
}

// Another batch is asked for only when the next row is not loaded. If none comes, the current row
// stays and eof is set.
void RecordSet::next()
{
    requireBrowseToMove();
    m_bof = false;
    if (m_current + 1 >= rowCount() && m_current + 1 >= m_serverRows)
        fetchBatch(kBatch);
    if (m_current + 1 < rowCount()) {
        m_eof = false;
        setCurrent(m_current + 1);
    } else {
        m_eof = true;
    }
}

// At the first row, the current row stays and bof is set.
void RecordSet::prior()
{
    requireBrowseToMove();
    m_eof = false;
    if (m_current > 0) {
        m_bof = false;
        setCurrent(m_current - 1);
    } else {
        m_bof = true;
    }
}

// Reads every remaining row first; on an empty set the current row becomes -1.
void RecordSet::last()
{
    requireBrowseToMove();
    fetchAll();
    m_eof = false;
    m_bof = false;
    setCurrent(rowCount() - 1);
}

// Loads batches until the row exists or the cursor runs out. A row out of range leaves the
// position and the flags unchanged.
void RecordSet::moveTo(int row)
{
    requireBrowseToMove();
    while (row >= rowCount() && fetchBatch(kBatch)) {
    }
    if (row < 0 || row >= rowCount())
        return;
    m_eof = m_bof = false;
    setCurrent(row);
}

// The value is coerced to the field's type before comparing, so it is compared the same way the
// stored values were stored. Rows load as the scan passes them, which may read the whole result,
// and a miss leaves the current row where it was.
bool RecordSet::locate(const QString &column, const QVariant &value)
{
    requireBrowseToMove();
    const Field *f = fieldByName(column);
    const QVariant wanted = f->coerce(value);
    for (int row = 0;; ++row) {
        if (row >= rowCount() && !fetchBatch(kBatch))
            return false;
        if (m_rows[size_t(row)].current.value(f->index()) == wanted) {
            m_eof = m_bof = false;
            setCurrent(row);
            return true;
        }
    }
}

QVariant RecordSet::currentValue(int column) const
{
    // With no current row, the result is an invalid QVariant rather than an error.
    if (m_current < 0 || m_current >= rowCount())
        return QVariant();
    return m_rows[size_t(m_current)].current.value(column);
}

QVariant RecordSet::currentOldValue(int column) const
{
    if (m_current < 0 || m_current >= rowCount())
        return QVariant();
    return m_rows[size_t(m_current)].original.value(column);
}

void RecordSet::setCurrentValue(int column, const QVariant &value)
{
    if (m_state != State::Insert && m_state != State::Edit)
        throw UsageError(QStringLiteral("O registro não está em edição"));
    QVariant &stored = m_rows[size_t(m_current)].current[column];
    // Values that compare equal but differ in being null still count as a change and emit
    // valueChanged.
    if (stored == value && stored.isNull() == value.isNull())
        return;
    stored = value;
    emit valueChanged(m_current, column);
}

void RecordSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

// Any row still being edited is posted first, so a failing post leaves nothing appended. The new
// row goes at the end, and later batches are inserted before it. m_beforeInsert remembers where to
// return if the insert is cancelled. Both the current and original values start null.
void RecordSet::append()
{
    requireOpen();
    m_lastPost = LastPost::None;
    if (m_state != State::Browse)
        post();
    m_beforeInsert = m_current;
    const int at = rowCount();
    emit rowsAboutToBeAdded(at, at);
    Row row;
    row.current.resize(fieldCount());
    row.original.resize(fieldCount());
    m_rows.push_back(std::move(row));
    emit rowsAdded();
    setState(State::Insert);
    m_eof = m_bof = false;
    setCurrent(at);
    fire(afterInsert);
}

// An edit starts only from Browse; an empty set gets a new row instead. The row is copied so that
// cancel and revertLastPost can restore it.
void RecordSet::edit()
{
    requireOpen();
    if (m_state != State::Browse)
        return;
    if (m_rows.empty()) {
        append();
        return;
    }
    m_beforeEdit = m_rows[size_t(m_current)];
    m_lastPost = LastPost::None;
    setState(State::Edit);
    fire(afterEdit);
}

void RecordSet::checkValues() const
{
    // Length is counted in code points: with a size of 3, "ab" plus one character outside the
    // Basic Multilingual Plane has a QString length of 4 but passes.
    for (const auto &f : m_fields) {
        if (f->required && f->isNull())
            throw RequiredFieldError(f->displayLabel());
        // Checked here, so that every backend gives the same answer before anything is sent.
        if (f->type() == FieldType::String && f->size() > 0 && f->asString().toUcs4().size() > f->size())
            throw ValidationError(
                QStringLiteral("Campo '%1' aceita no máximo %2 caracteres").arg(f->displayLabel()).arg(f->size()));
    }
}

// Each parameter the translated statement names is filled from the row. OLD_X, when no field is
// named OLD_X, takes field X's value as read, so a WHERE clause still finds the row after its key
// was edited. A field's name takes the edited value. Any other name comes from the set's own
// params, or is an error.
Params RecordSet::statementParams(const QString &sql, const Row &row) const
{
    Params params;
    const QStringList names = m_session->dialect().translate(sql).params;
    for (const QString &name : names) {
        const bool old = name.startsWith(QLatin1String("OLD_"));
        const Field *f = findField(name);
        if (!f && old && (f = findField(name.mid(4)))) {
            params.insert(name, row.original.value(f->index()));
        } else if (f) {
            params.insert(name, row.current.value(f->index()));
        } else if (m_params.contains(name)) {
            params.insert(name, m_params.value(name));
        } else {
            throw UsageError(QStringLiteral("Parâmetro sem campo correspondente: %1").arg(name));
        }
    }
    return params;
}

void RecordSet::send(Change change, const Row &row)
{
    // names is indexed by Change, so its order must match the enum's: insert, modify, delete.
    const QString &sql = change == Change::Insert ? m_insertSql : change == Change::Modify ? m_modifySql : m_deleteSql;
    static const char *const names[] = {"inclusão", "alteração", "exclusão"};
    if (sql.isEmpty())
        throw UsageError(QStringLiteral("Esta consulta não permite %1").arg(QString::fromUtf8(names[int(change)])));
    const int affected = m_session->execute(sql, statementParams(sql, row));
    // The row as read is gone: another workstation changed its key or deleted it.
    if (affected == 0 && change != Change::Insert) {
        // The table named in the message is the first word after UPDATE or DELETE FROM; it is
        // empty when the statement does not start that way.
        static const QRegularExpression table(QStringLiteral(R"(^\s*(?:UPDATE|DELETE\s+FROM)\s+([^\s(]+))"),
                                              QRegularExpression::CaseInsensitiveOption);
        throw DbError(QStringLiteral("O registro a %1 não foi encontrado em %2: foi alterado ou excluído "
                                     "por outro usuário.")
                          .arg(change == Change::Modify ? QStringLiteral("alterar") : QStringLiteral("excluir"),
                               table.match(sql).captured(1)));
    }
}

// A set not in Insert or Edit has nothing to post. With cached updates the row is only marked, and
// a row already marked keeps its mark, so an inserted row edited again still goes out as an
// insert. Otherwise a failed send throws before the state changes, leaving the edit open.
void RecordSet::post()
{
    requireOpen();
    if (m_state != State::Insert && m_state != State::Edit)
        return;
    checkValues();
    Row &row = m_rows[size_t(m_current)];
    const bool inserting = m_state == State::Insert;
    if (m_cachedUpdates) {
        if (row.pending == Pending::None)
            row.pending = inserting ? Pending::Inserted : Pending::Modified;
    } else {
        send(inserting ? Change::Insert : Change::Modify, row);
        row.original = row.current;
        m_lastPost = inserting ? LastPost::Insert : LastPost::Edit;
        m_lastPostRow = m_current;
    }
    setState(State::Browse);
    emit rowChanged(m_current);
    fire(afterPost);
}

void RecordSet::cancel()
{
    requireOpen();
    // Cancelling an insert removes its row and returns to the row that was current before it,
    // clamped to the rows left. Cancelling an edit restores the copy taken by edit.
    if (m_state == State::Insert) {
        const int row = m_current;
        emit rowAboutToBeRemoved(row);
        m_rows.erase(m_rows.begin() + row);
        emit rowRemoved();
        setState(State::Browse);
        m_current = -2;  // forces the change signal
        setCurrent(qMin(m_beforeInsert, rowCount() - 1));
    } else if (m_state == State::Edit) {
        m_rows[size_t(m_current)] = m_beforeEdit;
        setState(State::Browse);
        emit rowChanged(m_current);
    } else {
        return;
    }
    fire(afterCancel);
}

// Undoes the last immediate post in the local rows only; the server keeps what was sent. The
// memory is cleared first, so a second call does nothing, and nothing happens while a row is being
// edited or when the posted row is gone.
void RecordSet::revertLastPost()
{
    const LastPost what = m_lastPost;
    m_lastPost = LastPost::None;
    if (what == LastPost::None || m_state != State::Browse || m_lastPostRow >= rowCount())
        return;
    const int at = m_lastPostRow;
    if (what == LastPost::Edit) {
        m_rows[size_t(at)] = m_beforeEdit;
        emit rowChanged(at);
        return;
    }
    emit rowAboutToBeRemoved(at);
    m_rows.erase(m_rows.begin() + at);
    if (at < m_serverRows)
        --m_serverRows;
    emit rowRemoved();
    m_current = -2;  // forces the change signal
    setCurrent(qMin(m_beforeInsert, rowCount() - 1));
}

// Removing a row that is being inserted just cancels the insert. An edit is cancelled first, so
// the row as read is the one deleted. With cached updates, a row inserted only locally is dropped
// without queuing a delete. A delete sent at once throws, before the row leaves the list, if the
// server found nothing.
void RecordSet::remove()
{
    requireOpen();
    m_lastPost = LastPost::None;
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_rows.empty())
        throw DbError(QStringLiteral("Não há registro para excluir"));
    const int at = m_current;
    Row row = m_rows[size_t(at)];
    if (m_cachedUpdates) {
        if (row.pending != Pending::Inserted) {
            row.pending = Pending::Deleted;
            m_deleted.push_back(row);
        }
    } else {
        send(Change::Delete, row);
    }
    emit rowAboutToBeRemoved(at);
    m_rows.erase(m_rows.begin() + at);
    if (at < m_serverRows)
        --m_serverRows;
    emit rowRemoved();
    m_current = -2;
    // The current row keeps its index, or moves to the new last row.
    setCurrent(m_rows.empty() ? -1 : qMin(at, rowCount() - 1));
    fire(afterDelete);
}

bool RecordSet::updatesPending() const
{
    if (!m_deleted.empty())
        return true;
    for (const Row &row : m_rows)
        if (row.pending != Pending::None)
            return true;
    return false;
}

// Deletions go first, in the order they were made, each leaving the queue only once sent. Inserts
// and modifications follow in row order, each unmarked on success. A failure midway leaves the
// rest pending, and a second call does not resend what already went out.
void RecordSet::applyUpdates()
{
    requireOpen();
    if (m_state != State::Browse)
        post();
    while (!m_deleted.empty()) {
        send(Change::Delete, m_deleted.front());
        m_deleted.erase(m_deleted.begin());
    }
    for (Row &row : m_rows) {
        if (row.pending == Pending::Inserted)
            send(Change::Insert, row);
        else if (row.pending == Pending::Modified)
            send(Change::Modify, row);
        else
            continue;
        row.pending = Pending::None;
        row.original = row.current;
    }
}

// Locally inserted rows vanish, modified rows take back their values as read, and deleted rows
// return at the end of the list rather than in their old places. The current row is clamped to the
// rows that remain.
void RecordSet::cancelUpdates()
{
    requireOpen();
    if (m_state != State::Browse)
        cancel();
    emit aboutToReset();
    std::vector<Row> kept;
    for (Row &row : m_rows) {
        if (row.pending == Pending::Inserted)
            continue;
        if (row.pending == Pending::Modified)
            row.current = row.original;
        row.pending = Pending::None;
        kept.push_back(std::move(row));
    }
    for (Row &row : m_deleted) {
        row.pending = Pending::None;
        kept.push_back(std::move(row));
    }
    m_deleted.clear();
    m_rows = std::move(kept);
    m_current = m_rows.empty() ? -1 : qMin(qMax(m_current, 0), rowCount() - 1);
    emit wasReset();
    emit currentRowChanged(m_current);
}
