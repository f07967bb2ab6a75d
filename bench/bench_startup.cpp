// Time from process start to the login window shown, and to the main window
// shown after a scripted login, against a minimal Qt program showing one
// dialog. The programs run alternately, offscreen, on a fresh embedded demo
// database; each figure is the median of the runs.

#include "data/ConnectionSettings.h"
#include "data/DatabaseAdmin.h"
#include "data/Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Runs a program and returns the milliseconds from its start to each line it printed.
std::map<QByteArray, double> run(const QString &program, const QStringList &arguments,
                                 const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    std::map<QByteArray, double> marks;
    while (process.state() != QProcess::NotRunning || process.canReadLine()) {
        if (!process.canReadLine() && !process.waitForReadyRead(30000))
            break;
        while (process.canReadLine())
            marks[process.readLine().trimmed()] = clock.nsecsElapsed() / 1e6;
    }
    process.waitForFinished(30000);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s ended with %d: %s\n", qPrintable(program), process.exitCode(),
                     process.readAllStandardError().constData());
    return marks;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 15;
    const QString folder = QCoreApplication::applicationDirPath();

    QTemporaryDir dir;
    ConnectionSettings settings;
    settings.file = dir.filePath(QStringLiteral("bench.sqlite"));
    settings.mayCreate = true;
    {
        Session session;
        session.setSettings(settings);
        session.connect();
        DatabaseAdmin::create(session, true);
    }
    QFile(dir.filePath(QStringLiteral("empty.ini"))).open(QIODevice::WriteOnly);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VORN_CONFIG"), dir.filePath(QStringLiteral("empty.ini")));
    env.insert(QStringLiteral("VORN_DB_BACKEND"), QStringLiteral("sqlite"));
    env.insert(QStringLiteral("VORN_DB_FILE"), settings.file);

    std::vector<double> minimal, login, main;
    // One warm-up round of each, not counted: the first start reads the libraries from disk.
    for (int i = -1; i < runs; ++i) {
        const auto floor = run(folder + QStringLiteral("/startup_minimal"), {}, env);
        const auto program = run(folder + QStringLiteral("/Protocolo.startup"), {QStringLiteral("//OEPMOT")}, env);
        if (i < 0)
            continue;
        if (!floor.count("shown") || !program.count("login") || !program.count("main")) {
            std::fprintf(stderr, "a run did not report its windows\n");
            return 1;
        }
        minimal.push_back(floor.at("shown"));
        login.push_back(program.at("login"));
        main.push_back(program.at("main"));
    }
    const double m = median(minimal), l = median(login), w = median(main);
    std::printf("start-up, offscreen, embedded demo database, median of %d runs\n", runs);
    std::printf("  minimal Qt dialog shown          %8.1f ms\n", m);
    std::printf("  login window shown               %8.1f ms   ratio %.2f\n", l, l / m);
    std::printf("  main window shown after login    %8.1f ms   ratio %.2f\n", w, w / m);
    return 0;
}
