#include "PostgresDialect.h"

#include "Connection.h"
#include "OrderedRanges.h"
#include "PgConnection.h"

#include <QRegularExpression>

std::unique_ptr<Connection> PostgresDialect::connect(const ConnectionSettings &settings) const
{
    // Set up as the session starts, with no round trip of their own:
    // - the server ends a statement that runs past the statement timeout
    //   itself, so that a slow statement fails alone and the session stays;
    // - literals of the system's statements read as written;
    // - statements are read through cursors, which the planner by default
    //   plans for the first tenth of their rows. For the prefix searches of
    //   the search windows ("UPPER(col) LIKE UPPER('x%') ORDER BY col") that
    //   walks the column's index in order and filters, slow when the matches
    //   lie late in that order; planning for half of the rows takes the
    //   search index and sorts the matches instead, and still walks the
    //   index for a search that matches everything (see bench/).
    // - the staff member on whose behalf a link made again after the login
    //   works, which the schema's triggers record on the moves.
    QStringList options = {
        QStringLiteral("statement_timeout=%1s").arg(settings.statementTimeout),
        QStringLiteral("standard_conforming_strings=on"),
        QStringLiteral("cursor_tuple_fraction=0.5"),
    };
    if (settings.codUsuario != 0)
        options << QStringLiteral("vorn.codusuario=%1").arg(settings.codUsuario);
    return std::make_unique<PgConnection>(settings, options);
}

QString PostgresDialect::functionName(const QString &upperName) const
{
    // The server's TO_CHAR month names and one-argument TO_NUMBER live in
    // functions of the schema.
    if (upperName == QLatin1String("TO_CHAR"))
        return QStringLiteral("vorn_to_char");
    if (upperName == QLatin1String("TO_NUMBER"))
        return QStringLiteral("vorn_to_number");
    return {};
}

QString PostgresDialect::procedureCall(const QString &name, const QString &args) const
{
    return QStringLiteral("CALL %1(%2)").arg(name, args);
}

QString PostgresDialect::orderedRangePlanSql(const QString &table, const QString &column) const
{
    // The names come from the program's own statement; only plain ones are
    // written into the question. The constant terms hold only where the
    // ranges hold the matches: texts sort by code point ("'B' < 'a'"), and
    // the server's capitals are those of the spellings, one character to
    // one, with no Turkic dotted i and no "SS" for "ß". Elsewhere the planner
    // folds them to false, and the plan reads no index.
    if (!isPlainName(table) || !isPlainName(column))
        return {};
    return QStringLiteral("EXPLAIN SELECT * FROM %1 WHERE %2 >= '' AND %2 < '' AND 'B' < 'a' AND upper('i') = 'I' "
                          "AND upper('ß') = 'ß' ORDER BY %2")
        .arg(table, column);
}

bool PostgresDialect::walksInOrder(const QStringList &steps) const
{
    // Plan lines name their step first, or after an arrow ("->  Index Only
    // Scan using ..."); the first scan is the one whose order a join keeps.
    // Only a range read from the index alone is cheap enough, to the planner,
    // to be read in order rather than gathered and sorted.
    static const QRegularExpression scan(QStringLiteral(R"(^\s*(?:->\s+)?((?:[A-Z][a-z]+ )+)Scan\b)"));
    static const QRegularExpression sort(QStringLiteral(R"(^\s*(?:->\s+)?(?:Incremental )?Sort\b)"));
    QString firstScan;
    for (const QString &step : steps) {
        if (sort.match(step).hasMatch())
            return false;
        if (const QRegularExpressionMatch m = scan.match(step); m.hasMatch() && firstScan.isEmpty())
            firstScan = m.captured(1);
    }
    return firstScan == QLatin1String("Index Only ");
}

QString PostgresDialect::rangesInOrder(const QString &sql, const CapitalsSearch &search) const
{
    return searchInWalkedRanges(sql, search);
}
