/*
 * Runs a private CUPS scheduler for tests. start lays out folders and two configuration files in a
 * temporary folder, launches cupsd in the foreground on a socket there and polls lpstat until it
 * answers. addPdfQueue then writes a cups-pdf settings file under /etc/cups and creates the queue
 * with lpadmin, and waitForJobs polls the job list. Each command line tool goes through run, which
 * forces English answers and turns failures into a text, empty on success. The destructor stops
 * cupsd and removes the settings files it recorded.
 */
#include "CupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// True only when the whole text was written; an existing file is overwritten.
bool write(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Runs a CUPS command line tool; returns its error output, empty when it succeeded.
QString run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    // Its answers are read as written in English, whatever the test's language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A tool that cannot start also lands here, since waitForFinished then fails at once; the kill
    // ends one that hangs.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return program + QStringLiteral(" did not finish in 30 s");
    }
    // Standard output is kept even when the tool fails.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // A crash and a nonzero exit both count as failure, with the tool's error output as the text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString();
}

}  // namespace

CupsServer::CupsServer() = default;

CupsServer::~CupsServer()
{
    // Terminate first so that cupsd can shut down; kill after 10 s.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    // Every settings file recorded is removed, including one whose write failed.
    for (const QString &settings : m_queueSettings)
        QFile::remove(settings);
}

QString CupsServer::missing()
{
    // The first missing file is the one reported.
    for (const QString &file : {kCupsd, kBackend, kPpd})
        if (!QFileInfo::exists(file))
            return file + QStringLiteral(" is missing (Debian packages cups and printer-driver-cups-pdf)");
    // An effective user id of 0 is root.
    if (geteuid() != 0)
        return QStringLiteral("cups-pdf prints only when run as root (its backend's mode is 0700) and reads its "
                              "queues' settings from /etc/cups: run as root");
    return QString();
}

QString CupsServer::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QDir dir(m_dir.path());
    // The folders the configuration names, plus the output and spool folders the PDF queues use.
    for (const char *sub : {"out", "spool", "cache", "state", "tmp", "cups-pdf"})
        dir.mkpath(QLatin1String(sub));
    // The filters run as the scheduler's user, lp: they pass through the
    // folder and write their temporary files in tmp.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // 01777: anyone may write, but only a file's owner may remove it, as in a system tmp.
    if (chmod(QFile::encodeName(dir.filePath(QStringLiteral("tmp"))).constData(), 01777) != 0)
        return QStringLiteral("cannot open the temporary folder to the filters");

    // Listens only on the socket in the temporary folder, with no browsing, no web interface and
    // no authentication, and every request allowed.
    const QString cupsd = QStringLiteral("Listen %1\nLogLevel debug\nBrowsing No\nWebInterface No\n"
                                         "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                         "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                         "  </Limit>\n</Policy>\n")
                              .arg(socket());
    // Every path the scheduler writes to lies in the temporary folder; its programs and data come
    // from the installed CUPS.
    const QString files = QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                                         "TempDir %1/tmp\nErrorLog %1/error_log\nAccessLog %1/access_log\n"
                                         "PageLog %1/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                              .arg(m_dir.path());
    if (!write(dir.filePath(QStringLiteral("cupsd.conf")), cupsd)
        || !write(dir.filePath(QStringLiteral("cups-files.conf")), files))
        return QStringLiteral("cannot write the configuration");

    // One channel, so that readAll below returns everything cupsd printed.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as the child of m_cupsd, so that it can be stopped and its
    // exit seen.
    m_cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
                           QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(10000))
        return QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
    // Ready once it answers on its socket (lpstat -r ends with 0 either way).
    const auto running = [this] {
        QString state;
        return run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket(), QStringLiteral("-r")}, &state).isEmpty()
               && state.trimmed() == QLatin1String("scheduler is running");
    };
    // Polled every 100 ms for up to 30 s.
    const QDeadlineTimer deadline(30000);
    while (!running()) {
        // A scheduler that has exited fails at once, with its output and log, rather than at the
        // deadline.
        if (m_cupsd.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd ended: ") + QString::fromLocal8Bit(m_cupsd.readAll()) + log();
        if (deadline.hasExpired())
            return QStringLiteral("cupsd did not answer in 30 s: ") + log();
        QThread::msleep(100);
    }
    return QString();
}

QString CupsServer::addPdfQueue(const QString &name)
{
    // The file's name carries the queue's name; it is recorded before writing so that the
    // destructor removes it in any case.
    const QString settings = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(name);
    m_queueSettings << settings;
    const QString folder = m_dir.filePath(QStringLiteral("cups-pdf"));
    // Out and AnonDirName send the PDFs to outputFolder(); Spool and Log stay in the cups-pdf
    // folder.
    if (!write(settings, QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %2\nLabel 1\nUserUMask 0022\n")
                             .arg(outputFolder(), folder)))
        return QStringLiteral("cannot write ") + settings;
    // The queue takes PostScript; poppler's cairo renderer makes it with the
    // fonts' character codes kept, so that the PDF at the end still reads as
    // text (Ghostscript's default loses them).
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-h"), socket(), QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("cups-pdf:/") + name, QStringLiteral("-P"), kPpd, QStringLiteral("-o"),
                QStringLiteral("pdftops-renderer-default=pdftocairo")});
}

bool CupsServer::waitForJobs(int timeoutMs) const
{
    // No jobs means lpstat succeeded and listed nothing; a failing lpstat keeps the loop waiting
    // until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QString jobs;
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket(), QStringLiteral("-o")}, &jobs).isEmpty()
            && jobs.trimmed().isEmpty())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(200);
    }
}

QString CupsServer::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("error_log")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    // The errors and the last lines are what tells.
    QStringList errors, last;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("E "))
            errors << QString::fromLocal8Bit(line);
        last << QString::fromLocal8Bit(line);
    }
    // max keeps the start at 0 for logs of fewer than 20 lines.
    return (errors + last.mid(std::max<qsizetype>(0, last.size() - 20))).join(u'\n');
}
