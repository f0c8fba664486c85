/*
 * Installs an update package over a program folder so that it either fully succeeds or leaves the
 * old files back in place. TInstaller::Run works in stages. checkPackage opens and tests the
 * archive. prepareProgramDir settles the canonical target folder. plan refuses type conflicts,
 * folders linking outside the target, and too little disk space. extract stages every entry in a
 * work folder beside the target. moveIntoPlace then parks each old file under "alt" and renames
 * the staged file in, recording each step in fDone. When a move fails, rollBack undoes the
 * recorded steps in reverse. Progress and a per-file veto come from the caller's TInstallOptions.
 */
#include "update/update_install.h"

#include "frame/log.h"
#include "update/zip_package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace {

#ifdef Q_OS_WIN
// File names compare case-insensitively on Windows, so "C:/Prog" and "c:/prog" count as the same
// folder there.
constexpr Qt::CaseSensitivity cPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity cPathCase = Qt::CaseSensitive;
#endif

// Room for the extracted files beside the package bytes, plus a little for the file system.
constexpr qint64 ciSpareBytes = 1 << 20;

QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
}

// The added '/' keeps "/opt/prog2" from counting as inside "/opt/prog"; both arguments are
// expected in canonical form.
bool isInside(const QString& canonical, const QString& root)
{
    return canonical.compare(root, cPathCase) == 0 ||
           canonical.startsWith(root + QLatin1Char('/'), cPathCase);
}

// "a/b/c.dll" gives "a/b". "c.dll" gives an empty string, which stands for the program folder
// itself.
QString parentOf(const QString& relPath)
{
    const qsizetype slash = relPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relPath.left(slash);
}

QString join(const QString& root, const QString& relPath)
{
    return relPath.isEmpty() ? root : root + QLatin1Char('/') + relPath;
}

// The deepest existing folder or file on the way to `relPath` below `root`.
QFileInfo deepestExisting(const QString& root, QString relPath)
{
    // Each pass drops one path component until something exists, ending at root when the path is
    // empty. isSymLink is checked because exists() is false for a dangling link, which must still
    // count as something in the way.
    for (;;) {
        const QFileInfo info(join(root, relPath));
        if (info.exists() || info.isSymLink() || relPath.isEmpty())
            return info;
        relPath = parentOf(relPath);
    }
}

// The sizes are compared first; then both files are read in 64 KiB chunks. This feeds only the
// "Changed" log line.
bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray ba = fa.read(1 << 16);
        // An empty read before the end means a read error and counts as different.
        if (ba.isEmpty() || fb.read(ba.size()) != ba)
            return false;
    }
    return true;
}

// Maps Unix mode bits to Qt flags, setting Qt's User flags alongside the Owner flags. For example,
// 0755 gives owner rwx and group and other rx, and 0444 is raised to 0644.
QFileDevice::Permissions permissionsFromMode(int mode)
{
    mode |= 0600; // the owner must be able to read and, with the next update, replace it
    QFileDevice::Permissions p;
    if (mode & 0400)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & 0200)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & 0100)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & 0040)
        p |= QFileDevice::ReadGroup;
    if (mode & 0020)
        p |= QFileDevice::WriteGroup;
    if (mode & 0010)
        p |= QFileDevice::ExeGroup;
    if (mode & 0004)
        p |= QFileDevice::ReadOther;
    if (mode & 0002)
        p |= QFileDevice::WriteOther;
    if (mode & 0001)
        p |= QFileDevice::ExeOther;
    return p;
}

// Holds the state of one installation; each instance serves one Run().
class TInstaller
{
public:
    TInstaller(const QString& packageFile, const QString& programDir, const TInstallOptions& options)
        : sPackage(packageFile), sPackageName(QFileInfo(packageFile).fileName()), sProgramDir(programDir),
          fOptions(options)
    {
    }

