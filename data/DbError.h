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
