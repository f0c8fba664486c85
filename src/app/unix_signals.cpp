/*
 * Routes SIGTERM and SIGINT into the Qt event loop through a socket pair: the handler writes one
 * byte on one end, and a QSocketNotifier on the other end reads it on the user-interface thread
 * and calls onQuit. The pair and notifier exist before sigaction installs the handler, so a signal
 * never writes to an unopened socket.
 */
#include "app/unix_signals.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int fSignalPipe[2] = {-1, -1};

extern "C" void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const ssize_t n = ::write(fSignalPipe[0], &byte, 1);
}
} // namespace

void InstallQuitSignals(std::function<void()> onQuit)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fSignalPipe) != 0)
        return;
    // The notifier is parented to qApp, so it lives until the application object is destroyed.
    auto* notifier = new QSocketNotifier(fSignalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [onQuit = std::move(onQuit)] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(fSignalPipe[1], &byte, 1);
        onQuit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
#else
void InstallQuitSignals(std::function<void()>) {}
#endif
