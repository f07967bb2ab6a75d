#pragma once

#include "data/Cursor.h"
#include "data/Dialect.h"
#include "data/Statement.h"

#include <QString>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <utility>

#include <libpq-fe.h>

class Session;

using Work = std::function<void()>;

// Open, read the first 100 rows, close, through the record set.
Work recordSetWork(Session &s, const QString &sql, const Params &params = {},
                   const std::optional<CapitalsSearch> &search = std::nullopt);

// The text that the program sends for a statement without parameters,
// after its dialect's rewrite.
QString translated(Session &s, const QString &sql, const std::optional<CapitalsSearch> &search);

// Milliseconds that a piece of work takes.
double timeMs(const Work &work);
double median(std::vector<double> times);
// The median of a piece of work run that many times.
double medianMs(const Work &work, int runs);
// Medians of two pieces of work run in turns, so that both meet the same load
// of a shared machine; one untimed turn first fills the caches.
std::pair<double, double> mediansSideBySide(const Work &a, const Work &b, int runs);

// The same work done with the backend's own C library: the floor. A
// statement takes at most one parameter ("?" or "$1"), bound to 0. On
// PostgreSQL in a cursor read in one transaction, as the record set reads;
// on SQLite with the program's functions registered.
class Floor
{
public:
    Floor(bool postgres, const QString &file);
    ~Floor();
    Floor(const Floor &) = delete;
    Floor &operator=(const Floor &) = delete;

    Work work(const QString &sql) const;
    // The first rows' values of the given columns, as the statement gives them.
    QList<QStringList> rows(const QString &sql, const QList<int> &columns, int count) const;

private:
    PGconn *m_pg = nullptr;
    sqlite3 *m_sqlite = nullptr;
};
