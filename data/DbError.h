#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database or of the data-access layer. It carries the
// server's own message so that a window can show it as it stands.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    // A wait for the database that ran out.
    static DbError noAnswer(int seconds)
    {
        return DbError(QStringLiteral("O servidor de banco de dados não respondeu em %1 s.").arg(seconds));
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
