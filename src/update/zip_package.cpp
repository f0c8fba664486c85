/*
 * Reads a zip package wholly into memory and checks it before anything is written. Open or
 * OpenBytes fills fBytes, and openSource opens it through libzip with consistency checks and lists
 * each entry's name, size and folder flag. CheckEntries turns every name into a relative path and
 * refuses links, special files, encryption, unsupported compression and clashes between files and
 * folders. Test reads every file through readEntry, whose size checks and libzip's CRC check catch
 * damage. Extract writes one entry to a new file. Each failure leaves a German text in sError and
 * returns false.
 */
#include "update/zip_package.h"

#include "frame/log.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <zip.h>

namespace {

// Unix file types in the upper half of the external attributes.
constexpr quint32 ciUnixTypeMask = 0170000;
constexpr quint32 ciUnixRegular = 0100000;
constexpr quint32 ciUnixDir = 0040000;
constexpr quint32 ciUnixLink = 0120000;
// Windows attribute bits in the lower byte(s).
constexpr quint32 ciDosDir = 0x10;
// Windows reparse point bit, which links and junctions carry.
constexpr quint32 ciDosReparsePoint = 0x400;

QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
}

// Gives the German reason that follows a colon in the user messages; an unknown code shows only
// its number.
QString zipErrorText(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("keine Zip-Datei");
    case ZIP_ER_INCONS:
        return QStringLiteral("das Archiv ist unvollständig oder beschädigt");
    case ZIP_ER_CRC:
        return QStringLiteral("Prüfsummenfehler (CRC)");
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("das Archiv ist unvollständig");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("die komprimierten Daten sind beschädigt");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("das Kompressionsverfahren wird nicht unterstützt");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("das Archiv ist verschlüsselt");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("mehrteilige Archive werden nicht unterstützt");
    case ZIP_ER_MEMORY:
        return QStringLiteral("nicht genug Arbeitsspeicher");
    default:
        return QStringLiteral("Zip-Fehler %1").arg(code);
    }
}

// Logs the library's own wording and the lines the log has always had for these cases.
void logZipError(zip_error_t* error, const QString& what)
{
    // The libzip code, not the system error that may accompany it.
    const int code = zip_error_code_zip(error);
    if (code == ZIP_ER_CRC)
        Prot0(QStringLiteral("CRC32-Error"), esErr);
    else if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
        Prot0(QStringLiteral("Password-Error"), esErr);
    Prot0(QStringLiteral("ZipMasterMessage %s: %s"),
          {what, QString::fromLocal8Bit(zip_error_strerror(error))}, esErr);
}

// Also true for an empty part, but the caller skips empty parts first. It catches parts such as
// "..." or " . " besides the plain ".." tested before it.
bool isDotsAndBlanks(const QString& part)
{
    for (QChar c : part)
        if (c != QLatin1Char('.') && c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

QString ZipLibraryVersion()
{
    return QString::fromLatin1(zip_libzip_version());
}

// Example: "a\\./b//c" becomes "a/./b//c", splits into a, ., b, "", c, drops "." and the empty
// part and returns "a/b/c"; "dir/" returns "dir".
QString SafeEntryPath(const QString& name, QString* refusal)
{
    // The empty string alone does not mean refusal, because "./" yields an empty path without a
    // reason; callers must look at refusal.
    const auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return QString();
    };
    if (refusal)
        refusal->clear();
    if (name.isEmpty())
        return refuse(QStringLiteral("der Name ist leer"));
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return refuse(QStringLiteral("der Name enthält Steuerzeichen"));
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("der Pfad ist absolut"));
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return refuse(QStringLiteral("der Pfad enthält eine Laufwerksangabe"));
    // Any colon left, e.g. "a.txt:x", which NTFS would read as a stream name.
    if (path.contains(QLatin1Char(':')))
        return refuse(QStringLiteral("der Name enthält einen Doppelpunkt"));
    QStringList parts;
    const QStringList raw = path.split(QLatin1Char('/'));
    for (const QString& part : raw) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return refuse(QStringLiteral("der Pfad verweist auf ein übergeordnetes Verzeichnis"));
        if (isDotsAndBlanks(part))
            return refuse(QStringLiteral("ein Pfadteil besteht nur aus Punkten und Leerzeichen"));
        parts << part;
    }
    // Only a name of slashes and dots that ends in "/", such as "./", gets through with an empty
    // path; CheckEntries accepts that only for folders.
    if (parts.isEmpty() && !path.endsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("der Name enthält keinen Dateinamen"));
    return parts.join(QLatin1Char('/'));
}

