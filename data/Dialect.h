#pragma once

#include "ConnectionSettings.h"
#include "Statement.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class Connection;

// A search that compares a column with a value in capitals, as the search
// windows write it: "UPPER(column) LIKE UPPER('value')" (like: the value
// holds its own wildcards) or "UPPER(column) = UPPER('value')". Handed to
// the dialect beside the statement that holds it, so that a backend can add
// what lets an index serve it, built from the value itself. The statement
// ends with that comparison's condition, before an optional ORDER BY. The
// column holds text: what a backend adds compares the column itself with
// texts, which a number or a date does not follow (their searches are sent
// without one).
struct CapitalsSearch
{
    QString column;  // as written, e.g. "DESCRICAO" or "T.DESCRICAO"
    QString value;
    bool like = false;
};

// Everything in which the backends differ. The statements are written once,
// in the institution server's own dialect; each backend adapts their text
// here. Values never enter the text: they are bound apart from it.
class Dialect
{
public:
    enum class Binding {
        Positional,  // "?" slots bound in order
        Named,       // ":NAME" slots bound by name
        Numbered     // "$1", "$2", ...: one number per name
    };

    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(ConnectionSettings::Backend backend);

    virtual ConnectionSettings::Backend backend() const = 0;
    virtual Binding binding() const = 0;

    // Rewrites a statement: SYSDATE, renamed functions, "rownum <= N", and
    // the anonymous-block call "begin NAME(args); end;"; with a search, what
    // the backend adds beside it: the ranges of the value's spellings read in
    // the statement's order (inOrder: see rangesInOrder), or else a range on
    // the capitals that an index serves.
    Statement translate(const QString &sql, const CapitalsSearch *search = nullptr, bool inOrder = false) const;
    // A statement whose rows are the plan of reading a range of the column of
    // the table (or view) in the column's order (bounds given as the
    // parameters :DE and :ATE, or as empty texts); when walksInOrder() says
    // that plan reads it from an index without a sort of its own, a prefix
    // search on the column may be sent as ranges read in order
    // (rangesInOrder). Empty where the backend has no such form, or for names
    // that are not plain.
    virtual QString orderedRangePlanSql(const QString &table, const QString &column) const
    {
        Q_UNUSED(table);
        Q_UNUSED(column);
        return {};
    }
    // Sent before orderedRangePlanSql() and after it: what makes the planner
    // answer whether an index gives the order, whatever the table's size, and
    // what puts the session back. Empty where the plan answers it alone.
    virtual QString orderedRangePlanSetup() const { return {}; }
    virtual QString orderedRangePlanUndo() const { return {}; }
    // The plan's steps, as orderedRangePlanSql()'s rows give them.
    virtual bool walksInOrder(const QStringList &steps) const
    {
        Q_UNUSED(steps);
        return false;
    }
    // The statement's text with the backend's placeholders, and its values
    // (by upper-case name, each already as the backend stores it) in binding order.
    BoundStatement bind(const Statement &statement, const QVariantHash &values) const;

    // Connects without a prompt, within the settings' connect timeout.
    // Throws DbError with the server's message.
    virtual std::unique_ptr<Connection> connect(const ConnectionSettings &settings) const = 0;

    // Whether reading through a cursor needs an open transaction.
    virtual bool cursorsNeedTransaction() const { return false; }
    // Whether open cursors end with the transaction and must be re-opened to go on.
    virtual bool cursorsEndWithTransaction() const { return true; }
    // Whether a failed statement spoils the whole transaction (so that it
    // must be wrapped in a savepoint to fail alone, as on the institution's server).
    virtual bool failedStatementAbortsTransaction() const { return false; }
    // Whether the user's transaction is begun on the server only at its first
    // write: where a transaction takes the write lock of the whole database,
    // a change being typed must not hold it.
    virtual bool beginsAtFirstWrite() const { return false; }

    // Sets on the link the staff member on whose behalf it works, bound as
    // :CODUSUARIO, kept by the server for the rest of the link's life.
    virtual QString sessionUserSql() const = 0;

    // A value as the backend stores it (date-times as the backend keeps them).
    virtual QVariant toDbValue(const QVariant &value) const { return value; }

    // Read in the transaction that has just inserted a dossier, before its
    // first move is recorded: the code the server gave it, as CODIGO. Takes
    // the dossier's unit, number and year (pCODUNIDADE, pNRPROCESSO, pANO).
    // By default the highest code of the dossiers so numbered, which is the
    // new one where the transaction holds the whole database's write lock.
    virtual QString processoGravadoSql() const;
    // Read in the transaction that has just inserted a row whose code the
    // server gave from the sequence: that code, as CODIGO. The names are the
    // program's own. By default the table's highest code, which is the new
    // one where the transaction holds the whole database's write lock.
    virtual QString codigoGeradoSql(const QString &tabela, const QString &chave, const QString &sequencia) const;

protected:
    virtual QString sysdate() const = 0;
    // A prefix search as the ranges of its value's spellings, each read in
    // the column's order: merged as parts of one statement
    // (searchInOrderedRanges), or empty to send it as written.
    virtual QString rangesInOrder(const QString &sql, const CapitalsSearch &search) const;
    // Whether a name may be written into a statement as it stands: letters,
    // digits and underscores, not beginning with a digit.
    static bool isPlainName(const QString &name);
    // Replacement name of a function, or empty to keep it.
    virtual QString functionName(const QString &upperName) const
    {
        Q_UNUSED(upperName);
        return {};
    }
    virtual QString procedureCall(const QString &name, const QString &argsPlaceholder) const = 0;
    // Written after the pattern of a LIKE that names no escape character, so
    // that the pattern means what it does on the institution's server, where
    // LIKE has none (a backslash is an ordinary character there).
    virtual QString likeWithoutEscape() const { return {}; }
    // A condition that the search implies for every row, which an index can
    // serve; added beside it, it changes no result. Empty for none.
    virtual QString capitalsRange(const CapitalsSearch &search) const
    {
        Q_UNUSED(search);
        return {};
    }
    // Written before the first key of ORDER BY when a range was added, so that
    // the rows come from the range and are sorted, instead of from the key's
    // own index in order, filtered (slow when the matches lie late in that order).
    virtual QString orderKeyBesideRange() const { return {}; }
    // Whether "rownum <= N" passes as it stands.
    virtual bool keepsRownum() const { return false; }
};
