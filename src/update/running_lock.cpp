#include "update/running_lock.h"

#include "frame/log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace {

QString besideIni(const QString& iniFileName, const QString& suffix)
{
    const QFileInfo ini(iniFileName);
    return QDir(ini.absolutePath()).filePath(ini.completeBaseName() + suffix);
}

} // namespace

QString RunningLockDir(const QString& iniFileName)
{
    return besideIni(iniFileName, QStringLiteral(".running"));
}

QString UpdateLockFileName(const QString& iniFileName)
{
    return besideIni(iniFileName, QStringLiteral(".update.lock"));
}

TDrenovaRunningLock::TDrenovaRunningLock(const QString& iniFileName)
{
    const QString dir = RunningLockDir(iniFileName);
    // The start time and a random number make the name unique, also when a crashed run left
    // a lock with our process id behind.
    sFileName = QDir(dir).filePath(QStringLiteral("%1-%2-%3.lock")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(QDateTime::currentMSecsSinceEpoch())
                                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    if (!QDir().mkpath(dir)) {
        Prot0(QStringLiteral("Sperre: Verzeichnis %s kann nicht angelegt werden"), {dir}, esErr);
        return;
    }
    fLock = std::make_unique<QLockFile>(sFileName);
    fLock->setStaleLockTime(0); // held for the whole run, however long
    if (fLock->tryLock(0))
        Prot0(QStringLiteral("Sperre %s"), {sFileName}, esDebug);
    else
        Prot0(QStringLiteral("Sperre %s nicht möglich (%d)"), {sFileName, int(fLock->error())}, esErr);
}

TDrenovaRunningLock::~TDrenovaRunningLock() = default; // QLockFile removes its file

bool TDrenovaRunningLock::IsHeld() const
{
    return fLock && fLock->isLocked();
}

bool IsDrenovaRunning(const QString& iniFileName)
{
    const QDir dir(RunningLockDir(iniFileName));
    const QStringList locks =
        dir.entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden, QDir::Name);
    bool running = false;
    for (const QString& name : locks) {
        QLockFile lock(dir.filePath(name));
        lock.setStaleLockTime(0); // only a vanished process frees a lock, never its age
        if (lock.tryLock(0)) {
            // Left behind by a run that ended without removing it: taking it over removed it.
            lock.unlock();
            Prot0(QStringLiteral("Sperre %s war verwaist und wurde entfernt"), {dir.filePath(name)}, esProg);
            continue;
        }
        qint64 pid = 0;
        QString host;
        QString app;
        lock.getLockInfo(&pid, &host, &app);
        Prot0(QStringLiteral("Sperre %s gehalten von %s (Prozess %s)"),
              {dir.filePath(name), app, QString::number(pid)}, esProg);
        running = true;
    }
    return running;
}
