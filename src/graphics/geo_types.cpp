/*
 * Implements the point-type name table with its two lookups, the direction and label-angle
 * helpers, and the growth of a world extent. The table is indexed by the numeric value of a point
 * type, so PntTypeText reads entry i and StrToPntType returns the index of the first name that
 * matches. Angle and AngleNoInvert differ only in the sign of the northing difference before both
 * go through one direction helper.
 */
#include "graphics/geo_types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Entry i is the name of point type i, so the order must follow TPntType; more names than
// ciPntTypeCount would not compile.
const std::array<const char*, ciPntTypeCount> caPntTypeText = {
    "Unknown", "Pixel",   "Cross3", "Cross5", "Cross9", "Plus3", "Plus5", "Plus9", "Circle1", "Circle5", "Circle9",
    "Rect3",   "Rect5",   "Rect9",  "DMP",    "SMP",    "RAP",   "LHP",   "AP",    "NN",      "ER",      "GA",
    "RR",      "SE",      "SBD",    "SBW",    "KOP",    "FLP",   "ZLK",   "KP",    "HP",      "GOK",     "KMP",
    "PAU",     "AV",      "RV",     "EG",     "BA",     "ZG",    "DR",    "GP"};

double directionDegrees(double dx, double dy)
{
    if (dx == 0.0) // exactly vertical, as documented
        return 0.0;
    // Example: dx -1 and dy -1 give atan2 of -135 degrees, which the next step turns into 225.
    double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    if (a < 0.0)
        a += 360.0;
    return a;
}

} // namespace

QString PntTypeText(TPntType type)
{
    const int i = int(type);
    // A value outside the table gives an empty string rather than a read past its end.
    if (i < 0 || i >= ciPntTypeCount)
        return QString();
    return QLatin1String(caPntTypeText[std::size_t(i)]);
}

TPntType StrToPntType(const QString& text)
{
    const QString t = text.trimmed();
    for (int i = 0; i < ciPntTypeCount; ++i) {
        if (t.compare(QLatin1String(caPntTypeText[std::size_t(i)]), Qt::CaseInsensitive) == 0)
            return TPntType(i);
    }
    return ptUnknown;
}

double Angle(double x1, double y1, double x2, double y2)
{
    // Pixel rows grow downwards, so y1 - y2 turns the row difference upwards: from (0, 10) to (10,
    // 0) gives 45, not 315.
    return directionDegrees(x2 - x1, y1 - y2);
}

double AngleNoInvert(double x1, double y1, double x2, double y2)
{
    return directionDegrees(x2 - x1, y2 - y1);
}

double LabelAngle(double angle)
{
    // Example: 200 becomes 380 and then 20; 90 and 270 themselves stay as they are.
    if (angle > 90.0 && angle < 270.0)
        angle += 180.0;
    if (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

TGeoExtent TGeoExtent::FromBounds(double minX, double minY, double maxX, double maxY)
{
    TGeoExtent e;
    e.Add(minX, minY);
    e.Add(maxX, maxY);
    return e;
}

void TGeoExtent::Add(double x, double y)
{
    // A non-finite position would spoil the minima and maxima, and it must not open an empty
    // extent either.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (bEmpty) {
        dMinX = dMaxX = x;
        dMinY = dMaxY = y;
        bEmpty = false;
        return;
    }
    dMinX = std::min(dMinX, x);
    dMaxX = std::max(dMaxX, x);
    dMinY = std::min(dMinY, y);
    dMaxY = std::max(dMaxY, y);
}

void TGeoExtent::Add(const TGeoExtent& other)
{
    if (other.bEmpty)
        return;
    // The other extent's rectangle lies between its two corners, so adding both is enough.
    Add(other.dMinX, other.dMinY);
    Add(other.dMaxX, other.dMaxY);
}