TZipPackage::TZipPackage() = default;

TZipPackage::~TZipPackage()
{
    close();
}

// zip_discard closes without writing and also frees the buffer source; fBytes is kept until the
// next Open replaces it.
void TZipPackage::close()
{
    if (fZip)
        zip_discard(fZip);
    fZip = nullptr;
    fEntries.clear();
}

// Returns false so that callers can write "return fail(...)".
bool TZipPackage::fail(const QString& text)
{
    sError = text;
    return false;
}

bool TZipPackage::Open(const QString& fileName)
{
    close();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Prot0(QStringLiteral("UnZip: %s: %s"), {fileName, file.errorString()}, esErr);
        return fail(
            QStringLiteral("Die Datei %1 kann nicht gelesen werden (%2).").arg(fileName, file.errorString()));
    }
    // All later reads come from this copy in memory, not from the file.
    fBytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Prot0(QStringLiteral("UnZip: %s: %s"), {fileName, file.errorString()}, esErr);
        return fail(
            QStringLiteral("Die Datei %1 kann nicht gelesen werden (%2).").arg(fileName, file.errorString()));
    }
    return openSource();
}

bool TZipPackage::OpenBytes(const QByteArray& bytes)
{
    close();
    fBytes = bytes;
    return openSource();
}

bool TZipPackage::openSource()
{
    sError.clear();
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 libzip reads fBytes in place without owning it, so fBytes must not change while
    // fZip is open.
    zip_source_t* source =
        zip_source_buffer_create(fBytes.constData(), zip_uint64_t(fBytes.size()), 0, &error);
    if (source)
        fZip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!fZip) {
        // When opening fails the source is still ours to free; on success the archive owns it.
        if (source)
            zip_source_free(source);
        const QString reason = zipErrorText(zip_error_code_zip(&error));
        logZipError(&error, QStringLiteral("open"));
        zip_error_fini(&error);
        return fail(QStringLiteral("Die Datei kann nicht als Zip-Archiv geöffnet werden: %1.").arg(reason));
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(fZip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(fZip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            logZipError(zip_get_error(fZip), QStringLiteral("stat"));
            const QString reason = zipErrorText(zip_error_code_zip(zip_get_error(fZip)));
            close();
            return fail(QStringLiteral("Der Eintrag %1 des Archivs kann nicht gelesen werden: %2.")
                            .arg(i + 1)
                            .arg(reason));
        }
        TZipEntry e;
        e.iIndex = i;
        e.sName = QString::fromUtf8(st.name);
        // Capped at 2^62 so that sums and comparisons stay far from the qint64 limit. A missing
        // size counts as 0, so readEntry refuses any data from such an entry.
        e.iSize = (st.valid & ZIP_STAT_SIZE) ? qint64(qMin<zip_uint64_t>(st.size, zip_uint64_t(1) << 62)) : 0;
        // Only a first guess from the name; CheckEntries may also set it from the attributes.
        e.bDir = e.sName.endsWith(QLatin1Char('/')) || e.sName.endsWith(QLatin1Char('\\'));
        fEntries.append(e);
    }
    return true;
}

int TZipPackage::FileCount() const
{
    int n = 0;
    for (const TZipEntry& e : fEntries)
        n += e.bDir ? 0 : 1;
    return n;
}

qint64 TZipPackage::TotalSize() const
{
    qint64 total = 0;
    for (const TZipEntry& e : fEntries)
        if (!e.bDir)
            total = qMin(total + e.iSize, qint64(1) << 62);
    return total;
}

