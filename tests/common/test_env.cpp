/*
 * Provides file and process helpers for test fixtures, together with TTestEnvironment. The
 * constructor builds a fresh program setup in a temporary folder: the prog, config and tmp
 * folders, the date epoch and format settings, the log, and a scripted message handler; the
 * destructor undoes them in reverse. CreateEnv builds the TEnv anew on each call. MessageTexts,
 * Questions and LogLines read back what the program showed or logged. The static Shared* functions
 * find the ISYBAU sample and schema outside the temporary folder and give empty paths when it is
 * absent.
 */
#include "common/test_env.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "model/xml_document.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

#include <functional>

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // An unreadable file gives empty bytes, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when every byte was written; WriteOnly truncates an existing file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList XMLContent(const QString& path)
{
    TXMLDocument doc;
    try {
        doc.loadFromFile(path);
    } catch (const EXMLError&) {
        // Only a load error gives an empty list, since a loaded document always yields at least
        // its root line.
        return {};
    }
    QStringList lines;
    // A std::function, so that the lambda can call itself; it walks depth first and lists each
    // element before its children, in document order.
    const std::function<void(const TXMLNode&)> walk = [&lines, &walk](const TXMLNode& node) {
        lines << ElementPath(node) + QLatin1Char('=') + (node.isTextElement() ? node.text() : QString());
        for (TXMLNode c = node.firstChildElement(); c; c = c.nextSiblingElement())
            walk(c);
    };
    walk(doc.root());
    return lines;
}

QStringList SchemaProblems(const TXMLDocument& doc)
{
    QStringList problems;
    for (const TXMLValidationMessage& m : doc.validate(TTestEnvironment::SchemaFile()))
        problems << m.text();
    return problems;
}

QString RunTool(const QString& tool, const QStringList& args, QString* error, int* exitCode)
{
    // The exit code stays -1 unless the process ends normally within the time limit.
    if (exitCode)
        *exitCode = -1;
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        *error = tool + QStringLiteral(" ist nicht installiert");
        return {};
    }
    QProcess process;
    process.start(exe, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        // Killed and awaited, so that no process outlives the call; a crash is reported like a
        // timeout.
        process.kill();
        process.waitForFinished();
        *error = tool + QStringLiteral(" ist nicht (rechtzeitig) zu Ende gelaufen");
        return {};
    }
    if (exitCode)
        *exitCode = process.exitCode();
    // With a nonzero exit code the standard output is dropped and the standard error becomes the
    // reason.
    if (process.exitCode() != 0) {
        *error = tool + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    error->clear();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList XmllintErrors(const QString& file, const QString& schema)
{
    QString error;
    // xmllint ends with a nonzero code when the file does not validate, so its messages arrive in
    // `error`; on success `error` is cleared and the list is empty.
    RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, file}, &error);
    return error.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TTestEnvironment::TTestEnvironment()
{
    QDir root(fDir.path());
    root.mkpath(QStringLiteral("prog"));
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("tmp"));
    InitDateEpoch(QDate::currentDate().year());
    // Settings come first, then the log, then the message handler; the destructor undoes them in
    // the opposite order.
    FormatSettings() = TFormatSettings();
    InitLog(LogDir());
    SetMessageHandler(&fHandler);
}

TTestEnvironment::~TTestEnvironment()
{
    // The environment goes first, while the handler and the log still exist.
    fEnv.reset();
    SetMessageHandler(nullptr);
    DoneLog();
}

QString TTestEnvironment::ProgramDir() const
{
    return fDir.filePath(QStringLiteral("prog"));
}

QString TTestEnvironment::ConfigDir() const
{
    return fDir.filePath(QStringLiteral("config"));
}

QString TTestEnvironment::LogDir() const
{
    return fDir.filePath(QStringLiteral("tmp/Drenova"));
}

TEnv& TTestEnvironment::CreateEnv()
{
    fEnv.reset();
    TEnvOptions options;
    // Only a path: the prog folder holds no executable.
    options.sExecutable = QDir(ProgramDir()).filePath(QStringLiteral("Drenova"));
    options.sRoamingAppData = ConfigDir();
    options.sCommonAppData = fDir.filePath(QStringLiteral("common"));
    fEnv = std::make_unique<TEnv>(options);
    return *fEnv;
}

void TTestEnvironment::DestroyEnv()
{
    fEnv.reset();
}

QStringList TTestEnvironment::MessageTexts() const
{
    QStringList texts;
    for (const TScriptedMessageHandler::TMessage& m : fHandler.Messages())
        texts << m.sText;
    return texts;
}

int TTestEnvironment::Questions() const
{
    int questions = 0;
    for (const TScriptedMessageHandler::TMessage& m : fHandler.Messages())
        questions += m.typ == mtFrage ? 1 : 0;
    return questions;
}

QStringList TTestEnvironment::LogLines() const
{
    QFile file(GetProt0File());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The log is decoded as windows-1252 and split at CR LF; the empty piece after the final CR LF
    // is dropped.
    QString text = QStringDecoder("windows-1252").decode(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString TTestEnvironment::SharedDir()
{
    const QString dir = QStringLiteral(DRENOVA_SHARED_DIR);
    // The folder counts as present only when it holds isybau/; its path is returned as an absolute
    // path.
    return QDir(dir).exists(QStringLiteral("isybau")) ? QDir(dir).absolutePath() : QString();
}

QString TTestEnvironment::SharedFile(const QString& rel)
{
    const QString dir = SharedDir();
    // An empty folder gives an empty path, so callers need only test isEmpty.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(rel);
}

QString TTestEnvironment::SampleFile()
{
    return SharedFile(QStringLiteral("isybau/samples/official-2013/ISYBAU_XML-2013-Stammdaten.xml"));
}

QString TTestEnvironment::SchemaFile()
{
    return SharedFile(QStringLiteral("isybau/xsd-2013-02/1302-metadaten.xsd"));
}
