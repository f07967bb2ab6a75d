// vorn-db: creates a database with the system's schema, with or without the
// demo data, or brings a database made by an earlier schema up to date. The connection comes from the same settings as the program's
// (settings file, VORN_DB_* environment), which the options below override.

#include "data/ConnectionSettings.h"
#include "data/DatabaseAdmin.h"
#include "data/DbError.h"
#include "data/Session.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Exit status is 2 for a wrong command, 1 for an error or for a schema left untouched, and 0 after
// a creation or an update.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria o banco de dados do sistema de protocolo."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("create|update"),
                                 QStringLiteral("cria o esquema, ou atualiza o de um banco existente"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("carrega os dados de demonstração"));
    const QCommandLineOption replace(QStringLiteral("replace"), QStringLiteral("apaga o banco existente antes"));
    const QCommandLineOption ifMissing(QStringLiteral("if-missing"),
                                       QStringLiteral("se o banco já tem o esquema, só o atualiza"));
    const QCommandLineOption backend(QStringLiteral("backend"), QStringLiteral("sqlite ou postgres"),
                                     QStringLiteral("nome"));
    const QCommandLineOption file(QStringLiteral("file"), QStringLiteral("arquivo SQLite"), QStringLiteral("caminho"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("servidor PostgreSQL"),
                                  QStringLiteral("host"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("porta"), QStringLiteral("porta"));
    const QCommandLineOption name(QStringLiteral("database"), QStringLiteral("banco PostgreSQL"),
                                  QStringLiteral("nome"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("usuário"), QStringLiteral("nome"));
    parser.addOptions({demo, replace, ifMissing, backend, file, host, port, name, user});
    // QCommandLineParser::process ends the program itself on --help or on an unknown option.
    parser.process(app);

    QTextStream err(stderr);
    const QStringList comando = parser.positionalArguments();
    // Comparing with one-element lists makes the command exactly one word. "create update", or no
    // word at all, prints the help and returns 2.
    const bool atualiza = comando == QStringList{QStringLiteral("update")};
    if (!atualiza && comando != QStringList{QStringLiteral("create")}) {
        err << parser.helpText();
        return 2;
    }
    try {
        // Each option given replaces one field of the loaded settings. Fields without an option
        // keep their file or environment value.
        ConnectionSettings settings = ConnectionSettings::load();
        if (parser.isSet(backend))
            settings.backend = ConnectionSettings::backendFromName(parser.value(backend));
        if (parser.isSet(file))
            settings.file = parser.value(file);
        if (parser.isSet(host))
            settings.host = parser.value(host);
        if (parser.isSet(port))
            settings.port = ConnectionSettings::portFromText(parser.value(port));
        if (parser.isSet(name))
            settings.database = parser.value(name);
        if (parser.isSet(user))
            settings.user = parser.value(user);

        if (settings.backend == ConnectionSettings::Backend::Sqlite && parser.isSet(replace)) {
            // The write-ahead log and shared-memory files go with the database file, so nothing of
            // the old database remains. A file that is not there is simply not removed.
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(settings.file + suffix);
        }
        if (settings.backend == ConnectionSettings::Backend::Postgres && parser.isSet(replace))
            DatabaseAdmin::createPostgresDatabase(settings, true);

        // Only create may make a new database; update must find an existing one.
        settings.mayCreate = !atualiza;
        Session session;
        session.setSettings(settings);
        session.connect();
        if (atualiza) {
            // Update ignores --demo and --if-missing.
            DatabaseAdmin::update(session);
            err << "Banco atualizado.\n";
            return 0;
        }
        // Create returns false when the schema is already there, as the messages below report.
        if (!DatabaseAdmin::create(session, parser.isSet(demo))) {
            if (parser.isSet(ifMissing)) {
                // A database of an earlier schema gets what was added since.
                DatabaseAdmin::update(session);
                err << "O banco já tem o esquema; foi atualizado.\n";
                return 0;
            }
            err << "O banco já tem o esquema; nada foi feito (use --replace para recriá-lo).\n";
            return 1;
        }
        err << "Banco criado" << (parser.isSet(demo) ? " com os dados de demonstração" : "") << ".\n";
        return 0;
    } catch (const AppError &e) {
        err << e.message() << '\n';
        return 1;
    }
}
