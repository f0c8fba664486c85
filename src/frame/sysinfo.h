#pragma once

#include <QString>

// Facts about the machine for the log and the log mail. A fact the platform does not have
// is an empty text.
namespace SysInfo {
QString OsVersion();      // one line describing the running system
QString OsInstallDate();
QString IpAddress();      // first non-loopback IPv4 address
QString WorkGroup();
QString ProcessorName();
QString DriveSerial();    // serial number of the system drive
QString SystemDir();      // the Windows directory
} // namespace SysInfo
