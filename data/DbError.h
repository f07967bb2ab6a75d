#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

// A failure of the database or of the data-access layer. It carries the
// server's own message so that a window can show it as it stands.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};

// The server's own message of a failed call, or the driver's where the
// server said nothing.
inline QString serverMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText().trimmed();
}
