#pragma once

#include "imports/koord_import.h"
#include "settings/para.h"

#include <QByteArray>
#include <QString>

// Fixed-column coordinate files (".kor"): every value of a point stands between a first and a
// last character position of its line (1-based, inclusive), as the settings' column layout
// (TKoordCol) says. Lines that are empty after trimming are passed over; tabs are read as five
// blanks each, which is what the surveyor's editor usually meant (the reader notes it).

struct TKoordFixedOptions
{
    TKoordCol uCols;
    TKoordNumberFormat uFormat;
    TPunktCodes uCodes;

    // The layout, separators and point codes of the settings.
    static TKoordFixedOptions FromPara(const TPara& para);
};

// The column layout of the program's sample project ("Demospalten laden").
TKoordCol KoordColDemo();

// The text between two positions of a line, trimmed; empty for a first position below 1, a
// last position before the first or a field beyond the line's end.
QString KoordColText(QStringView line, int first, int last);

// Cuts one line into a record. False with the reason in `problem` when the line cannot give
// a point (no number, an easting, northing or height that is no number or out of range); the
// record is then not to be used. A hint that cannot be read (depth, diameter) is left "not
// given" and named in `warning`; the point is still good.
bool InterpretKoordLine(QStringView line, const TKoordFixedOptions& options, TKoord& koord, QString& problem,
                        QString& warning);

// Reads a whole file.
TKoordReadResult ReadKoordFixed(const QByteArray& bytes, const TKoordFixedOptions& options);
