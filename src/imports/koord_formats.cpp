/*
 * Chooses and runs the coordinate reader of a format and wraps the whole import: read the file,
 * optionally empty the list, merge the points, then build and log the report. ReadKoordFile checks
 * the file before reading it whole and turns any failure into bFileError. ReadKoordBytes
 * dispatches by TKoordFormat.
 */
#include "imports/koord_formats.h"

#include "frame/log.h"
#include "imports/koord_gsi.h"
#include "imports/koord_isybau.h"
#include "imports/koord_landxml.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Survey files of a million points are some 100 MB; a file far beyond that is no survey file,
// and reading it whole would only exhaust the memory.
constexpr qint64 ciMaxKoordFileSize = qint64(1) << 30;

// The names stand in the order of the TKoordFormat values, since a name's index is cast to the
// enum.
const char* const caFormatNames[] = {"fixed", "csv", "isybau", "landxml", "gsi"};

} // namespace

bool KoordFormatFromName(const QString& name, TKoordFormat& format)
{
    // Compared without regard to case; on no match `format` is left untouched.
    for (int i = 0; i < int(std::size(caFormatNames)); ++i)
        if (name.compare(QLatin1String(caFormatNames[i]), Qt::CaseInsensitive) == 0) {
            format = TKoordFormat(i);
            return true;
        }
    return false;
}

TKoordReadOptions TKoordReadOptions::FromSettings(const TPara& para, const TVelaIniFile* ini)
{
    TKoordReadOptions o;
    if (ini)
        o.uCSV = TKoordCSVOptions::FromIni(*ini);
    o.uFixed.uCols = para.uKoordCol;
    o.uCodes = TPunktCodes::FromPara(para);
    // Point codes and number format are set from the settings after the ini read, so the ini never
    // decides them for the CSV reader.
    o.uFixed.uCodes = o.uCSV.uCodes = o.uCodes;
    o.uFixed.uFormat = o.uCSV.uFormat = TKoordNumberFormat::FromPara(para);
    return o;
}

TKoordReadResult ReadKoordBytes(const QByteArray& bytes, TKoordFormat format,
                                const TKoordReadOptions& options)
{
    switch (format) {
    case kfFixed:
        return ReadKoordFixed(bytes, options.uFixed);
    case kfCSV:
        return ReadKoordCSV(bytes, options.uCSV);
    case kfISYBAU:
        return ReadKoordISYBAU(bytes);
    case kfLandXML:
        return ReadKoordLandXML(bytes, options.uCodes);
    case kfGSI:
        break;
    }
    // kfGSI, and any value outside the enum, reaches the GSI reader.
    return ReadKoordGSI(bytes, options.uCodes);
}

TKoordReadResult ReadKoordFile(const QString& file, TKoordFormat format, const TKoordReadOptions& options)
{
    QFile f(file);
    const QFileInfo info(file);
    QString reason;
    // The checks stop at the first reason, and the file is opened only when it exists, is no
    // folder and is within the limit; e.g. a 1.5 GiB file is named as 1536 MB.
    if (!info.exists())
        reason = QStringLiteral("Die Datei %1 gibt es nicht.").arg(file);
    else if (info.isDir())
        reason = QStringLiteral("%1 ist ein Ordner, keine Datei.").arg(file);
    else if (info.size() > ciMaxKoordFileSize)
        reason = QStringLiteral("Die Datei %1 ist mit %2 MB zu groß für eine Koordinatendatei.")
                     .arg(file)
                     .arg(info.size() >> 20);
    else if (!f.open(QIODevice::ReadOnly))
        reason = QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(file, f.errorString());
    if (!reason.isEmpty()) {
        TKoordReadResult r;
        r.bFileError = true;
        r.sFileError = reason;
        return r;
    }
    return ReadKoordBytes(f.readAll(), format, options);
}

TKoordImportOutcome ImportKoordFile(const QString& file, TKoordFormat format,
                                    const TKoordReadOptions& options, TKoordArray& list, bool overwrite,
                                    bool deleteExisting)
{
    TKoordImportOutcome o;
    o.read = ReadKoordFile(file, format, options);
    if (!o.read.bFileError) {
        // The list is emptied only when the file gave at least one point, so a file with none
        // leaves the existing points.
        if (deleteExisting && !o.read.arrKoord.isEmpty()) {
            Prot0(QStringLiteral("Alle Koordinaten gelöscht"), esProg);
            list.clear();
        }
        o.merge = MergeKoordTake(list, o.read, overwrite);
    }
    // The report and log are made even for a file error, with the merge result left default.
    o.report = KoordImportReport(o.read, o.merge);
    LogKoordImport(file, o.report, o.merge);
    return o;
}
