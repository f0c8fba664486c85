#pragma once

#include <QString>
#include <QStringList>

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
