#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// A statement of the system, adapted to one backend: the text between the
// parameter slots, and the names of the parameters in slot order.
struct Statement
{
    QStringList pieces;  // always one more than params
    QStringList params;  // upper-case names, one per slot (a name may repeat)

    QString text(const QStringList &fills) const;
};

// A statement ready to run: its text with the backend's placeholders, and the
// values that travel apart from it, in the order the backend binds them.
struct BoundStatement
{
    QString text;
    QVariantList values;
    QStringList names;  // for binding by name: the name of each value

    BoundStatement() = default;
    explicit BoundStatement(const QString &plain) : text(plain) { }
};

// A group of statements sent and not yet answered: the ticket of the one
// whose answer is read, and whether a savepoint guards the group.
struct SentGroup
{
    int ticket = -1;
    bool guarded = false;
};
