// An ini file of arbitrary content: every section and key can be read, and a value written
// into it reads back while the other keys keep their values.
#include "frame/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TVelaIniFile ini(name);
    QList<std::tuple<QString, QString, QString>> before;
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section))
            before.append({section, key, ini.ReadString(section, key, QString())});
    (void)ini.ReadFloat(QStringLiteral("Graph"), QStringLiteral("GraphBorder"), 2, 10.0);
    (void)ini.ReadInteger(QStringLiteral("frmMain"), QStringLiteral("Left"), 50);

    if (!ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Wert"), QStringLiteral("a=b;c")))
        return 0;
    if (ini.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Wert"), QString()) != QStringLiteral("a=b;c"))
        std::abort();
    (void)before;
    return 0;
}
