/*
 * Runs the built drenova-cli as a child process with a folder of its own and returns its exit code
 * and both output streams. TCliFolder owns a temporary folder, writes the ini and project files
 * into it, and sends every run through RunCli with that folder as working directory.
 */
#include "common/cli_run.h"

#include "common/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

TRun RunCli(const QString& dir, const QStringList& arguments)
{
    const QDir root(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and the temporary folders point below `dir`, and XDG_CONFIG_HOME is removed. Settings
    // are then looked up under HOME/.config, where IniFile() writes.
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.setWorkingDirectory(dir);
    cli.start(QStringLiteral(DRENOVA_BIN_DIR "/drenova-cli"), arguments);
    TRun result;
    // After two minutes nothing is read, and the TRun keeps iExit -1 and empty output.
    if (!cli.waitForFinished(120000))
        return result;
    // A crash also gives -1, so it cannot be told apart from a timeout by the exit code.
    result.iExit = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    result.sOut = QString::fromLocal8Bit(cli.readAllStandardOutput());
    result.sErr = QString::fromLocal8Bit(cli.readAllStandardError());
    return result;
}

TCliFolder::TCliFolder()
{
    // qFatal ends the whole test program; no test can run without the folder.
    if (!fDir.isValid())
        qFatal("no temporary folder");
    // home/ and tmp/ must exist before the first run, because RunCli points HOME and TMPDIR at
    // them.
    QDir().mkpath(Path(QStringLiteral("home")));
    QDir().mkpath(Path(QStringLiteral("tmp")));
}

QString TCliFolder::Path(const QString& name) const
{
    return name.isEmpty() ? fDir.path() : fDir.filePath(name);
}

TRun TCliFolder::Run(const QStringList& arguments) const
{
    return RunCli(fDir.path(), arguments);
}

QString TCliFolder::IniFile() const
{
    return Path(QStringLiteral("home/.config/drenova-cli/drenova-cli.ini"));
}

void TCliFolder::WriteIni(const QByteArray& bytes) const
{
    // WriteAll creates no folders, so home/.config/drenova-cli is made first.
    QDir().mkpath(QFileInfo(IniFile()).path());
    if (!WriteAll(IniFile(), bytes))
        qFatal("cannot write %s", qPrintable(IniFile()));
}

QString TCliFolder::WriteProjekt(const QString& name, const QByteArray& xml) const
{
    const QString xmlFile = Path(name + QStringLiteral(".xml"));
    // With a null `xml` only the .xmlprj file is written; it still names name.xml by its full path
    // in the folder.
    if (!xml.isNull())
        WriteAll(xmlFile, xml);
    const QString file = Path(name + QStringLiteral(".xmlprj"));
    WriteAll(file, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DRENOVA><Projekt><Name>%1</Name>"
                                  "<XMLFile>%2</XMLFile></Projekt></DRENOVA>\n")
                       .arg(name, xmlFile)
                       .toUtf8());
    return file;
}

QString TCliFolder::NewProjekt(const QString& file) const
{
    const TRun r = Run({QStringLiteral("new"), file, QStringLiteral("--yes")});
    const QString made = Path(file);
    // Success is judged by the file existing, not by the exit code; `file` is relative to the
    // folder.
    if (QFileInfo::exists(made))
        return made;
    qWarning("new: %d %s", r.iExit, qPrintable(r.sErr));
    return QString();
}

void TCliFolder::CheckUsage(const QStringList& arguments, int exitCode, const QString& expected) const
{
    const TRun r = Run(arguments);
    QCOMPARE(r.iExit, exitCode);
    // Both streams are printed on failure, so a message sent to the wrong stream can be seen.
    QVERIFY2((exitCode == 0 ? r.sOut : r.sErr).contains(expected), qPrintable(r.sOut + r.sErr));
}