    TInstallResult Run();

private:
    // One file moved into place. sOld is where the replaced file was parked, and bHadOld says
    // whether there is one to put back.
    struct TStep
    {
        QString sPath;
        QString sTarget;
        QString sOld;
        bool bHadOld = false;
    };

    bool checkPackage();
    bool prepareProgramDir();
    bool plan();
    bool extract();
    bool moveIntoPlace();
    void rollBack();
    bool makeDirs(const QString& relPath);
    void progress(qint64 done);
    TInstallResult refused(const QString& reason);
    void removeWorkDir();

    QString sPackage;
    QString sPackageName;
    QString sProgramDir;
    // A reference: the options must outlive the installer, which InstallUpdatePackage ensures by
    // using both within one expression.
    const TInstallOptions& fOptions;
    TZipPackage fZip;
    QString sRoot; // canonical program folder
    bool bCreatedRoot = false;
    std::unique_ptr<QTemporaryDir> fWork;
    // sNew holds the staged package tree and sOld the parked old files, both inside fWork.
    QString sNew;
    QString sOld;
    // Kept in creation order, so removing in reverse takes the deepest folders first.
    QStringList slCreatedDirs;
    QList<TStep> fDone;
    QString sFailure;
    QStringList slUnrestored;
    qint64 iTotal = 0;
};

void TInstaller::progress(qint64 done)
{
    if (fOptions.fnProgress)
        fOptions.fnProgress(done, iTotal);
}

TInstallResult TInstaller::refused(const QString& reason)
{
    Prot0(QStringLiteral("Update: %s nicht installiert: %s"), {sPackage, reason}, esErr);
    TInstallResult r;
    r.sMessage =
        QStringLiteral("Das Updatepaket %1 wurde nicht installiert.\n%2\nDas Programmverzeichnis ist "
                       "unverändert.")
            .arg(sPackageName, reason);
    return r;
}

void TInstaller::removeWorkDir()
{
    if (fWork && !QDir(fWork->path()).removeRecursively())
        Prot0(QStringLiteral("Update: Arbeitsordner %s konnte nicht gelöscht werden"), {fWork->path()},
              esErr);
    fWork.reset();
}

// Open or CheckEntries may fail without setting Error(); Run supplies a message for that case.
bool TInstaller::checkPackage()
{
    if (!fZip.Open(sPackage) || !fZip.CheckEntries())
        return false;
    if (fZip.FileCount() == 0) {
        Prot0(QStringLiteral("Update: %s enthält keine Dateien"), {sPackage}, esErr);
        return false;
    }
    // The size is counted twice, once for the test pass and once for extraction, both reporting
    // through progress().
    iTotal = 2 * fZip.TotalSize();
    return fZip.Test([this](qint64 done) { progress(done); });
}

bool TInstaller::prepareProgramDir()
{
    const QFileInfo dir(sProgramDir);
    if (sProgramDir.isEmpty() || dir.isRelative()) {
        sFailure = QStringLiteral("Das Programmverzeichnis %1 ist kein vollständiger Pfad.")
                       .arg(quoted(sProgramDir));
        return false;
    }
    if (!dir.exists()) {
        if (!QDir().mkpath(sProgramDir)) {
            sFailure =
                QStringLiteral("Das Programmverzeichnis %1 kann nicht angelegt werden.").arg(sProgramDir);
            return false;
        }
        bCreatedRoot = true;
        Prot0(QStringLiteral("Verzeichnis %s angelegt"), {sProgramDir}, esProg);
    } else if (!dir.isDir()) {
        sFailure = QStringLiteral("%1 ist kein Ordner.").arg(sProgramDir);
        return false;
    }
    // The canonical form resolves links, so plan's inside checks compare real paths. The
    // file-system root is refused as a target.
    sRoot = QFileInfo(sProgramDir).canonicalFilePath();
    if (sRoot.isEmpty() || QDir(sRoot).isRoot()) {
        sFailure = QStringLiteral("Das Programmverzeichnis %1 ist nicht verwendbar.").arg(sProgramDir);
        return false;
    }
    return true;
}

