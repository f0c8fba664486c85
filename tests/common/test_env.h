#pragma once

#include "frame/environment.h"
#include "frame/messages.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Whole-file helpers for fixtures: empty bytes / false when the file cannot be used.
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);
// What an XML file holds, whatever its layout: every element as "path=text" (the text of a
// text-only element, else empty), in document order. Empty for a file that cannot be read.
QStringList XMLContent(const QString& path);

// A fresh program environment in a temporary folder: log, environment and a scripted
// message handler, torn down in reverse order. The program folder holds no executable;
// the environment only needs its path.
class TTestEnvironment
{
public:
    TTestEnvironment();
    ~TTestEnvironment();

    QString Root() const { return fDir.path(); }
    QString ProgramDir() const;
    QString ConfigDir() const;
    QString LogDir() const;
    // Creates the environment (again); an ini file beside the program is copied on first use.
    TEnv& CreateEnv();
    void DestroyEnv();
    TScriptedMessageHandler& Messages() { return fHandler; }
    // Today's log file as lines (without CR LF).
    QStringList LogLines() const;

    // Folder with the shared ISYBAU data; empty when it is absent.
    static QString SharedDir();

private:
    QTemporaryDir fDir;
    TScriptedMessageHandler fHandler;
    std::unique_ptr<TEnv> fEnv;
};
