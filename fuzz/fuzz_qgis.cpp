// The readers of the QGIS import on arbitrary bytes: the text decoding, the delimited rows,
// the WKT lines and a whole run of either page into a small document.
//
// The first byte chooses the page, the separator and the run's options; the rest is the file.

#include "imports/delimited_rows.h"
#include "imports/qgis_import.h"
#include "imports/wkt.h"
#include "model/xml_dom.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QStringList lines = DecodeTextLines(bytes);
    static const char* const separators[] = {",", ";", "TAB", "|"};
    const QString sep = QString::fromLatin1(separators[mode & 3]);
    for (const QString& line : lines) {
        bool open = false;
        SplitDelimitedRow(line, DelimiterFromText(sep), &open);
        QList<TWktVertex> vertices;
        QString error;
        ParseWktLine(line, vertices, &error);
    }
    SplitDelimitedRecords(lines, DelimiterFromText(sep));

    TXMLDocument doc;
    doc.setXml(QStringLiteral("<Identifikation xmlns=\"http://www.ofd-hannover.la/Identifikation\"><Version>2013-02"
                              "</Version><Datenkollektive><Stammdatenkollektiv><Kennung>K</Kennung>"
                              "</Stammdatenkollektiv></Datenkollektive></Identifikation>"));
    const TQGisPage page = (mode & 4) ? qpHaltung : qpSchacht;
    TQGisPageSettings settings = TQGisPageSettings::Defaults(page);
    settings.sSep = sep;
    if (mode & 8)
        settings.sDurchmUnit = QStringLiteral("m");
    TQGisRunOptions options;
    options.bIgnoreFirst = (mode & 16) != 0;
    options.bOverwrite = (mode & 32) != 0;
    options.bNoCheck = (mode & 64) != 0;
    TQGisNumberFormat format;
    if (mode & 128) {
        format.cDecimal = u',';
        format.cThousand = u'.';
    }
    const TQGisRunResult result = ImportQGisLines(doc, page, lines, settings, format, options);
    result.Summary();
    doc.toBytes();
    return 0;
}
