/*
 * Collects text descriptions of the machine. Each function reads its own source (Qt's system
 * information, the network interface list, /proc/cpuinfo or an environment variable) and returns
 * an empty text when that source gives nothing.
 */
#include "frame/sysinfo.h"

#include <QFile>
#include <QSysInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace SysInfo {

QString OsVersion()
{
    return QStringLiteral("%1 (%2, Kernel %3)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(), QSysInfo::kernelVersion());
}

QString OsInstallDate()
{
    // Always empty.
    return QString();
}

QString IpAddress()
{
#ifdef Q_OS_UNIX
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return QString();
    QString result;
    // The loop stops at the first match, so the result is the first non-loopback IPv4 address in
    // the list's order. IPv6 entries and interfaces without an address are skipped.
    for (ifaddrs* a = list; a && result.isEmpty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        char buffer[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, buffer, sizeof buffer))
            result = QString::fromLatin1(buffer);
    }
    // The list is freed whether or not an address was found.
    freeifaddrs(list);
    return result;
#else
    return QString();
#endif
}

QString WorkGroup()
{
    // Empty when the variable is unset.
    return QString::fromLocal8Bit(qgetenv("USERDOMAIN"));
}

QString ProcessorName()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        while (!cpuinfo.atEnd()) {
            const QString line = QString::fromUtf8(cpuinfo.readLine());
            // Example: "model name\t: X" gives "X", taken from the text after the first colon of
            // the first matching line.
            if (line.startsWith(QLatin1String("model name")))
                return line.section(QLatin1Char(':'), 1).trimmed();
        }
    }
    // Used when the file cannot be opened or has no "model name" line.
    return QString::fromLocal8Bit(qgetenv("PROCESSOR_IDENTIFIER"));
}

QString DriveSerial()
{
    // Always empty.
    return QString();
}

QString SystemDir()
{
    // Empty when the variable is unset.
    return QString::fromLocal8Bit(qgetenv("WINDIR"));
}

} // namespace SysInfo
