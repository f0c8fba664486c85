#pragma once

#include "imports/koord_csv.h"
#include "imports/koord_fixed.h"
#include "imports/koord_import.h"

#include <QString>

class TVelaIniFile;

// One entry for every coordinate import, for the windows and the command line alike: the
// file is read by the reader of its format, the points go into the list, the report says
// what was taken and what was not.

enum TKoordFormat
{
    kfFixed,
    kfCSV,
    kfISYBAU,
    kfLandXML,
    kfGSI
};

// "fixed", "csv", "isybau", "landxml", "gsi" (any case); false for another name.
bool KoordFormatFromName(const QString& name, TKoordFormat& format);

// What the readers need from the settings.
struct TKoordReadOptions
{
    TKoordFixedOptions uFixed;
    TKoordCSVOptions uCSV;
    TPunktCodes uCodes;

    // From the settings and the ini file's CSV section (no ini: the CSV defaults).
    static TKoordReadOptions FromSettings(const TPara& para, const TVelaIniFile* ini);
};

// Reads a file of a format. A file that cannot be opened gives bFileError with the reason.
TKoordReadResult ReadKoordFile(const QString& file, TKoordFormat format, const TKoordReadOptions& options);
TKoordReadResult ReadKoordBytes(const QByteArray& bytes, TKoordFormat format,
                                const TKoordReadOptions& options);

struct TKoordImportOutcome
{
    TKoordReadResult read;
    TKoordMergeResult merge;
    TKoordImportReport report;
};

// Reads the file, takes its points into `list` (MergeKoord), logs and reports. The list is
// left as it was when the file cannot be read or gives no point; otherwise `deleteExisting`
// empties it before the points are taken.
TKoordImportOutcome ImportKoordFile(const QString& file, TKoordFormat format,
                                    const TKoordReadOptions& options, TKoordArray& list, bool overwrite,
                                    bool deleteExisting = false);
