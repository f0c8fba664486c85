#pragma once

#include <QDateTime>
#include <QString>

// Dated backups of the files the program saves: before a file is replaced, a copy of it goes
// to the sub-folder "backup" beside it, named after the file and the time of the save.

// <folder>/backup/<name>.backup-yyyy-mm-dd_hhnnss<extension>
QString BackupFileName(const QString& file, const QDateTime& time, const QString& extension);

// Copies `file` to `backup`, creating the folder and replacing an older backup of that name.
// Logs "Erzeuge Projekt-BackUp-Datei" with the backup's path, and `failureText` with it when
// the copy fails; a backup that cannot be replaced is reported to the user. The file itself
// is never touched. Returns whether the backup was written.
bool CopyToBackup(const QString& file, const QString& backup, const QString& failureText);