bool TZipPackage::CheckEntries()
{
    if (!fZip)
        return fail(QStringLiteral("Das Archiv ist nicht geöffnet."));
    // Case-folded keys make "A.txt" and "a.TXT" one target, as on a file system that ignores case.
    QHash<QString, QString> files; // folded path -> name
    QSet<QString> folders;         // folded paths that must be folders
    for (TZipEntry& e : fEntries) {
        const auto refuse = [&e, this](const QString& why) {
            Prot0(QStringLiteral("UnZip: Eintrag %s abgelehnt: %s"), {e.sName, why}, esErr);
            return fail(QStringLiteral("Der Eintrag %1 ist unzulässig: %2.").arg(quoted(e.sName), why));
        };
        QString why;
        // Fills sPath, which every later check and the caller use.
        e.sPath = SafeEntryPath(e.sName, &why);
        if (!why.isEmpty())
            return refuse(why);

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(fZip, zip_uint64_t(e.iIndex), 0, &opsys, &attributes) != 0)
            return refuse(QStringLiteral("seine Attribute sind nicht lesbar"));
        if (opsys == ZIP_OPSYS_UNIX) {
            // Unix archives keep st_mode in the upper 16 bits; e.g. 0100644 gives type 0100000, a
            // regular file, and iMode 0644.
            const quint32 mode = attributes >> 16;
            const quint32 type = mode & ciUnixTypeMask;
            if (type == ciUnixLink)
                return refuse(QStringLiteral("er ist eine symbolische Verknüpfung"));
            // Type 0 means no type is given, and the name decides whether it is a folder.
            if (type != 0 && type != ciUnixRegular && type != ciUnixDir)
                return refuse(QStringLiteral("er ist keine gewöhnliche Datei"));
            if (type == ciUnixDir)
                e.bDir = true;
            else if (type == ciUnixRegular || (type == 0 && mode != 0))
                e.iMode = int(mode & 0777);
        } else {
            // Every other system is read by its DOS attribute bits.
            if (attributes & ciDosReparsePoint)
                return refuse(QStringLiteral("er ist eine symbolische Verknüpfung"));
            if (attributes & ciDosDir)
                e.bDir = true;
        }
        // A folder made from this entry would drop the data.
        if (e.bDir && e.iSize > 0)
            return refuse(QStringLiteral("er ist als Ordner gekennzeichnet, enthält aber Daten"));
        // An empty path such as "./" is allowed for a folder, which then records nothing in
        // folders.
        if (e.sPath.isEmpty() && !e.bDir)
            return refuse(QStringLiteral("der Name enthält keinen Dateinamen"));

        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(fZip, zip_uint64_t(e.iIndex), 0, &st) != 0)
            return refuse(QStringLiteral("er ist nicht lesbar"));
        // Refused here, so that Test does not fail later on a missing password.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            Prot0(QStringLiteral("Password-Error"), esErr);
            return refuse(QStringLiteral("er ist verschlüsselt"));
        }
        // Folders are never read, so their method does not matter.
        if (!e.bDir && (st.valid & ZIP_STAT_COMP_METHOD) &&
            !zip_compression_method_supported(st.comp_method, 0))
            return refuse(
                QStringLiteral("sein Kompressionsverfahren (%1) wird nicht unterstützt").arg(st.comp_method));

        // One target per file; every folder on the way must not be a file of the package.
        const QString folded = e.sPath.toCaseFolded();
        if (e.bDir) {
            // A file after a folder of the same path is caught at the check on folders below;
            // together both orders are refused.
            if (files.contains(folded))
                return refuse(QStringLiteral("es gibt auch eine Datei %1").arg(quoted(files.value(folded))));
            if (!folded.isEmpty())
                folders.insert(folded);
        } else {
            if (files.contains(folded))
                return refuse(
                    QStringLiteral("er kommt doppelt vor (auch als %1)").arg(quoted(files.value(folded))));
            if (folders.contains(folded))
                return refuse(QStringLiteral("ein anderer Eintrag braucht hier einen Ordner"));
            files.insert(folded, e.sName);
        }
        // Example "bin/lib/x.dll": the prefixes "bin" and "bin/lib" must not be files and are
        // recorded as folders, so a later file "bin" is refused. The last part is left out because
        // it is the entry itself.
        const QStringList parts = folded.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString prefix;
        for (int i = 0; i + 1 < parts.size(); ++i) {
            prefix += (i ? QStringLiteral("/") : QString()) + parts.at(i);
            if (files.contains(prefix))
                return refuse(
                    QStringLiteral("%1 ist eine Datei, kein Ordner").arg(quoted(files.value(prefix))));
            folders.insert(prefix);
        }
    }
    return true;
}

