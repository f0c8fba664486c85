/*
 * Turns a pipe's edges into segments, each straight or a counter-clockwise arc, with its
 * horizontal length and the distance of its start along the way. segments() is the shared first
 * step for every public function here; an edge without a position makes them return crFloatEmpty
 * or a message. CalcAPAufHaltung finds the segment that holds a distance, takes the point there
 * with At, and interpolates its height from hoehen and hoeheAt. AbstandAufHaltung runs the other
 * way, from a point to a distance. ApplyAPAufHaltung writes a placed point into the first Knoten
 * point of a geometry.
 */
#include "geometry/anschluss.h"

#include "frame/conversions.h"
#include "geometry/derivations.h"
#include "model/ata_structure.h"
#include "model/xml_document.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double crTwoPi = 2.0 * std::numbers::pi;
// A distance a hair outside the pipe (typed as the length shown with fewer decimals) is
// still on it.
constexpr double crOnPipe = 1e-6;

// One edge of the way, horizontal: a straight line, or an arc with its centre, radii at
// start and end (equal on an exact survey) and its counter-clockwise sweep.
struct TSegment
{
    // Points into the caller's list, so a segment is only valid while that list lives unchanged.
    const TKante* pKante = nullptr;
    bool bArc = false;
    double dCX = 0.0, dCY = 0.0;
    double dA0 = 0.0, dSweep = 0.0;
    double dR0 = 0.0, dR1 = 0.0;
    double dLaenge = 0.0; // horizontal
    double dVon = 0.0;    // distance of its start from the pipe's start

    void At(double t, double& x, double& y) const
    {
        const TKante& k = *pKante;
        if (!bArc) {
            x = k.dX + t * (k.uKaEnde.dX - k.dX);
            y = k.dY + t * (k.uKaEnde.dY - k.dY);
            return;
        }
        // Angle and radius both change linearly with t. Example: dA0 0, sweep π/2, radius 10
        // gives, at t 0.5, angle π/4 and the point centre + (7.07, 7.07).
        const double a = dA0 + t * dSweep;
        const double r = dR0 + t * (dR1 - dR0);
        x = dCX + r * std::cos(a);
        y = dCY + r * std::sin(a);
    }
};

// The segments of the way; false when an edge has no start or end.
bool segments(const QList<TKante>& kanten, QList<TSegment>& out, int& badEdge)
{
    out.clear();
    double von = 0.0;
    for (qsizetype i = 0; i < kanten.size(); ++i) {
        const TKante& k = kanten.at(i);
        if (!HasPosition(k) || !HasPosition(k.uKaEnde)) {
            // Zero-based; the message in CalcAPAufHaltung adds 1.
            badEdge = int(i);
            return false;
        }
        TSegment s;
        s.pKante = &k;
        s.dVon = von;
        const TKoord& m = k.uKaMitte;
        if (HasPosition(m)) {
            s.dR0 = std::hypot(k.dX - m.dX, k.dY - m.dY);
            s.dR1 = std::hypot(k.uKaEnde.dX - m.dX, k.uKaEnde.dY - m.dY);
            // A centre on the start or on the end describes no circle: the edge is straight.
            s.bArc = !EqualsZero(s.dR0) && !EqualsZero(s.dR1);
        }
        if (s.bArc) {
            s.dCX = m.dX;
            s.dCY = m.dY;
            s.dA0 = std::atan2(k.dY - m.dY, k.dX - m.dX);
            const double a1 = std::atan2(k.uKaEnde.dY - m.dY, k.uKaEnde.dX - m.dX);
            // The angle difference lies in (-2π, 2π), so adding 4π keeps fmod's argument positive.
            // Example: start 3 rad, end -3 rad gives -6 + 12.566 = 6.566, and fmod gives 0.283
            // rad, the short counter-clockwise way across ±π.
            s.dSweep = std::fmod(a1 - s.dA0 + 2.0 * crTwoPi, crTwoPi);
            if (s.dSweep <= 1e-12)
                s.dSweep = crTwoPi; // start on the end: the whole circle
            // With equal radii this is exactly r·θ. Example: r 10 and sweep π/2 give 15.71.
            s.dLaenge = 0.5 * (s.dR0 + s.dR1) * s.dSweep;
        } else {
            s.dLaenge = std::hypot(k.uKaEnde.dX - k.dX, k.uKaEnde.dY - k.dY);
        }
        von += s.dLaenge;
        out.append(s);
    }
    return true;
}

// A point of the way with a height: its distance from the start and its height.
struct THoehe
{
    double dAbstand;
    double dZ;
};

