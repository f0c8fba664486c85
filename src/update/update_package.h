#pragma once

#include <QString>

// Update packages of the main program are zip files in the update folder whose file names
// carry the version, e.g. "Drenova_11_0_72.zip". The name is split at "_": field 1 is the
// main version, field 2 the sub version, field 3 up to its first "." the release (field 0 is
// free, usually the product name). A field that is missing or not a number counts as 0, so a
// name without a version is version 0 and is never offered over a known installed version.

struct TPackageVersion
{
    int iMain = 0;
    int iSub = 0;
    int iRelease = 0;

    // main × 100000 + sub × 100 + release: the rule the environment uses for ProgVersionSum.
    qint64 Sum() const;
    // "%d.%.2d.%.2d", e.g. 11.00.71.
    QString Text() const;
};

qint64 VersionSum(int main, int sub, int release);

// The version a package's file name (without folder) carries.
TPackageVersion PackageVersion(const QString& fileName);

struct TPackageSearch
{
    bool bSearched = false;  // false: no installed version known, the folder was not listed
    bool bOffered = false;   // a package above the installed version was found
    QString sFileName;       // the package with the highest version (also when not offered)
    TPackageVersion version; // its version
};

// Looks for the newest package in `folder`: every regular file matching "*.zip" without regard
// to case (folders with such names are skipped), in name order; the first one is taken even
// with version 0, a later one replaces it only with a strictly higher version. It is offered
// only when its version is above `installedSum`. With an installed version of 0 nothing is
// searched.
TPackageSearch FindUpdatePackage(const QString& folder, qint64 installedSum);
