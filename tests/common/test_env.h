#pragma once

#include "frame/environment.h"
#include "frame/messages.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TXMLDocument;

// Whole-file helpers for fixtures: empty bytes / false when the file cannot be used.
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);
// What an XML file holds, whatever its layout: every element as "path=text" (the text of a
// text-only element, else empty), in document order. Empty for a file that cannot be read.
QStringList XMLContent(const QString& path);

// Every problem the schema check finds in `doc` against TTestEnvironment::SchemaFile(), as text.
QStringList SchemaProblems(const TXMLDocument& doc);

// The standard output of a command-line tool found on the PATH (pdftotext, xmllint, ...). Empty
// with the reason in `error` when the tool is not installed, does not end within a minute or
// ends with another exit code than 0 (then its standard error). `exitCode` gets the exit code,
// -1 when it did not run to its end.
QString RunTool(const QString& tool, const QStringList& args, QString* error, int* exitCode = nullptr);
// What xmllint says against `file` checked with `schema`, one line each; empty when the file
// validates. When xmllint is not installed that is the one line (skip on
// QStandardPaths::findExecutable("xmllint") first where it is optional).
QStringList XmllintErrors(const QString& file, const QString& schema);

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
    // The texts of the messages shown so far, in order.
    QStringList MessageTexts() const;
    // How many of the messages shown so far were questions.
    int Questions() const;
    // Today's log file as lines (without CR LF).
    QStringList LogLines() const;

    // Folder with the shared ISYBAU data; empty when it is absent.
    static QString SharedDir();
    // A file below that folder ("isybau/..."); empty when the folder is absent.
    static QString SharedFile(const QString& rel);
    // The official 2013 Stammdaten sample; empty when the shared folder is absent.
    static QString SampleFile();
    // The 2013 schema files are checked against; empty when the shared folder is absent.
    static QString SchemaFile();

private:
    QTemporaryDir fDir;
    TScriptedMessageHandler fHandler;
    std::unique_ptr<TEnv> fEnv;
};
