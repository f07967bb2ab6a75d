/*
 * Listens on a loopback port the system picks. For each accepted client it connects to the Unix
 * socket and relays both ways. Each direction has a reader thread that stamps chunks on arrival
 * and a writer thread that sends each chunk at its stamp, so the delay adds latency without
 * capping throughput. The acceptor polls so it sees m_stop, and the destructor then joins every
 * link thread; these end when their connections close.
 */
#include "DelayProxy.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One direction of a link: a reader stamps each chunk with the time it may
// leave, a writer sends it then. Ends when either side closes.
class Direction
{
public:
    Direction(int from, int to, std::chrono::milliseconds delay) : m_from(from), m_to(to), m_delay(delay) { }

    void read()
    {
        char buffer[65536];
        for (;;) {
            // A return of 0 (the peer closed) or an error ends the reader, and m_closed tells the
            // writer to drain the queue and pass the end on.
            const ssize_t n = ::recv(m_from, buffer, sizeof buffer, 0);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (n <= 0) {
                m_closed = true;
                m_ready.notify_one();
                return;
            }
            // Stamped on arrival, so spacing is kept: with a 20 ms delay, chunks read at 0 and 5
            // ms leave at 20 and 25 ms.
            m_chunks.push_back({Clock::now() + m_delay, std::string(buffer, size_t(n))});
            m_ready.notify_one();
        }
    }

    void write()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_ready.wait(lock, [&] { return m_closed || !m_chunks.empty(); });
            // The queue is empty here only once closed, so every queued chunk goes out before the
            // write side shuts.
            if (m_chunks.empty()) {
                ::shutdown(m_to, SHUT_WR);
                return;
            }
            const Chunk chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
            // Unlocked before sleeping, so the reader keeps queueing during the wait.
            lock.unlock();
            std::this_thread::sleep_until(chunk.due);
            for (size_t sent = 0; sent < chunk.bytes.size();) {
                // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE; the
                // loop repeats partial sends.
                const ssize_t n = ::send(m_to, chunk.bytes.data() + sent, chunk.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                sent += size_t(n);
            }
        }
    }

private:
    struct Chunk
    {
        Clock::time_point due;
        std::string bytes;
    };
    int m_from, m_to;
    std::chrono::milliseconds m_delay;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Chunk> m_chunks;
    bool m_closed = false;
};

int connectUnix(const QString &path)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    // sun_path starts zeroed, and the name must leave room for its terminating zero byte.
    if (s < 0 || size_t(name.size()) >= sizeof address.sun_path)
        throw std::runtime_error("proxy: no socket");
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    if (::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        throw std::runtime_error("proxy: the server's socket does not answer");
    return s;
}

}  // namespace

DelayProxy::DelayProxy(const QString &unixSocket, int delayMs) : m_upstream(unixSocket), m_delayMs(delayMs)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed port lets the system pick one, which getsockname reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("proxy: cannot listen");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { accept(); });
}

DelayProxy::~DelayProxy()
{
    m_stop = true;
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    m_acceptor.join();
    for (std::thread &t : m_links)
        t.join();
}

void DelayProxy::accept()
{
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        // The 100 ms timeout bounds how long the loop takes to see m_stop.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        const int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_links.emplace_back([this, client] { relay(client); });
    }
}

void DelayProxy::relay(int client)
{
    const int server = connectUnix(m_upstream);
    const std::chrono::milliseconds delay(m_delayMs);
    // up carries the client's bytes to the server and down carries the replies. The threads refer
    // to both, so all four are joined before the sockets close.
    Direction up(client, server, delay), down(server, client, delay);
    std::thread threads[] = {std::thread([&] { up.read(); }), std::thread([&] { up.write(); }),
                             std::thread([&] { down.read(); }), std::thread([&] { down.write(); })};
    for (std::thread &t : threads)
        t.join();
    ::close(server);
    ::close(client);
}
