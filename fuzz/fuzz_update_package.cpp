// Opening and listing an update package of arbitrary bytes: it is refused with a reason, or
// its entries are listed; every entry that passes the checks has a safe relative path, and
// testing the data stops at what the entries declare.
#include "update/update_package.h"
#include "update/zip_package.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

// What SafeEntryPath promises for an accepted name.
void checkSafe(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
        std::abort();
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String("..") || (part.isEmpty() && !path.isEmpty()) || part == QLatin1String("."))
            std::abort();
    QString refusal;
    if (!path.isEmpty() && SafeEntryPath(path, &refusal) != path)
        std::abort(); // a checked path checks again to itself
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The bytes as an entry name and as a package file name.
    QString refusal;
    const QString name = QString::fromUtf8(bytes.left(512));
    const QString path = SafeEntryPath(name, &refusal);
    if (refusal.isEmpty())
        checkSafe(path);
    else if (!path.isEmpty())
        std::abort();
    const TPackageVersion version = PackageVersion(name);
    if (version.iMain < 0 || version.iSub < 0 || version.iRelease < 0)
        std::abort();

    TZipPackage package;
    if (!package.OpenBytes(bytes)) {
        if (package.Error().isEmpty())
            std::abort(); // a refusal always has a reason
        return 0;
    }
    if (!package.CheckEntries()) {
        if (package.Error().isEmpty())
            std::abort();
        return 0;
    }
    for (const TZipEntry& e : package.Entries()) {
        if (e.sPath.isEmpty() && !e.bDir)
            std::abort();
        checkSafe(e.sPath);
    }
    qint64 last = 0;
    const bool tested = package.Test(
        [&last, &package](qint64 done) {
            if (done < last || done > package.TotalSize())
                std::abort(); // never more than the entries declare
            last = done;
        },
        qint64(1) << 24);
    if (!tested && package.Error().isEmpty())
        std::abort();
    return 0;
}
