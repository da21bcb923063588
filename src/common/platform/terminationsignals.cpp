/*
 * Forwards SIGTERM and SIGINT from the signal handler to the event loop through a connected socket
 * pair. The handler writes the signal number into one end, and a QSocketNotifier on the other end
 * emits received() for each byte. The descriptors and the request flag are globals because a
 * handler cannot reach the object, which limits the process to one live instance.
 */
#include "common/platform/terminationsignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv {

namespace {

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_requested = 0;
constexpr int HandledSignals[] = {SIGTERM, SIGINT};

void onSignal(int signalNumber)
{
    // errno is restored because the handler may interrupt code that is about to read errno, and
    // write() can change it.
    const int savedErrno = errno;
    g_requested = 1;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}

QString systemError(const char *what)
{
    return QLatin1String(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (g_pipe[0] >= 0) {
        m_error = QStringLiteral("termination signals are already handled");
        return;
    }
    // SOCK_CLOEXEC closes the pair in any program the process executes.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        m_error = systemError("socketpair");
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    // A full pipe must never block the handler; extra signals are then simply dropped.
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets slow system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : HandledSignals) {
        if (::sigaction(signalNumber, &action, nullptr) != 0)
            m_error = systemError("sigaction");
    }
}

TerminationSignals::~TerminationSignals()
{
    // A null notifier means construction stopped early, possibly because another instance owns the
    // globals, which must then stay open.
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : HandledSignals)
        ::sigaction(signalNumber, &action, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

bool TerminationSignals::isActive() const
{
    return m_notifier && m_error.isEmpty();
}

bool TerminationSignals::requested()
{
    return g_requested != 0;
}

QString TerminationSignals::errorString() const
{
    return m_error;
}

void TerminationSignals::readPipe()
{
    unsigned char byte = 0;
    // Reads until the nonblocking end is empty, so each of several signals behind one notification
    // emits received().
    while (::read(g_pipe[1], &byte, 1) == 1)
        emit received(byte);
}

} // namespace qv
