#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// A TCP proxy on 127.0.0.1 that holds every byte for a fixed delay in each
// direction before passing it on, as a link to a distant server would: a
// round trip through it costs twice the delay. It forwards to a PostgreSQL
// server's Unix socket or to a TCP port on this machine.
class DelayProxy
{
public:
    // upstream: a Unix socket's path, or a port on 127.0.0.1.
    DelayProxy(const QString &unixSocket, int delayMs);
    ~DelayProxy();
    DelayProxy(const DelayProxy &) = delete;
    DelayProxy &operator=(const DelayProxy &) = delete;

    int port() const { return m_port; }

private:
    void accept();
    void relay(int client);

    QString m_upstream;
    int m_delayMs;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_links;
};
