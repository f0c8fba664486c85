// Loading a project file of arbitrary content: it is refused with an EXMLError or read into
// the project data; what was read can be written and read back to the same data.
#include "frame/conversions.h"
#include "model/xml_dom.h"
#include "project/projekt.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static TdmProjekt* projekt = new TdmProjekt(); // one module for the whole run, as in the program
    const QString input = dir.filePath(QStringLiteral("fuzz.xmlprj"));
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        projekt->ProjektLoadXMLToForm(input);
    } catch (const EXMLError&) {
        return 0;
    }
    const QString output = dir.filePath(QStringLiteral("again.xmlprj"));
    if (!projekt->ProjektSaveFormToXML(output))
        return 0; // a name or value the file cannot carry is refused, not written
    const qsizetype points = projekt->arrKoord.size();
    try {
        projekt->ProjektLoadXMLToForm(output);
    } catch (const EXMLError&) {
        std::abort(); // what we wrote must read back
    }
    if (projekt->arrKoord.size() != points)
        std::abort();
    return 0;
}
