/*
 * Turns a package's file name into version numbers and picks the newest package in a folder.
 * PackageVersion splits the name at underscores and reads fields 1 to 3 through versionField,
 * which turns anything other than plain digits into 0. FindUpdatePackage compares the resulting
 * sums and offers the highest one only when it is above the installed sum.
 */
#include "update/update_package.h"

#include "frame/conversions.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A version field: plain decimal digits only (at most 9, so the number fits), else 0.
int versionField(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return 0;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

qint64 VersionSum(int main, int sub, int release)
{
    // Example: 11, 0, 72 gives 1100000 + 0 + 72 = 1100072. A sub version above 999 or a release
    // above 99 reaches into the next field, e.g. sub 1000 adds as much as main 1.
    return qint64(main) * 100000 + qint64(sub) * 100 + release;
}

qint64 TPackageVersion::Sum() const
{
    return VersionSum(iMain, iSub, iRelease);
}

QString TPackageVersion::Text() const
{
    return VersionStr(iMain, iSub, iRelease);
}

TPackageVersion PackageVersion(const QString& fileName)
{
    const QStringList fields = fileName.split(QLatin1Char('_'));
    TPackageVersion v;
    if (fields.size() > 1)
        v.iMain = versionField(fields.at(1));
    if (fields.size() > 2)
        v.iSub = versionField(fields.at(2));
    if (fields.size() > 3)
        v.iRelease = versionField(fields.at(3).section(QLatin1Char('.'), 0, 0));
    return v;
}

TPackageSearch FindUpdatePackage(const QString& folder, qint64 installedSum)
{
    TPackageSearch result;
    if (installedSum == 0 || folder.isEmpty())
        return result;
    result.bSearched = true;
    const QDir dir(folder);
    // Without QDir::CaseSensitive the pattern matches "A.ZIP" as well as "a.zip".
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    bool found = false;
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile())
            continue; // a dangling link
        const TPackageVersion v = PackageVersion(entry.fileName());
        // Strictly higher, so among equal versions the first name in name order stays.
        if (!found || v.Sum() > result.version.Sum()) {
            result.sFileName = entry.fileName();
            result.version = v;
            found = true;
        }
    }
    result.bOffered = found && result.version.Sum() > installedSum;
    return result;
}