QList<THoehe> hoehen(const QList<TSegment>& segs)
{
    QList<THoehe> result;
    for (const TSegment& s : segs) {
        // Segments come in way order, so the list is sorted by distance; a joint can appear twice,
        // once as an end and once as the next start.
        if (IsGivenValue(s.pKante->dZ))
            result.append({s.dVon, s.pKante->dZ});
        if (IsGivenValue(s.pKante->uKaEnde.dZ))
            result.append({s.dVon + s.dLaenge, s.pKante->uKaEnde.dZ});
    }
    return result;
}

// The height at distance d between the nearest points with a height before and after it.
double hoeheAt(const QList<THoehe>& list, double d)
{
    const THoehe* before = nullptr;
    const THoehe* after = nullptr;
    for (const THoehe& h : list) {
        // before ends as the last point at or before d, after as the first at or after d, both
        // within crOnPipe. Example: heights 100 at 0 and 99 at 20 give, for d 5, 100 + 5/20·(-1) =
        // 99.75.
        if (h.dAbstand <= d + crOnPipe)
            before = &h;
        if (h.dAbstand >= d - crOnPipe && !after)
            after = &h;
    }
    // A distance before the first or after the last height gets no height; nothing is
    // extrapolated.
    if (!before || !after)
        return crFloatEmpty;
    const double span = after->dAbstand - before->dAbstand;
    // This happens when d sits on a height point, so before and after are the same point or share
    // its distance; dividing by span would then blow up.
    if (span <= crOnPipe)
        return before->dZ;
    return before->dZ + (d - before->dAbstand) / span * (after->dZ - before->dZ);
}

const QString csKein = QStringLiteral("Der AP kann nicht eingerechnet werden: ");

} // namespace

double KantenLaenge2D(const QList<TKante>& kanten)
{
    QList<TSegment> segs;
    int bad = -1;
    if (kanten.isEmpty() || !segments(kanten, segs, bad))
        return crFloatEmpty;
    return segs.last().dVon + segs.last().dLaenge;
}

double KantenLaenge(const QList<TKante>& kanten)
{
    QList<TSegment> segs;
    int bad = -1;
    if (kanten.isEmpty() || !segments(kanten, segs, bad))
        return crFloatEmpty;
    double laenge = 0.0;
    for (const TSegment& s : segs) {
        const double z0 = s.pKante->dZ;
        const double z1 = s.pKante->uKaEnde.dZ;
        // The slope length is used only for an edge with both heights; any other edge counts
        // horizontally.
        laenge += IsGivenValue(z0) && IsGivenValue(z1) ? std::hypot(s.dLaenge, z1 - z0) : s.dLaenge;
    }
    return laenge;
}

QList<TKante> ReadKanten(const TXMLNode& ata)
{
    QList<TKante> result;
    const TXMLNode kanten = ata.firstChildElement(QStringLiteral("Geometrie"))
                                .firstChildElement(QStringLiteral("Geometriedaten"))
                                .firstChildElement(QStringLiteral("Kanten"));
    const QString csKante = QStringLiteral("Kante");
    // A null node at any step of the chain leaves the loop empty.
    for (TXMLNode k = kanten.firstChildElement(csKante); k; k = k.nextSiblingElement(csKante))
        result.append(ReadKante(k));
    return result;
}

QList<TKante> HaltungKanten(const TXMLNode& root, const QString& name)
{
    if (name.isEmpty())
        return {};
    return ReadKanten(FindATA(FindATACollective(root), name, ciObjektartKante));
}

