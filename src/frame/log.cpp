/*
 * Writes the daily log. Each Prot0 entry takes a global mutex, opens today's file in the log
 * folder, appends one Windows-1252 line, closes the file and then calls the registered listener. A
 * file whose last change is two days or more away from today is truncated rather than appended to.
 * InitLog sets the folder and enables logging; before it, and after DoneLog, entries are dropped
 * before the lock is taken. A thread-local flag drops entries made while the same thread is
 * already inside Prot0, such as from the listener.
 */
#include "frame/log.h"

#include "frame/conversions.h"
#include "frame/format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <atomic>
#include <mutex>

const QString LogPraefix = QStringLiteral("LOG");

namespace {

std::mutex ProtCriticalSection;
std::atomic<bool> bLogReady{false};
// Set only while this thread is inside Prot0. A nested call, for instance from the listener,
// returns at once instead of locking the non-recursive mutex a second time.
thread_local bool InProt0Int = false;
QString sLogPath;
TProt0Listener fListener;

QString dateTimeText(const QDateTime& now)
{
    // The date separator comes from the current format settings rather than being fixed.
    const QString sep = FormatSettings().DateSeparator;
    return now.toString(QStringLiteral("dd'%1'MM'%1'yyyy hh:mm:ss:zzz").arg(sep));
}

// A log file from the same day of an earlier month is started afresh; "2 days or more away
// from today, in either direction" so a clock set back a day still appends.
bool isStale(const QFileInfo& info, const QDateTime& now)
{
    // Example: a file last changed 31 days ago gives about -31 days, so it is stale and truncated.
    // One changed yesterday evening gives about -0.1, so it is appended to.
    const QDateTime today(now.date(), QTime(0, 0));
    const double days = today.msecsTo(info.lastModified()) / 86400000.0;
    return days >= 2.0 || days <= -2.0;
}

} // namespace

QChar ErrStateDigit(TErrState level)
{
    switch (level) {
    case esClient:
        return QLatin1Char('1');
    case esProg:
        return QLatin1Char('2');
    case esErr:
        return QLatin1Char('3');
    case esDebug:
        return QLatin1Char('4');
    case esStatistik:
        return QLatin1Char('5');
    default:
        return QLatin1Char('0');
    }
}

QString LogLine(TErrState level, const QString& dateTime, const QString& message)
{
    // A blank message gives an empty text, so Prot0 then writes only CR LF.
    if (message.trimmed().isEmpty())
        return QString();
    return ErrStateDigit(level) + QLatin1Char(';') + dateTime + QLatin1Char(';') + message;
}

QString ProgramLogPath(const QString& programName)
{
    return QDir(QDir::tempPath()).filePath(programName);
}

void InitLog(const QString& logPath)
{
    std::lock_guard lock(ProtCriticalSection);
    sLogPath = logPath;
    bLogReady = true;
}

void DoneLog()
{
    std::lock_guard lock(ProtCriticalSection);
    bLogReady = false;
    fListener = nullptr;
}

QString LogPath()
{
    return sLogPath;
}

QString GetProt0File()
{
    // Without InitLog this falls back to the default program folder. The folder is created again
    // on each call if it is missing.
    if (sLogPath.isEmpty())
        sLogPath = ProgramLogPath();
    QDir().mkpath(sLogPath);
    return QDir(sLogPath).filePath(LogPraefix + CurrentDayStr() + QStringLiteral(".LOG"));
}

void SetProt0Listener(TProt0Listener listener)
{
    std::lock_guard lock(ProtCriticalSection);
    fListener = std::move(listener);
}

QString Prot0(const QString& format, const QVariantList& args, TErrState level)
{
    return Prot0(VelaFormatOrText(format, args), level);
}

QString Prot0(const QString& message, TErrState level)
{
    // The cheap checks run before locking, so disabled logging and nested calls cost no wait.
    if (!bLogReady || InProt0Int)
        return QString();
    std::lock_guard lock(ProtCriticalSection);
    InProt0Int = true;
    QString result;
    try {
        const QDateTime now = QDateTime::currentDateTime();
        const QString stamp = dateTimeText(now);
        const QString fileName = GetProt0File();
        QFile file(fileName);
        const QFileInfo info(fileName);
        QIODevice::OpenMode mode = QIODevice::WriteOnly;
        if (info.exists() && !isStale(info, now))
            mode |= QIODevice::Append;
        else
            mode |= QIODevice::Truncate;
        const bool blank = message.trimmed().isEmpty();
        if (file.open(mode)) {
            const QString line = LogLine(level, stamp, message) + QStringLiteral("\r\n");
            QStringEncoder encoder("windows-1252");
            const QByteArray bytes = encoder.encode(line);
            const bool ok = file.write(bytes) == bytes.size();
            file.close();
            result = !ok ? QStringLiteral("Error")
                         : (blank ? QString() : QStringLiteral("[%1] %2").arg(stamp, message));
        } else {
            result = QStringLiteral("Error");
        }
        // The listener runs even when the write failed, and it runs while the mutex is still held.
        if (fListener) {
            try {
                fListener(stamp, message, level);
            } catch (...) {
                // the live display must never stop the program from logging
            }
        }
    } catch (...) {
        result = QStringLiteral("Error");
    }
    // Reached after both the normal path and the outer catch, so the thread's flag is always
    // cleared.
    InProt0Int = false;
    return result;
}
