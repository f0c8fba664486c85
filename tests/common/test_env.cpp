#include "common/test_env.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "model/xml_document.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <functional>

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList XMLContent(const QString& path)
{
    TXMLDocument doc;
    try {
        doc.loadFromFile(path);
    } catch (const EXMLError&) {
        return {};
    }
    QStringList lines;
    const std::function<void(const TXMLNode&)> walk = [&lines, &walk](const TXMLNode& node) {
        lines << ElementPath(node) + QLatin1Char('=') + (node.isTextElement() ? node.text() : QString());
        for (TXMLNode c = node.firstChildElement(); c; c = c.nextSiblingElement())
            walk(c);
    };
    walk(doc.root());
    return lines;
}

TTestEnvironment::TTestEnvironment()
{
    QDir root(fDir.path());
    root.mkpath(QStringLiteral("prog"));
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("tmp"));
    InitDateEpoch(QDate::currentDate().year());
    FormatSettings() = TFormatSettings();
    InitLog(LogDir());
    SetMessageHandler(&fHandler);
}

TTestEnvironment::~TTestEnvironment()
{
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

QStringList TTestEnvironment::LogLines() const
{
    QFile file(GetProt0File());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QStringDecoder("windows-1252").decode(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString TTestEnvironment::SharedDir()
{
    const QString dir = QStringLiteral(DRENOVA_SHARED_DIR);
    return QDir(dir).exists(QStringLiteral("isybau")) ? QDir(dir).absolutePath() : QString();
}