TAPAufHaltung CalcAPAufHaltung(const QList<TKante>& kanten, double abstandOben, double hoehenKorrektur)
{
    TAPAufHaltung r;
    QList<TSegment> segs;
    int bad = -1;
    if (kanten.isEmpty()) {
        r.sFehler = csKein + QStringLiteral("Die Haltung hat keine Kanten in ihrer Geometrie.");
        return r;
    }
    if (!segments(kanten, segs, bad)) {
        r.sFehler = csKein + QStringLiteral("Kante %1 der Haltung hat keinen Start oder kein Ende mit Rechts- und "
                                            "Hochwert.")
                                 .arg(bad + 1);
        return r;
    }
    r.dLaenge = segs.last().dVon + segs.last().dLaenge;
    // Infinity or NaN can come from huge coordinates; a length below 1e-6 would make every
    // placement degenerate.
    if (!std::isfinite(r.dLaenge) || EqualsZero(r.dLaenge) || r.dLaenge < 1e-6) {
        r.sFehler = csKein + QStringLiteral("Die Haltung hat die Länge 0 (Anfang und Ende liegen übereinander).");
        return r;
    }
    if (!std::isfinite(abstandOben)) {
        r.sFehler = csKein + QStringLiteral("Der Abstand ist keine Zahl und liegt nicht auf der Haltung (0 bis %1 m).")
                                 .arg(FloatToString(2, r.dLaenge));
        return r;
    }
    if (abstandOben < -crOnPipe || abstandOben > r.dLaenge + crOnPipe) {
        r.sFehler = csKein + QStringLiteral("Der Abstand %1 m liegt nicht auf der Haltung (0 bis %2 m).")
                                 .arg(FloatToString(2, abstandOben), FloatToString(2, r.dLaenge));
        return r;
    }
    if (!std::isfinite(hoehenKorrektur)) {
        r.sFehler = csKein + QStringLiteral("Die Höhenkorrektur ist keine Zahl.");
        return r;
    }
    // The tolerance check above lets values a hair outside through; the clamp puts them on the end
    // points.
    const double d = std::clamp(abstandOben, 0.0, r.dLaenge);
    r.dAbstand = d;
    qsizetype i = 0;
    // Takes the first segment whose end reaches d, so a point on a joint belongs to the earlier
    // edge; a d past the end falls to the last segment.
    while (i + 1 < segs.size() && d > segs.at(i).dVon + segs.at(i).dLaenge)
        ++i;
    const TSegment& s = segs.at(i);
    // A zero-length segment has no direction, so its start is taken.
    const double t = s.dLaenge > 0.0 ? std::clamp((d - s.dVon) / s.dLaenge, 0.0, 1.0) : 0.0;
    s.At(t, r.dX, r.dY);
    r.iKante = int(i);
    const double z = hoeheAt(hoehen(segs), d);
    // The correction is added only to a computed height, so a missing height stays crFloatEmpty.
    r.dZ = IsGivenValue(z) ? z + hoehenKorrektur : crFloatEmpty;
    r.bOk = true;
    return r;
}

double NearestOnSegment(double x, double y, const TKoord& a, const TKoord& b)
{
    const double wx = b.dX - a.dX;
    const double wy = b.dY - a.dY;
    const double w2 = wx * wx + wy * wy;
    // Projection of (x, y) onto a→b as a fraction of the segment, clamped so points beyond an end
    // give that end.
    return w2 > 0.0 ? std::clamp(((x - a.dX) * wx + (y - a.dY) * wy) / w2, 0.0, 1.0) : 0.0;
}

double AbstandAufHaltung(const QList<TKante>& kanten, double x, double y)
{
    QList<TSegment> segs;
    int bad = -1;
    if (kanten.isEmpty() || !segments(kanten, segs, bad) || !IsGivenValue(x) || !IsGivenValue(y))
        return crFloatEmpty;
    double best = std::numeric_limits<double>::infinity();
    double result = crFloatEmpty;
    for (const TSegment& s : segs) {
        double t = 0.0;
        if (!s.bArc) {
            t = NearestOnSegment(x, y, *s.pKante, s.pKante->uKaEnde);
        } else {
            // The point's angle measured from the arc start, counter-clockwise, brought into [0,
            // 2π).
            double a = std::fmod(std::atan2(y - s.dCY, x - s.dCX) - s.dA0 + 2.0 * crTwoPi, crTwoPi);
            if (a > s.dSweep) // beyond the arc: the nearer of its two ends
                a = (a - s.dSweep) < (crTwoPi - a) ? s.dSweep : 0.0;
            t = s.dSweep > 0.0 ? a / s.dSweep : 0.0;
        }
        double px = 0.0;
        double py = 0.0;
        s.At(t, px, py);
        const double dist = std::hypot(x - px, y - py);
        // The strict comparison keeps the earlier segment when two are equally near.
        if (dist < best) {
            best = dist;
            result = s.dVon + t * s.dLaenge;
        }
    }
    return result;
}

bool ApplyAPAufHaltung(TGeometriedaten& geo, const TAPAufHaltung& ap, QString& error)
{
    if (!ap.bOk || !IsGivenValue(ap.dX) || !IsGivenValue(ap.dY)) {
        error = ap.sFehler.isEmpty() ? csKein + QStringLiteral("Es ist keine Lage berechnet.") : ap.sFehler;
        return false;
    }
    // A geometry without Knoten gets one empty point to write into.
    if (geo.arrKnoten.isEmpty())
        geo.arrKnoten.append(EmptyGeoKoord());
    TKoord& k = geo.arrKnoten.first();
    // The point moves: a coordinate number of the list would name another place now.
    k.sNummer.clear();
    // Coordinates are rounded to the precisions the geometry stores, ciXYPrec and ciZPrec.
    k.dX = FloatRound(ciXYPrec, ap.dX);
    k.dY = FloatRound(ciXYPrec, ap.dY);
    // Without a computed height the point keeps the height it had.
    if (IsGivenValue(ap.dZ))
        k.dZ = FloatRound(ciZPrec, ap.dZ);
    k.sPunktattributAbwasser = QStringLiteral("AP");
    return true;
}
