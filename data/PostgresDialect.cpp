#include "PostgresDialect.h"

#include "Connection.h"
#include "PgConnection.h"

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
