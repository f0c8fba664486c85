#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Installs an update package over the program folder, all or nothing:
//   1. the package is read into memory, every entry checked (see zip_package.h) and every
//      file's data read and its CRC tested; any fault refuses the whole package;
//   2. the targets are planned: no file may land where the program folder has a folder (or
//      the other way round) and no folder on the way may lead out of the program folder
//      through a link;
//   3. the files are extracted into a work folder beside the program folder (same volume, so
//      moving them in is a rename);
//   4. the files are moved into place one by one; an existing file is first moved into the
//      work folder, which keeps it as the copy to go back to;
//   5. when a move fails, every file already replaced is put back and every folder created
//      removed again. Only when that too fails, the work folder stays and the message says
//      where the old files are.
// Up to step 4 the program folder is not touched.

struct TInstallOptions
{
    // Bytes done out of `total` (testing and extracting count both).
    std::function<void(qint64 done, qint64 total)> fnProgress;
    // Asked before each file is moved into the program folder with its relative path: an
    // empty answer goes on, a text stops the installation (rolled back) and becomes the
    // reason in the message. The updater checks here, at the last moment, that the program
    // has not been started in the meantime.
    std::function<QString(const QString& path)> fnBeforeReplace;
};

struct TInstallResult
{
    bool bOk = false;
    QString sMessage;        // German, for the user, when the installation failed
    bool bRolledBack = true; // false only when putting the old files back failed too
    QStringList slFiles;     // relative paths installed (success)
    QStringList slReplaced;  // of those, the ones that replaced an existing file
};

TInstallResult InstallUpdatePackage(const QString& packageFile, const QString& programDir,
                                    const TInstallOptions& options = {});
