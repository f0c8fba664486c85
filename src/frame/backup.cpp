/*
 * Builds the path of a dated backup in a "backup" sub-folder beside a file, and copies the file
 * there before it is replaced. BackupFileName only composes the path. CopyToBackup first creates
 * the folder, then removes an older backup of the same name, then copies. Every step is logged;
 * only a backup that cannot be removed is reported to the user.
 */
#include "frame/backup.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString BackupFileName(const QString& file, const QDateTime& time, const QString& extension)
{
    const QFileInfo info(file);
    const QString folder = AppendPath(info.path(), QStringLiteral("backup"));
    // completeBaseName drops only the last suffix, so "plan.v2.xml" gives "plan.v2.backup-"
    // followed by the time stamp and then the extension.
    return AppendPath(folder, info.completeBaseName() + QStringLiteral(".backup-") +
                                  time.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + extension);
}

bool CopyToBackup(const QString& file, const QString& backup, const QString& failureText)
{
    const QString folder = QFileInfo(backup).path();
    // A folder that cannot be created is only logged as an error; the code goes on, and the copy
    // below then fails and returns false.
    if (!QDir().mkpath(folder))
        Prot0(QStringLiteral("Backup-Ordner kann nicht angelegt werden: %s"), {folder}, esErr);
    // QFile::copy does not overwrite an existing target, so the older backup has to be removed
    // first.
    if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
        MeldeProt0(QStringLiteral("Fehler beim Löschen der BackUp-Datei %s"), {backup});
        return false;
    }
    Prot0(QStringLiteral("Erzeuge Projekt-BackUp-Datei") + backup, esProg);
    // A copy, not a move: the file stays in place until its new version replaces it.
    if (QFile::copy(file, backup))
        return true;
    Prot0(failureText + backup, esProg);
    return false;
}
