#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Line geometry in well-known text (WKT) as GIS programs write it into a text column:
//
//     LINESTRING (10 20, 40 50)             LINESTRING Z (10 20 30, 40 50 60)
//     MULTILINESTRING ((10 20, 40 50))      MULTILINESTRING Z ((10 20 30, 40 50 60))
//
// Keywords are read without regard to case, numbers always with the point (also in files
// whose other columns use the comma). A third number is the height in "Z" and in untagged
// three-number vertices, the measure in "M" (not kept); "ZM" carries both. A
// MULTILINESTRING counts only with exactly one part; every other geometry is refused.

// One vertex; bZ tells whether the text gave a height.
struct TWktVertex
{
    double x = 0;
    double y = 0;
    double z = 0;
    bool bZ = false;
};

// Reads a line of at least two vertices. False with the German reason in `error` (naming
// the geometry type for one that is not a line, the part count for a multi-part line).
bool ParseWktLine(QStringView text, QList<TWktVertex>& vertices, QString* error = nullptr);
