#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: configuration, spool, logs and its
// socket in a temporary folder, so that the system's print service is neither
// used nor changed; clients reach it through CUPS_SERVER. It serves PDF
// queues of cups-pdf (Debian's printer-driver-cups-pdf), whose files land in
// a folder of the test. cups-pdf reads a queue's settings from /etc/cups
// alone, so each queue writes its own file there, removed with the server.
class CupsServer
{
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    // Why this machine cannot run the server (missing programs, not root),
    // or an empty text.
    static QString missing();

    // Starts cupsd and waits for its socket; returns why it did not start,
    // or an empty text.
    QString start();

    // Adds a queue printing through cups-pdf into outputFolder(); returns the
    // error of lpadmin, or an empty text.
    QString addPdfQueue(const QString &name);

    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    QString outputFolder() const { return m_dir.filePath(QStringLiteral("out")); }

    // Waits until no job of the server is left to do; false after the timeout.
    bool waitForJobs(int timeoutMs) const;

    // The scheduler's log, for failure messages.
    QString log() const;

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QStringList m_queueSettings;
};
