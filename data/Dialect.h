#pragma once

#include "ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlDatabase;
struct SqlToken;

// A statement of the system, adapted to one backend: the text between the
// parameter fills, and the names of the parameters in slot order.
struct Statement
{
    QStringList pieces;  // always one more than params
    QStringList params;  // upper-case names, one per slot (a name may repeat)

    QString text(const QStringList &fills) const;
};

// Everything in which the backends differ. The statements are written once,
// in the institution server's own dialect; each backend adapts them here.
class Dialect
{
public:
    enum class Binding {
        Positional,  // "?" fills bound in order
        Named,       // ":NAME" fills bound by name
        Inline       // values written as literals with the driver's quoting
    };

    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(ConnectionSettings::Backend backend);

    virtual ConnectionSettings::Backend backend() const = 0;
    virtual QString driverName() const = 0;
    virtual Binding binding() const = 0;

    // Rewrites a statement: SYSDATE, renamed functions, "rownum <= N", and
    // the anonymous-block call "begin NAME(args); end;".
    Statement translate(const QString &sql) const;

    // Connects and sets the session up. Throws DbError with the server's message.
    virtual void open(QSqlDatabase &db, const ConnectionSettings &settings) const = 0;

    // Transaction control. The server-side statements by default; a driver
    // that keeps transactions in its own calls overrides them.
    virtual void begin(QSqlDatabase &db) const;
    virtual void commit(QSqlDatabase &db) const;
    virtual void rollback(QSqlDatabase &db) const;
    // Whether reading through a cursor needs an open transaction.
    virtual bool cursorsNeedTransaction() const { return false; }
    // Whether open cursors end with the transaction and must be re-opened to go on.
    virtual bool cursorsEndWithTransaction() const { return true; }
    // Whether a failed statement spoils the whole transaction (so that it
    // must be wrapped in a savepoint to fail alone, as on the institution's server).
    virtual bool failedStatementAbortsTransaction() const { return false; }

    // A value as the backend stores it (date-times as the backend keeps them).
    virtual QVariant toDbValue(const QVariant &value) const { return value; }
    // A value written as a literal, for Binding::Inline.
    virtual QString literal(const QVariant &value) const;

    // A full script of DDL and data statements, run as one.
    virtual void runScript(QSqlDatabase &db, const QString &script) const;

protected:
    virtual QString sysdate() const = 0;
    // Replacement name of a function, or empty to keep it.
    virtual QString functionName(const QString &upperName) const { Q_UNUSED(upperName); return {}; }
    virtual QString procedureCall(const QString &name, const QString &argsPlaceholder) const = 0;
    // Written after the pattern of a LIKE that names no escape character, so
    // that the pattern means what it does on the institution's server, where
    // LIKE has none (a backslash is an ordinary character there).
    virtual QString likeWithoutEscape() const { return {}; }
    // A condition that "UPPER(column) LIKE UPPER('value')" (like) or
    // "UPPER(column) = UPPER('value')" implies for every row, which an index
    // can serve; added beside it, it changes no result. Empty for none.
    virtual QString capitalsRange(const QString &column, const QString &value, bool like) const
    {
        Q_UNUSED(column); Q_UNUSED(value); Q_UNUSED(like);
        return {};
    }
    // Written before the first key of ORDER BY when a range was added, so that
    // the rows come from the range and are sorted, instead of from the key's
    // own index in order, filtered (slow when the matches lie late in that order).
    virtual QString orderKeyBesideRange() const { return {}; }
    // Whether "rownum <= N" passes as it stands.
    virtual bool keepsRownum() const { return false; }
};
