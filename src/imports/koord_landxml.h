#pragma once

#include "imports/koord_import.h"

#include <QByteArray>

// Points of LandXML files (versions 1.0 to 1.2, any namespace or prefix, with or without an
// XML declaration):
// - `CgPoint` elements wherever they stand (top-level CgPoints, nested CgPoints groups,
//   inside Survey). Their text is "northing easting [height]" as the standard orders it; the
//   number is the attribute name, else oID; code goes to the import code (and to the ISYBAU
//   point attribute when it is one), desc to the remark. A CgPoint that only refers to
//   another point (pntRef, no coordinates of its own) adds nothing; the referred point is
//   read where it stands.
// - `Point` elements with Coordinates/Local/Grid (attributes e, n, hghthO), as some
//   instruments write them; the number is the attribute uniqueID, the code that of PointCode.
// Numbers are made unique within the file by appending 1, 2, ...; a point without any number
// gets "LX" + its position and is marked as numbered by the reader. Points are marked usable
// for every kind of object (IstAll).
TKoordReadResult ReadKoordLandXML(const QByteArray& bytes, const TPunktCodes& codes);
