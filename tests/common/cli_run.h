#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// One run of the built drenova-cli: its exit code (-1 when it crashed or did not end within
// two minutes), standard output and standard error.
struct TRun
{
    int iExit = -1;
    QString sOut;
    QString sErr;
};

// Runs drenova-cli in `dir` with a home and a temporary folder of its own below it
// (`dir`/home and `dir`/tmp), so that its settings and log stay in the test's folder.
TRun RunCli(const QString& dir, const QStringList& arguments);

// The working folder of a test's drenova-cli runs: a temporary folder with home/ and tmp/,
// made anew for each test function (keep one in a std::unique_ptr, made in init()).
class TCliFolder
{
public:
    TCliFolder();

    // `name` below the folder; the folder itself without a name.
    QString Path(const QString& name = QString()) const;
    TRun Run(const QStringList& arguments) const;

    // The program's ini file (home/.config/drenova-cli/drenova-cli.ini) and writing it whole.
    QString IniFile() const;
    void WriteIni(const QByteArray& bytes) const;
    // A project `name`.xmlprj naming `name`.xml, which gets these bytes (null: not written).
    QString WriteProjekt(const QString& name, const QByteArray& xml) const;
    // "drenova-cli new FILE --yes" (its exit code is checked where new is tested); the project
    // file, or empty (and a warning) when none was written.
    QString NewProjekt(const QString& file) const;

    // One row of a usage table: the exit code, and `expected` in the standard output for 0,
    // in the standard error otherwise.
    void CheckUsage(const QStringList& arguments, int exitCode, const QString& expected) const;

private:
    QTemporaryDir fDir;
};