bool TInstaller::plan()
{
    for (const TZipEntry& e : fZip.Entries()) {
        if (e.sPath.isEmpty())
            continue;
        const QFileInfo target(join(sRoot, e.sPath));
        // The conflicts are found here, before anything is extracted or moved.
        if (e.bDir && target.exists() && !target.isDir()) {
            sFailure = QStringLiteral(
                           "Im Programmverzeichnis ist %1 eine Datei; das Paket braucht dort einen Ordner.")
                           .arg(quoted(e.sPath));
            return false;
        }
        // A link to a folder where a file belongs passes, because the link itself is replaced.
        if (!e.bDir && target.isDir() && !target.isSymLink()) {
            sFailure =
                QStringLiteral("Im Programmverzeichnis ist %1 ein Ordner; das Paket enthält dort eine Datei.")
                    .arg(quoted(e.sPath));
            return false;
        }
        // A file's link is replaced, not followed; a folder on the way is followed and must stay
        // inside the program folder.
        const QFileInfo way = deepestExisting(sRoot, e.bDir ? e.sPath : parentOf(e.sPath));
        // For example, when the package holds "lib/x.so" and the program folder has a file named
        // "lib", the check stops here.
        if (!way.isDir()) {
            sFailure =
                QStringLiteral("Im Programmverzeichnis steht %1 im Weg; das Paket braucht dort einen Ordner.")
                    .arg(quoted(way.absoluteFilePath()));
            return false;
        }
        if (!isInside(way.canonicalFilePath(), sRoot)) {
            Prot0(QStringLiteral("Update: %s führt nach %s"), {e.sPath, way.canonicalFilePath()}, esErr);
            sFailure =
                QStringLiteral("Der Ordner %1 ist eine Verknüpfung aus dem Programmverzeichnis hinaus.")
                    .arg(quoted(way.absoluteFilePath()));
            return false;
        }
    }
    // Space is checked on the parent, where the work folder is created. An unknown size, meaning
    // an invalid storage or a negative value, does not block the installation.
    const QString parent = QFileInfo(sRoot).absolutePath();
    const QStorageInfo storage(parent);
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        storage.bytesAvailable() < fZip.TotalSize() + ciSpareBytes) {
        const QLocale locale;
        sFailure =
            QStringLiteral("Auf dem Laufwerk von %1 ist nicht genug Platz frei (benötigt %2, frei %3).")
                .arg(parent, locale.formattedDataSize(fZip.TotalSize() + ciSpareBytes),
                     locale.formattedDataSize(storage.bytesAvailable()));
        return false;
    }
    return true;
}

bool TInstaller::extract()
{
    // Beside the program folder: the same volume, so every move into place is a rename.
    const QFileInfo root(sRoot);
    fWork = std::make_unique<QTemporaryDir>(root.absolutePath() + QStringLiteral("/.") + root.fileName() +
                                            QStringLiteral("-update-XXXXXX"));
    // The work folder is never removed automatically, because after a partial rollback its "alt"
    // part may hold the only copies of old files.
    fWork->setAutoRemove(false);
    if (!fWork->isValid()) {
        Prot0(QStringLiteral("Update: Arbeitsordner: %s"), {fWork->errorString()}, esErr);
        sFailure =
            QStringLiteral("Neben dem Programmverzeichnis kann kein Arbeitsordner angelegt werden (%1).")
                .arg(fWork->errorString());
        fWork.reset();
        return false;
    }
    sNew = fWork->filePath(QStringLiteral("neu"));
    sOld = fWork->filePath(QStringLiteral("alt"));
    // Failures from here on keep fWork set; Run removes it.
    if (!QDir().mkpath(sNew) || !QDir().mkpath(sOld)) {
        sFailure = QStringLiteral("Der Arbeitsordner %1 kann nicht angelegt werden.").arg(fWork->path());
        return false;
    }
    for (const TZipEntry& e : fZip.Entries()) {
        const QString staged = join(sNew, e.sPath);
        if (e.bDir) {
            if (!QDir().mkpath(staged)) {
                sFailure = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(staged);
                return false;
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(staged).absolutePath())) {
            sFailure = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                           .arg(QFileInfo(staged).absolutePath());
            return false;
        }
        if (!fZip.Extract(e, staged, [this](qint64 done) { progress(done); })) {
            sFailure = fZip.Error();
            return false;
        }
    }
    return true;
}

