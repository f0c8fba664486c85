#pragma once

#include "imports/koord_import.h"

#include <QByteArray>

// The geometry points (`Punkt` elements) of an ISYBAU XML file as coordinates. Each point is
// numbered after its object: Objektbezeichnung + "." + PunktattributAbwasser ("S1001.DMP"),
// or + "." + its position within the object when it has no attribute; a number that repeats
// within the file gets 1, 2, ... appended. An object without Objektbezeichnung lends the
// VorlaeufigeBezeichnung of its geometry. Easting, northing and height are read with the
// decimal point of the format; a missing height is "not given", missing accuracy classes -1.
// A point with a height but no position (a ground level) is taken with its position "not
// given" and counted in the notes; one with only half a position is left out and named.
// Points are marked usable for every kind of object (IstAll). slLog counts the elements of
// the file by kind, as the import window shows them.
TKoordReadResult ReadKoordISYBAU(const QByteArray& bytes);
