#pragma once

#include <QString>
#include <stdexcept>

// Every failure that reaches a window is one of these: it carries the text
// to show. Its kind tells a window what it handles in its own way (a missing
// required field, a refused save) from what it only shows:
// - DbError (DbError.h): the database server or the link to it;
// - SettingsError: the program's settings (file, environment);
// - ValidationError: a value the user typed or chose;
// - UsageError: the program asked for something its state does not allow.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }

    QString message() const { return m_message; }

private:
    QString m_message;
};

// The program's settings cannot be used: a missing or unreadable settings
// file, a value out of range, a password readable by others.
class SettingsError : public AppError
{
public:
    using AppError::AppError;
};

// A value the user typed or chose does not pass: the action stops, the
// window keeps its state, and the message says what to change.
class ValidationError : public AppError
{
public:
    using AppError::AppError;
};

// A text that does not convert to the type asked for (a dossier number's
// part, a letter typed into a numeric field). text() is the text as given.
class ConversionError : public ValidationError
{
public:
    // "'<text>' não é um valor inteiro válido"
    explicit ConversionError(const QString &text);
    ConversionError(const QString &text, const QString &message) : ValidationError(message), m_text(text) { }

    QString text() const { return m_text; }

private:
    QString m_text;
};

// A field that must have a value has none when its record is posted.
class RequiredFieldError : public ValidationError
{
public:
    explicit RequiredFieldError(const QString &label)
        : ValidationError(QStringLiteral("Campo '%1' deve ter um valor").arg(label)), m_label(label)
    { }

    QString label() const { return m_label; }

private:
    QString m_label;
};

// The program asked the data layer for something its state does not allow
// (a change to a record that is not being edited, a read of a closed list).
class UsageError : public AppError
{
public:
    using AppError::AppError;
};

inline ConversionError::ConversionError(const QString &text)
    : ConversionError(text, QStringLiteral("'%1' não é um valor inteiro válido").arg(text))
{ }