// Builds the path one component at a time below sRoot. Existing folders are skipped, including
// links to folders, since isDir follows links. Each new folder is recorded for rollBack. With only
// "a" existing, "a/b" creates and records "<root>/a/b".
bool TInstaller::makeDirs(const QString& relPath)
{
    const QStringList parts = relPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = sRoot;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        // A file or a dangling link standing where a folder is needed stops the installation.
        if (info.exists() || info.isSymLink() || !QDir().mkdir(path)) {
            sFailure = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(path);
            return false;
        }
        slCreatedDirs << path;
    }
    return true;
}

bool TInstaller::moveIntoPlace()
{
    // Folder entries come first, so empty folders from the package exist too.
    for (const TZipEntry& e : fZip.Entries())
        if (e.bDir && !makeDirs(e.sPath))
            return false;
    for (const TZipEntry& e : fZip.Entries()) {
        if (e.bDir)
            continue;
        if (fOptions.fnBeforeReplace) {
            // A non-empty answer from the hook stops the installation before this file is touched,
            // with that text as the reason.
            const QString stop = fOptions.fnBeforeReplace(e.sPath);
            if (!stop.isEmpty()) {
                sFailure = stop;
                return false;
            }
        }
        if (!makeDirs(parentOf(e.sPath)))
            return false;
        TStep step;
        step.sPath = e.sPath;
        step.sTarget = join(sRoot, e.sPath);
        step.sOld = join(sOld, e.sPath);
        const QString staged = join(sNew, e.sPath);
        const QFileInfo target(step.sTarget);
        step.bHadOld = target.exists() || target.isSymLink();
        // Permissions come from the entry's mode when it has one, otherwise from the replaced file
        // (not from a link), otherwise none are set.
        QFileDevice::Permissions permissions =
            e.iMode >= 0 ? permissionsFromMode(e.iMode) : QFileDevice::Permissions();
        if (step.bHadOld) {
            const bool changed = target.isSymLink() || !sameContent(staged, step.sTarget);
            Prot0(QStringLiteral("Extract: Overwrite %s Changed %s"),
                  {e.sPath, changed ? QStringLiteral("yes") : QStringLiteral("no")}, esProg);
            if (e.iMode < 0 && !target.isSymLink())
                permissions = target.permissions();
            QFile current(step.sTarget);
            // Both renames stay on one volume because the work folder sits beside the program
            // folder.
            if (!QDir().mkpath(QFileInfo(step.sOld).absolutePath()) || !current.rename(step.sOld)) {
                Prot0(QStringLiteral("Update: %s: %s"), {step.sTarget, current.errorString()}, esErr);
                sFailure = QStringLiteral("Die Datei %1 kann nicht ersetzt werden (%2).")
                               .arg(quoted(e.sPath), current.errorString());
                return false;
            }
        }
        QFile fresh(staged);
        if (!fresh.rename(step.sTarget)) {
            Prot0(QStringLiteral("Update: %s: %s"), {step.sTarget, fresh.errorString()}, esErr);
            sFailure = QStringLiteral("Die Datei %1 kann nicht geschrieben werden (%2).")
                           .arg(quoted(e.sPath), fresh.errorString());
            // This step is not in fDone yet, so its old file is put back right here; rollBack
            // would not see it.
            if (step.bHadOld && !QFile::rename(step.sOld, step.sTarget))
                slUnrestored << e.sPath;
            return false;
        }
        // A step is recorded only once the new file is in place.
        fDone << step;
        // A failure to set permissions is logged but does not undo the install.
        if (permissions && !QFile::setPermissions(step.sTarget, permissions))
            Prot0(QStringLiteral("Update: Rechte von %s nicht gesetzt"), {step.sTarget}, esErr);
    }
    return true;
}

