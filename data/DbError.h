#pragma once

#include "Errors.h"

// A failure of the database server or of the connection to it. It carries
// the server's own message so that a window can show it as it stands.
class DbError : public AppError
{
public:
    using AppError::AppError;

    // A wait for the database that ran out.
    static DbError noAnswer(int seconds)
    {
        return DbError(QStringLiteral("O servidor de banco de dados não respondeu em %1 s.").arg(seconds));
    }
};

// The link went down while a change of the user's transaction was waiting
// for its commit: the change is gone on the server. The message says so,
// after what the link itself reported when there is something to add.
class ChangeLostError : public DbError
{
public:
    explicit ChangeLostError(const QString &cause = QString())
        : DbError(cause.isEmpty() ? text() : cause + u'\n' + text())
    { }

    static QString text()
    {
        return QStringLiteral(
            "A conexão com o banco de dados foi perdida; a alteração ainda não gravada foi descartada.");
    }
};

// Another workstation holds the embedded database's write lock past the
// wait: nothing was written, and the same change may be tried again.
class BusyError : public DbError
{
public:
    BusyError()
        : DbError(QStringLiteral("Outra estação de trabalho está gravando no banco de dados. "
                                 "Tente novamente em alguns instantes."))
    { }
};
