#pragma once

#include "frame/conversions.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The coordinate record of the project's point list and the operations on that list.
//
// A surveyed point carries its number, its position and height, hints for completing
// manholes and pipes, and flags that say for which kinds of objects it may serve. Geometry
// points of objects use the same record.

// The plan symbol of a point. Values 14 to 40 are the ISYBAU point attribute codes of
// wastewater geometry points (PunktattributAbwasser); the plan view derives the symbol from
// that attribute.
enum TPntType : quint8
{
    ptUnknown = 0,
    ptPixel = 1,
    ptCross3 = 2,
    ptCross5 = 3,
    ptCross9 = 4,
    ptPlus3 = 5,
    ptPlus5 = 6,
    ptPlus9 = 7,
    ptCircle1 = 8,
    ptCircle5 = 9,
    ptCircle9 = 10,
    ptRect3 = 11,
    ptRect5 = 12,
    ptRect9 = 13,
    ptDMP = 14,
    ptSMP = 15,
    ptRAP = 16,
    ptLHP = 17,
    ptAP = 18,
    ptNN = 19,
    ptER = 20,
    ptGA = 21,
    ptRR = 22,
    ptSE = 23,
    ptSBD = 24,
    ptSBW = 25,
    ptKOP = 26,
    ptFLP = 27,
    ptZLK = 28,
    ptKP = 29,
    ptHP = 30,
    ptGOK = 31,
    ptKMP = 32,
    ptPAU = 33,
    ptAV = 34,
    ptRV = 35,
    ptEG = 36,
    ptBA = 37,
    ptZG = 38,
    ptDR = 39,
    ptGP = 40
};

// The role of a point within an edge of an object's geometry.
enum TKanteType : quint8
{
    ktUnkown = 0,
    ktStart = 1,
    ktEnde = 2,
    ktMitte = 3
};

// One coordinate. A default record is all empty, zero and false, as a record that was read
// from a project file without any of its elements.
struct TKoord
{
    QString sUID;        // bookkeeping, never stored
    QString sPUID;       // bookkeeping, never stored
    QString sNummer;     // the number under which objects use the point
    QString sNummerImp;  // the number as it stood in the survey file
    QString sPCodeImp;   // the point code as it stood in the survey file
    double dX = 0.0;     // easting, metres
    double dY = 0.0;     // northing, metres
    double dZ = 0.0;     // height, metres
    double dZ2 = 0.0;    // a second height
    double dTiefe = 0.0; // hint: manhole depth
    QString sSM;         // hint: manhole material
    qint32 iDM = 0;      // hint: manhole diameter
    qint32 iDDM = 0;     // a second diameter
    QString sNummerFS;   // hint: number of the following manhole
    QString sKSTyp;      // hint: KS type
    QString sHM;         // hint: Haltung material
    qint32 iHD = 0;      // hint: Haltung diameter
    TPntType PntType = ptUnknown;
    TKanteType KanteType = ktUnkown;
    qint32 Polygonart = 0;
    bool IstAll = false; // the point may serve for every kind of object
    bool IstHaltung = false;
    bool IstLeitung = false;
    bool IstRinne = false;
    bool IstGerinne = false;
    bool IstDeckel = false; // the cover point of a manhole
    bool IstSohle = false;  // the bottom point of a manhole
    bool IstAP = false;
    bool IstBauwerk = false;
    QString sPunktattributAbwasser;      // ISYBAU point attribute (list V106)
    qint32 iLagegenauigkeitsstufe = 0;   // list V107; -1 not given
    qint32 iHoehengenauigkeitsstufe = 0; // list V108; -1 not given
    QString sImpFile;                    // bookkeeping
    TDateTime dImpDate = 0.0;
    QString sImpUser;
    QString sBem; // remark; lives only while the program runs
    TDateTime dDateN = 0.0;
    QString sUserN;
    QString sCompN;
    TDateTime dDateC = 0.0;
    QString sUserC;
    QString sCompC;
};

// Nothing in a record points into the record itself, so the list may move records as plain
// bytes: growing a list of 100,000 points is then a reallocation instead of moving every
// record into fresh memory.
Q_DECLARE_TYPEINFO(TKoord, Q_RELOCATABLE_TYPE);

// The coordinate list of a project, in list order.
using TKoordArray = QList<TKoord>;

// Starts a point: resets the survey fields (numbers, codes, attribute, hints, accuracy
// classes, position, height and depth). The flags, the second diameter, the geometry role,
// the remark and the bookkeeping stay as they are.
void EmptyKoord(TKoord& koord);

// Fills a record with the values of "no such coordinate": empty numbers, every position,
// height and depth crXEmpty, diameters crIntEmpty, accuracy classes -1, no flags. A caller
// recognises it by an empty sNummer or dX == crXEmpty.
void EmptyKoordNotFound(TKoord& koord);

// A copy of the first coordinate whose number equals `nummer`, both trimmed and without
// regard to case; the not-found record when there is none.
TKoord GetKoord(const TKoordArray& list, const QString& nummer);

// The number of the first coordinate at the point's position (easting, northing and height
// each within 1e-8); empty when there is none.
QString GetKoordNr(const TKoordArray& list, const TKoord& point);

// The number after a numeric point number ("17" -> "18"), but only when a coordinate of
// exactly that next number is in the list; otherwise, and for anything that is not a whole
// number of at least 0, empty.
QString IncKoordNr(const TKoordArray& list, const QString& nummer);

// Sorts by number, comparing UTF-16 code units: digits before capitals before small
// letters, numbers as texts ("10" before "9").
void SortKoord(TKoordArray& list);
// The order SortKoord uses: true when `a` comes before `b`.
bool KoordNummerLess(const QString& a, const QString& b);