void TInstaller::rollBack()
{
    // Steps are undone newest first. Each new file is removed and its parked original renamed
    // back; a file that had no original is only removed.
    for (qsizetype i = fDone.size() - 1; i >= 0; --i) {
        const TStep& step = fDone.at(i);
        if (!QFile::remove(step.sTarget) || (step.bHadOld && !QFile::rename(step.sOld, step.sTarget))) {
            Prot0(QStringLiteral("Update: %s nicht wiederhergestellt"), {step.sTarget}, esErr);
            slUnrestored << step.sPath;
        } else {
            Prot0(QStringLiteral("Update: %s wiederhergestellt"), {step.sPath}, esProg);
        }
    }
    // rmdir removes only empty folders, so a created folder that still holds files stays.
    for (qsizetype i = slCreatedDirs.size() - 1; i >= 0; --i)
        QDir().rmdir(slCreatedDirs.at(i));
    if (bCreatedRoot)
        QDir().rmdir(sRoot);
}

TInstallResult TInstaller::Run()
{
    if (!checkPackage())
        return refused(fZip.Error().isEmpty() ? QStringLiteral("Das Archiv enthält keine Dateien.")
                                              : fZip.Error());
    if (!prepareProgramDir())
        return refused(sFailure);
    // Nothing in the program folder has changed yet, so the only cleanup is the work folder and a
    // root created by this run.
    if (!plan() || !extract()) {
        removeWorkDir();
        if (bCreatedRoot)
            QDir().rmdir(sRoot);
        return refused(sFailure);
    }

    const bool moved = moveIntoPlace();
    TInstallResult result;
    if (moved) {
        // Removing the work folder also deletes the parked old files, which are no longer needed.
        removeWorkDir();
        result.bOk = true;
        for (const TStep& step : std::as_const(fDone)) {
            result.slFiles << step.sPath;
            if (step.bHadOld)
                result.slReplaced << step.sPath;
        }
        Prot0(QStringLiteral("Update: %s installiert, %d Dateien"), {sPackage, int(fDone.size())}, esProg);
        return result;
    }

    Prot0(QStringLiteral("Update: Fehler beim Ersetzen: %s"), {sFailure}, esErr);
    rollBack();
    // When everything was restored, the folder is as before, which matches refused()'s closing
    // sentence.
    if (slUnrestored.isEmpty()) {
        removeWorkDir();
        return refused(sFailure +
                       QStringLiteral("\nAlle bereits ersetzten Dateien wurden wiederhergestellt."));
    }
    // Never delete the only copies of the old files.
    result.bRolledBack = false;
    result.sMessage = QStringLiteral("Das Updatepaket %1 wurde nicht vollständig installiert.\n%2\n"
                                     "Diese Dateien konnten nicht wiederhergestellt werden: %3\n"
                                     "Die bisherigen Dateien liegen in %4.")
                          .arg(sPackageName, sFailure, slUnrestored.join(QStringLiteral(", ")), sOld);
    Prot0(QStringLiteral("Update: nicht wiederhergestellt: %s, alte Dateien in %s"),
          {slUnrestored.join(QStringLiteral(", ")), sOld}, esErr);
    // With auto-removal off, resetting only drops the object, and the folder holding sOld stays on
    // disk.
    fWork.reset();
    return result;
}

} // namespace

// The installer lives only for this call, while `options` is still valid.
TInstallResult InstallUpdatePackage(const QString& packageFile, const QString& programDir,
                                    const TInstallOptions& options)
{
    return TInstaller(packageFile, programDir, options).Run();
}
