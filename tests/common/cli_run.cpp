#include "common/cli_run.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

TRun RunCli(const QString& dir, const QStringList& arguments)
{
    const QDir root(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.setWorkingDirectory(dir);
    cli.start(QStringLiteral(DRENOVA_BIN_DIR "/drenova-cli"), arguments);
    TRun result;
    if (!cli.waitForFinished(120000))
        return result;
    result.iExit = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    result.sOut = QString::fromLocal8Bit(cli.readAllStandardOutput());
    result.sErr = QString::fromLocal8Bit(cli.readAllStandardError());
    return result;
}
