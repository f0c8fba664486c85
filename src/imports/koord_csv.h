#pragma once

#include "imports/koord_import.h"

#include <QByteArray>

class TVelaIniFile;

// Delimited coordinate files ("CSV"): one point per row, each value in the field whose number
// (from 1) the assignment gives; 0 means the file has no such field. Fields are cut as
// delimited_rows.h says (quotes, doubled quotes) and trimmed.
struct TKoordCSVOptions
{
    // Field numbers, defaults as the sample project's files have them.
    int iNr = 1;
    int iX = 2;
    int iY = 3;
    int iZ = 4;
    int iPC = 5;
    int iBem = 6;
    int iST = 7;  // manhole depth
    int iSM = 8;  // manhole material
    int iSD = 9;  // manhole diameter
    int iFS = 10; // following manhole
    int iHM = 11; // pipe material
    int iHD = 12; // pipe diameter
    QChar cSep = QLatin1Char(';');
    bool bIgnore1 = false; // the first row holds headings
    TKoordNumberFormat uFormat;
    TPunktCodes uCodes;

    // The assignment of the ini file's section "CSV" (keys Nr1, X1, Y1, Z1, PC1, Bem1, seST,
    // seSM, seSD, seFS, seHM, seHD, CSVSep); the number format and codes are left at their
    // defaults (TKoordReadOptions::FromSettings sets them from the settings).
    static TKoordCSVOptions FromIni(const TVelaIniFile& ini);
    void WriteIni(TVelaIniFile& ini) const;

    // The field numbers in the order of the window's spin edits, with their ini keys.
    struct TField
    {
        const char* sKey;
        const char* sLabel;
        int TKoordCSVOptions::*pField;
    };
    static const QList<TField>& Fields();
};

// Reads a whole file. A row without the separator, with too few fields for the number,
// easting or northing, without a number, or with a coordinate that is no number is left out
// and named; an empty height is "not given".
TKoordReadResult ReadKoordCSV(const QByteArray& bytes, const TKoordCSVOptions& options);