// Streams the entry in 64 KiB pieces to sink and counts them into iDone, which only Test resets. A
// sink that returns false has set sError itself; readEntry then stops without overwriting it.
bool TZipPackage::readEntry(const TZipEntry& entry, const std::function<bool(const char*, qint64)>& sink,
                            const TProgress& progress)
{
    zip_file_t* file = zip_fopen_index(fZip, zip_uint64_t(entry.iIndex), 0);
    if (!file) {
        zip_error_t* error = zip_get_error(fZip);
        logZipError(error, entry.sName);
        return fail(QStringLiteral("Das Archiv ist beschädigt: %1 in %2.")
                        .arg(zipErrorText(zip_error_code_zip(error)), quoted(entry.sName)));
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        // Gives decompressed bytes; a CRC mismatch shows up here as a negative result.
        const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            zip_error_t* error = zip_file_get_error(file);
            logZipError(error, entry.sName);
            ok = fail(QStringLiteral("Das Archiv ist beschädigt: %1 in %2.")
                          .arg(zipErrorText(zip_error_code_zip(error)), quoted(entry.sName)));
            break;
        }
        if (n == 0)
            break;
        total += n;
        // Stops as soon as the data passes the declared size, before the sink sees the extra
        // bytes.
        if (total > entry.iSize) {
            Prot0(QStringLiteral("UnZip: %s ist größer als angegeben"), {entry.sName}, esErr);
            ok = fail(QStringLiteral("Das Archiv ist beschädigt: %1 ist größer als angegeben.")
                          .arg(quoted(entry.sName)));
            break;
        }
        if (!sink(buffer.constData(), n)) {
            ok = false;
            break;
        }
        // Only bytes the sink accepted count as done.
        iDone += n;
        if (progress)
            progress(iDone);
    }
    zip_fclose(file);
    // Data shorter than declared is refused as well.
    if (ok && total != entry.iSize) {
        Prot0(QStringLiteral("UnZip: %s ist kleiner als angegeben"), {entry.sName}, esErr);
        ok =
            fail(QStringLiteral("Das Archiv ist beschädigt: %1 ist unvollständig.").arg(quoted(entry.sName)));
    }
    return ok;
}

// The sink discards the data: reading everything is what makes libzip decompress it and test the
// CRC. A limit of 0 or less checks no size. iDone starts at 0 here, and Extract does not reset it,
// so progress during extraction goes on from the tested total.
bool TZipPackage::Test(const TProgress& progress, qint64 maxTotalSize)
{
    if (!fZip)
        return fail(QStringLiteral("Das Archiv ist nicht geöffnet."));
    if (maxTotalSize > 0 && TotalSize() > maxTotalSize)
        return fail(QStringLiteral("Das Archiv ist zu groß."));
    iDone = 0;
    for (const TZipEntry& e : std::as_const(fEntries)) {
        if (e.bDir)
            continue;
        if (!readEntry(
                e, [](const char*, qint64) { return true; }, progress))
            return false;
    }
    return true;
}

bool TZipPackage::Extract(const TZipEntry& entry, const QString& targetFile, const TProgress& progress)
{
    if (!fZip)
        return fail(QStringLiteral("Das Archiv ist nicht geöffnet."));
    QFile out(targetFile);
    // NewOnly fails when the target already exists, so Extract never overwrites a file.
    if (!out.open(QIODevice::NewOnly)) {
        Prot0(QStringLiteral("UnZip: %s: %s"), {targetFile, out.errorString()}, esErr);
        return fail(QStringLiteral("Die Datei %1 kann nicht angelegt werden (%2).")
                        .arg(targetFile, out.errorString()));
    }
    const bool ok = readEntry(
        entry,
        [&out, &targetFile, this](const char* data, qint64 size) {
            if (out.write(data, size) == size)
                return true;
            Prot0(QStringLiteral("UnZip: %s: %s"), {targetFile, out.errorString()}, esErr);
            return fail(QStringLiteral("Die Datei %1 kann nicht geschrieben werden (%2).")
                            .arg(targetFile, out.errorString()));
        },
        progress);
    // sError is set directly, since the return value of fail is not needed before the cleanup.
    if (ok && !out.flush()) {
        Prot0(QStringLiteral("UnZip: %s: %s"), {targetFile, out.errorString()}, esErr);
        sError = QStringLiteral("Die Datei %1 kann nicht geschrieben werden (%2).")
                     .arg(targetFile, out.errorString());
        out.close();
        out.remove();
        return false;
    }
    out.close();
    // A failed read or write leaves no partial file behind.
    if (!ok) {
        out.remove();
        return false;
    }
    return true;
}
