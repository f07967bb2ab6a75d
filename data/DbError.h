#pragma once

#include "Errors.h"

#include <QSqlError>

// A failure of the database server or of the connection to it. It carries
// the server's own message so that a window can show it as it stands.
class DbError : public AppError
{
public:
    using AppError::AppError;
};

// The server's own message of a failed call, or the driver's where the
// server said nothing.
inline QString serverMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText().trimmed();
}
