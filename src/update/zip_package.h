#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

struct zip;

// An update package opened for reading: a zip archive held in memory, so the bytes that are
// tested are the very bytes that are extracted afterwards, whatever happens to the file.
//
// Zip entry names come from whoever built the archive and the zip library takes them as they
// stand. Before anything is written, every name must pass SafeEntryPath and every entry must be
// a plain file or folder; a single bad entry refuses the whole package. The checks are:
//   - no absolute names ("/x", "\\server\share"), no drive letters ("C:x"), no ":" at all
//     (alternate data streams on Windows),
//   - a backslash counts as a folder separator (that is what it is on Windows), so "..\x"
//     cannot slip past the "/" checks,
//   - no ".." component, nor any component made of dots and blanks only (Windows drops
//     trailing dots and blanks, ". ." would become ".."),
//   - no control characters,
//   - no symbolic links, devices or other special files (Unix mode in the external
//     attributes, the reparse-point flag of Windows attributes),
//   - no encrypted entries, no compression the library cannot read,
//   - no two entries that land on the same file (names compared without regard to case, as
//     a Windows folder does), no file where another entry needs a folder.

struct TZipEntry
{
    qint64 iIndex = 0;
    QString sName; // as stored in the archive
    QString sPath; // checked relative path with "/" separators; empty for the root folder
    bool bDir = false;
    qint64 iSize = 0; // uncompressed size
    int iMode = -1;   // Unix permission bits when the archive stores them, else -1
};

// The zip library's version, for the log.
QString ZipLibraryVersion();

// The relative path an entry name stands for, "" with `refusal` set (German, for the
// message) when the name is not safe. A folder name may end in a separator; "./" alone is the
// root folder and gives "" without refusal.
QString SafeEntryPath(const QString& name, QString* refusal);

class TZipPackage
{
public:
    TZipPackage();
    ~TZipPackage();
    TZipPackage(const TZipPackage&) = delete;
    TZipPackage& operator=(const TZipPackage&) = delete;

    // Reads the file into memory and opens it (with the library's consistency checks).
    bool Open(const QString& fileName);
    bool OpenBytes(const QByteArray& bytes);

    // Why the last operation failed, in German for the user.
    const QString& Error() const { return sError; }
    // The entries in archive order (after a successful Open).
    const QList<TZipEntry>& Entries() const { return fEntries; }
    int FileCount() const;
    qint64 TotalSize() const; // uncompressed bytes of all files

    // The checks listed above; false with Error() naming the first bad entry.
    bool CheckEntries();

    using TProgress = std::function<void(qint64 bytesDone)>;
    // Reads every file's data and checks its size and CRC; writes nothing. Refuses a package
    // whose files add up to more than `maxTotalSize` bytes (0: no limit) before reading.
    bool Test(const TProgress& progress = {}, qint64 maxTotalSize = 0);
    // Writes one file entry into `targetFile` (which must not exist yet), checking its CRC;
    // a partly written file is removed on failure.
    bool Extract(const TZipEntry& entry, const QString& targetFile, const TProgress& progress = {});

private:
    bool openSource();
    bool readEntry(const TZipEntry& entry, const std::function<bool(const char*, qint64)>& sink,
                   const TProgress& progress);
    void close();
    bool fail(const QString& text);

    QByteArray fBytes;
    zip* fZip = nullptr;
    QList<TZipEntry> fEntries;
    QString sError;
    qint64 iDone = 0;
};
