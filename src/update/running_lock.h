#pragma once

#include <QString>

#include <memory>

class QLockFile;

// How the updater knows that the program is running. Only files cross between the two
// programs, and the one file both know is the program's ini file: the program passes its
// path to the updater. So while the program runs, it holds a lock file in the folder
// "<ini name>.running" beside that ini file (for "Drenova.ini": "Drenova.running"), one file per
// running instance, named "<process id>-<start time>-<random>.lock" and held with QLockFile. The updater
// looks into the folder and refuses to install while any of those locks is held. A lock left
// behind by a crashed run names a process that no longer exists: it counts as free and is
// removed by the check.

// Held by the running program from its start to its end.
class TDrenovaRunningLock
{
public:
    explicit TDrenovaRunningLock(const QString& iniFileName);
    ~TDrenovaRunningLock();
    TDrenovaRunningLock(const TDrenovaRunningLock&) = delete;
    TDrenovaRunningLock& operator=(const TDrenovaRunningLock&) = delete;

    // False when the lock could not be taken (folder not writable); that is logged, and the
    // program runs on: an update could then not see it.
    bool IsHeld() const;
    QString FileName() const { return sFileName; }

private:
    QString sFileName;
    std::unique_ptr<QLockFile> fLock;
};

// The folder of the running program's locks for this ini file.
QString RunningLockDir(const QString& iniFileName);

// True while a program that uses this ini file runs (one of its locks is held). A lock that
// cannot be examined counts as held, so a doubtful case never lets an update through.
bool IsDrenovaRunning(const QString& iniFileName);

// The lock one updater holds while it installs for this ini file, so that a second updater
// started meanwhile refuses: "<ini name>.update.lock" beside the ini file.
QString UpdateLockFileName(const QString& iniFileName);
