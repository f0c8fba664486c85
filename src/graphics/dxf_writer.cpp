/*
 * Writes the geometry layers of a plan as an ASCII DXF file. Each enabled layer's lines, arcs and
 * points become LINE, POLYLINE, ARC, POINT, CIRCLE and TEXT entities, and every layer name they
 * use becomes an entry of the LAYER table. TGeoDXFOut appends the entities to one buffer while
 * WriteLayer runs, and builds the header and tables only in Result, because the layer table is
 * complete only after the last layer. Colours map to the nearest entry of the 256-colour table,
 * and names and texts become Windows-1252 bytes. MakeDXF checks the target name first, then writes
 * through a QSaveFile, so a failed write leaves an existing file unchanged.
 */
#include "graphics/dxf_writer.h"

#include "frame/log.h"
#include "geometry/derivations.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Radii of the manhole outline in metres: the plan draws a manhole with 0.65 m and 0.8 of it.
constexpr double crManholeOuter = 0.65;
constexpr double crManholeInner = 0.52;

// The standard colour table of DXF: 1 ... 9 named colours, 10 ... 249 24 hues in five
// brightnesses, each full and half saturated, 250 ... 255 greys.
const std::array<QRgb, 256>& aciTable()
{
    // The table is built once, on first use, by the immediately invoked lambda; later calls return
    // the same array.
    static const std::array<QRgb, 256> table = [] {
        std::array<QRgb, 256> t{};
        const QRgb named[10] = {qRgb(0, 0, 0),       qRgb(255, 0, 0),   qRgb(255, 255, 0), qRgb(0, 255, 0),
                                qRgb(0, 255, 255),   qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(255, 255, 255),
                                qRgb(128, 128, 128), qRgb(192, 192, 192)};
        for (int i = 0; i < 10; ++i)
            t[std::size_t(i)] = named[i];
        const int values[5] = {255, 165, 127, 76, 38};
        for (int i = 10; i < 250; ++i) {
            // Ten entries share one hue, 15 degrees apart. Example: i = 21 gives hue 15, step 1,
            // so brightness 255 at half saturation (128).
            const int hue = (i - 10) / 10 * 15;
            const int step = (i - 10) % 10;
            const int value = values[step / 2];
            const int saturation = step % 2 == 0 ? 255 : 128;
            t[std::size_t(i)] = QColor::fromHsv(hue, saturation, value).rgb();
        }
        const int greys[6] = {51, 91, 132, 173, 214, 255};
        for (int i = 0; i < 6; ++i)
            t[std::size_t(250 + i)] = qRgb(greys[i], greys[i], greys[i]);
        return t;
    }();
    return table;
}

bool isLayerNameChar(QChar c)
{
    // Only printable Latin-1 characters pass, so the toLatin1 call in layerOf never loses a
    // character of a name built by DXFLayerName.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0) ||
        c.unicode() > 0xff)
        return false;
    static const QString forbidden = QStringLiteral("<>/\\\":;?*|=`");
    return !forbidden.contains(c);
}

// The kind part of a point's DXF layer name.
QString kindSuffix(const TPnt& p)
{
    // ObjektArt 1 is an edge and 2 a node. A type beyond the name tables, or any other ObjektArt,
    // adds no suffix, so the item stays on the base layer name.
    if (p.ObjektArt == 1) {
        static const char* const kanten[4] = {"_Kante_Haltung", "_Kante_Leitung", "_Kante_Rinne", "_Kante_Gerinne"};
        return p.KantenTyp < 4 ? QLatin1String(kanten[p.KantenTyp]) : QString();
    }
    if (p.ObjektArt == 2) {
        static const char* const knoten[3] = {"_Knoten_Schacht", "_Knoten_AP", "_Knoten_Bauwerk"};
        return p.KnotenTyp < 3 ? QLatin1String(knoten[p.KnotenTyp]) : QString();
    }
    return QString();
}

// Direction from the centre to a point in degrees, 0 <= a < 360 counter-clockwise from east.
// Unlike the label angles of the plan, a vertical direction is 90 or 270.
double directionOf(double cx, double cy, double x, double y)
{
    double a = std::atan2(y - cy, x - cx) * 180.0 / std::numbers::pi;
    // atan2 lies in (-180, 180], so one shift makes the angle positive. A tiny negative angle plus
    // 360 can round to exactly 360.0, which the second check turns into 0.
    if (a < 0.0)
        a += 360.0;
    if (a >= 360.0)
        a -= 360.0;
    return a;
}

// Builds the entities and collects the layers they use; then the whole file.
class TGeoDXFOut
{
public:
    // The decimal count is clamped to 0 ... 12. A text height that is not positive or not finite
    // falls back to 1.0, so labels and the point size in the header never get a zero or NaN
    // height.
    explicit TGeoDXFOut(const TDXFOptions& options)
        : fDecimals(std::clamp(options.iDecimals, 0, 12))
        , fTextHeight(options.dTextHeight > 0.0 && std::isfinite(options.dTextHeight) ? options.dTextHeight : 1.0)
    {
        // Layer "0" is always the first entry, with colour 7. Since it is also indexed, a plan
        // name that DXFLayerName turns into "0" lands on this entry instead of adding a second
        // one.
        fLayers.push_back({QByteArrayLiteral("0"), 7});
        fLayerIndex.insert(QStringLiteral("0"), 0);
    }

    void WriteLayer(const TGeoLayer& layer);
    QByteArray Result(const TGeoExtent& limits) const;

private:
    struct TDXFLayer
    {
        QByteArray sName;
        int iAci = 7;
    };

    // The layer entry of a name (created with `aci` on first use).
    int layerOf(const QString& name, int aci);
    int aciOf(const QColor& color);

    void groupCode(int groupCode)
    {
        char buffer[8];
        // Only six of the eight bytes go to the digits, so the carriage return and line feed
        // always fit behind the number.
        const auto result = std::to_chars(buffer, buffer + 6, groupCode);
        *result.ptr = '\r';
        *(result.ptr + 1) = '\n';
        fOut.append(buffer, qsizetype(result.ptr + 2 - buffer));
    }
    void code(int group, const QByteArray& value)
    {
        groupCode(group);
        fOut += value;
        fOut += "\r\n";
    }
    void code(int group, const char* value)
    {
        groupCode(group);
        fOut += value;
        fOut += "\r\n";
    }
    void number(int group, double value)
    {
        groupCode(group);
        appendNumber(fOut, value);
        fOut += "\r\n";
    }
    void appendNumber(QByteArray& out, double value) const;
    // Colour 0 stands for the layer's colour. Group 62 is written only when an item has its own
    // colour that differs from its layer's, so most entities inherit the colour.
    void entity(const char* type, int layer, int aci)
    {
        code(0, type);
        code(8, fLayers[std::size_t(layer)].sName);
        if (aci > 0 && aci != fLayers[std::size_t(layer)].iAci)
            code(62, QByteArray::number(aci));
    }
    void xyz(int base, double x, double y, double z)
    {
        number(base, x);
        number(base + 10, y);
        // A height that is not given is written as 0, so every coordinate triple stays complete.
        number(base + 20, IsGivenValue(z) ? z : 0.0);
    }

    void point(const TPnt& p, int layer, int aci);
    void manhole(const TPnt& p, int layer, int aci);
    void text(double x, double y, double z, double angle, const QByteArray& bytes, int layer, bool centred);
    void polyline(const TLine& line, int layer, int aci);
    void arc(const TLine& line, int layer, int aci);

    const int fDecimals;
    const double fTextHeight;
    QByteArray fOut; // the entities
    std::vector<TDXFLayer> fLayers;
    QHash<QString, int> fLayerIndex;      // upper-case DXF name -> entry
    QHash<QString, int> fRawIndex;        // plan-side name -> entry
    QHash<QRgb, int> fAci;
};

void TGeoDXFOut::appendNumber(QByteArray& out, double value) const
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    // With fixed format and fDecimals digits, a value too large for the 64-byte buffer fails, and
    // the whole number is then written as a single 0.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, fDecimals);
    if (result.ec != std::errc()) {
        out += '0';
        return;
    }
    const char* begin = buffer;
    // "-0.000" is 0.
    if (buffer[0] == '-' && std::all_of(buffer + 1, result.ptr, [](char c) { return c == '0' || c == '.'; }))
        ++begin;
    out.append(begin, qsizetype(result.ptr - begin));
}

int TGeoDXFOut::aciOf(const QColor& color)
{
    const QRgb rgb = color.rgb();
    auto it = fAci.constFind(rgb);
    if (it != fAci.constEnd())
        return it.value();
    // The nearest colour is looked up once per RGB value; later items of the same colour take it
    // from fAci.
    const int aci = NearestAci(color);
    fAci.insert(rgb, aci);
    return aci;
}

int TGeoDXFOut::layerOf(const QString& name, int aci)
{
    // fRawIndex answers repeated plan names without sanitising again. fLayerIndex is keyed
    // upper-case because DXF layer names ignore case, so "Kanal" and "KANAL" share one entry,
    // which keeps the name and colour of the first use.
    auto raw = fRawIndex.constFind(name);
    if (raw != fRawIndex.constEnd())
        return raw.value();
    const QString dxfName = DXFLayerName(name);
    const QString key = dxfName.toUpper();
    int index = fLayerIndex.value(key, -1);
    if (index < 0) {
        index = int(fLayers.size());
        fLayers.push_back({dxfName.toLatin1(), aci});
        fLayerIndex.insert(key, index);
    }
    fRawIndex.insert(name, index);
    return index;
}

void TGeoDXFOut::point(const TPnt& p, int layer, int aci)
{
    entity("POINT", layer, aci);
    xyz(10, p.dX, p.dY, p.dZ);
}

void TGeoDXFOut::manhole(const TPnt& p, int layer, int aci)
{
    // The inner outline is drawn first. With GeoObjektArt 2 each radius becomes a closed square of
    // four vertices, half side r around the point; otherwise it becomes a circle of radius r.
    for (double r : {crManholeInner, crManholeOuter}) {
        if (p.GeoObjektArt == 2) {
            entity("POLYLINE", layer, aci);
            code(66, "1");
            xyz(10, 0.0, 0.0, p.dZ);
            code(70, "1"); // closed
            const double corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
            for (const auto& c : corners) {
                entity("VERTEX", layer, aci);
                xyz(10, p.dX + c[0], p.dY + c[1], p.dZ);
            }
            entity("SEQEND", layer, aci);
        } else {
            entity("CIRCLE", layer, aci);
            xyz(10, p.dX, p.dY, p.dZ);
            number(40, r);
        }
    }
}

void TGeoDXFOut::text(double x, double y, double z, double angle, const QByteArray& bytes, int layer, bool centred)
{
    // Texts pass colour 0, so they always take the colour of their text layer.
    entity("TEXT", layer, 0);
    xyz(10, x, y, z);
    number(40, fTextHeight);
    code(1, bytes);
    if (angle != 0.0)
        number(50, angle);
    if (centred) {
        code(72, "4"); // middle: centred on the alignment point both ways
        xyz(11, x, y, z);
    }
}

void TGeoDXFOut::polyline(const TLine& line, int layer, int aci)
{
    const auto& v = line.arrPnt;
    // A line of two points becomes a plain LINE; longer lines become a 3D POLYLINE whose VERTEX
    // entries (flag 32) each carry their own height and end with SEQEND.
    if (v.size() == 2) {
        entity("LINE", layer, aci);
        xyz(10, v[0].dX, v[0].dY, v[0].dZ);
        xyz(11, v[1].dX, v[1].dY, v[1].dZ);
        return;
    }
    entity("POLYLINE", layer, aci);
    code(66, "1");
    xyz(10, 0.0, 0.0, 0.0);
    code(70, "8"); // 3D polyline: every vertex keeps its height
    for (const TPnt& p : v) {
        entity("VERTEX", layer, aci);
        xyz(10, p.dX, p.dY, p.dZ);
        code(70, "32");
    }
    entity("SEQEND", layer, aci);
}

void TGeoDXFOut::arc(const TLine& line, int layer, int aci)
{
    // The points are ordered centre, start, end. The radius is taken from the start only, so an
    // end point off the circle still fixes only the end angle.
    const TPnt& c = line.arrPnt[0];
    const TPnt& s = line.arrPnt[1];
    const TPnt& e = line.arrPnt[2];
    const double r = std::hypot(s.dX - c.dX, s.dY - c.dY);
    if (!(r > 0.0) || !std::isfinite(r)) {
        // No circle through the start: keep the connection as a straight line.
        entity("LINE", layer, aci);
        xyz(10, s.dX, s.dY, s.dZ);
        xyz(11, e.dX, e.dY, e.dZ);
        return;
    }
    // DXF arcs run counter-clockwise from angle 50 to angle 51. Example: centre (0,0), start
    // (1,0), end (0,1) gives radius 1 and angles 0 and 90.
    entity("ARC", layer, aci);
    // A centre without height takes the start point's height.
    xyz(10, c.dX, c.dY, IsGivenValue(c.dZ) ? c.dZ : s.dZ);
    number(40, r);
    number(50, directionOf(c.dX, c.dY, s.dX, s.dY));
    number(51, directionOf(c.dX, c.dY, e.dX, e.dY));
}

void TGeoDXFOut::WriteLayer(const TGeoLayer& layer)
{
    if (!layer.Enabled())
        return;
    const QString& base = layer.Name();
    const int layerAci = aciOf(layer.Color());
    const int textAci = aciOf(layer.TextColor());
    const bool labels = layer.TextEnabled();
    // An item with a valid colour of its own gets that colour's entry; one without gets 0 and
    // follows the layer.
    const auto own = [&](const QColor& c) { return c.isValid() ? aciOf(c) : 0; };

    for (const TLine& line : layer.Lines()) {
        if (line.arrPnt.size() < 2)
            continue;
        // The layer entry is created only once a drawable line exists, so a layer whose items are
        // all skipped adds nothing to the LAYER table.
        const int l = layerOf(base, layerAci);
        polyline(line, l, own(line.cColor));
        if (!labels)
            continue;
        // An empty TEXT shows nothing and only confuses readers: no label, no label layer.
        const QByteArray label = DXFTextBytes(line.sNr);
        if (label.trimmed().isEmpty())
            continue;
        const int t = layerOf(base + kindSuffix(line.arrPnt.first()) + QStringLiteral("_Text"), textAci);
        // The label is repeated at the middle of every segment, turned along it and centred there.
        // Labels are placed at height 0, not at the height of the line.
        for (qsizetype i = 0; i + 1 < line.arrPnt.size(); ++i) {
            const TPnt& a = line.arrPnt[i];
            const TPnt& b = line.arrPnt[i + 1];
            text((a.dX + b.dX) / 2.0, (a.dY + b.dY) / 2.0, 0.0, LabelAngle(AngleNoInvert(a.dX, a.dY, b.dX, b.dY)),
                 label, t, true);
        }
    }
    for (const TLine& a : layer.Arcs()) {
        if (a.arrPnt.size() != 3)
            continue;
        arc(a, layerOf(base, layerAci), own(a.cColor));
    }
    for (const TPnt& p : layer.Points()) {
        // Points split into layers by kind and attribute. Example: base "Kanal", a manhole node
        // and attribute "DS" give "Kanal_Knoten_Schacht_DS", and its labels go to
        // "Kanal_Knoten_Schacht_DS_Text".
        QString name = base + kindSuffix(p);
        const QString attribute = p.sAttribut.trimmed();
        if (!attribute.isEmpty())
            name += QLatin1Char('_') + attribute;
        const int l = layerOf(name, layerAci);
        const int aci = own(p.cColor);
        point(p, l, aci);
        // Points of type ptDMP get the two manhole outlines on top of the POINT.
        if (p.PntType == ptDMP)
            manhole(p, l, aci);
        if (!labels)
            continue;
        const QByteArray label = DXFTextBytes(p.sNr);
        if (!label.trimmed().isEmpty())
            text(p.dX + 0.8 * fTextHeight, p.dY + 0.2 * fTextHeight, p.dZ, 0.0, label,
                 layerOf(name + QStringLiteral("_Text"), textAci), false);
    }
}

QByteArray TGeoDXFOut::Result(const TGeoExtent& limits) const
{
    // The header and tables are built here, after all entities, because the layer count and names
    // in the LAYER table are known only once every WriteLayer call has run.
    QByteArray head;
    head.reserve(4096 + qsizetype(fLayers.size()) * 64);
    const auto c = [&head](int groupCode, const QByteArray& value) {
        head += QByteArray::number(groupCode);
        head += "\r\n";
        head += value;
        head += "\r\n";
    };
    const auto n = [&](int groupCode, double value) {
        QByteArray v;
        appendNumber(v, value);
        c(groupCode, v);
    };
    // An empty extent writes all limits as 0.
    const double x0 = limits.bEmpty ? 0.0 : limits.dMinX;
    const double y0 = limits.bEmpty ? 0.0 : limits.dMinY;
    const double x1 = limits.bEmpty ? 0.0 : limits.dMaxX;
    const double y1 = limits.bEmpty ? 0.0 : limits.dMaxY;

    c(0, "SECTION");
    c(2, "HEADER");
    c(9, "$ACADVER");
    c(1, "AC1009");
    c(9, "$DWGCODEPAGE");
    // The code page matches DXFTextBytes, which writes Latin-1 characters as single bytes.
    c(3, "ANSI_1252");
    c(9, "$INSBASE");
    n(10, 0.0);
    n(20, 0.0);
    n(30, 0.0);
    c(9, "$EXTMIN");
    n(10, x0);
    n(20, y0);
    n(30, 0.0);
    c(9, "$EXTMAX");
    n(10, x1);
    n(20, y1);
    n(30, 0.0);
    c(9, "$LIMMIN");
    n(10, x0);
    n(20, y0);
    c(9, "$LIMMAX");
    n(10, x1);
    n(20, y1);
    // Points as small crosses, so that a point without a symbol can be seen.
    c(9, "$PDMODE");
    c(70, "3");
    c(9, "$PDSIZE");
    n(40, 0.25 * fTextHeight);
    c(0, "ENDSEC");

    c(0, "SECTION");
    c(2, "TABLES");
    c(0, "TABLE");
    c(2, "LTYPE");
    c(70, "1");
    c(0, "LTYPE");
    c(2, "CONTINUOUS");
    c(70, "0");
    c(3, "Solid line");
    c(72, "65");
    c(73, "0");
    n(40, 0.0);
    c(0, "ENDTAB");
    c(0, "TABLE");
    c(2, "LAYER");
    // The count in group 70 is the number of layer entries collected, including layer "0".
    c(70, QByteArray::number(qulonglong(fLayers.size())));
    for (const TDXFLayer& l : fLayers) {
        c(0, "LAYER");
        c(2, l.sName);
        c(70, "0");
        c(62, QByteArray::number(l.iAci));
        c(6, "CONTINUOUS");
    }
    c(0, "ENDTAB");
    c(0, "TABLE");
    c(2, "STYLE");
    c(70, "1");
    c(0, "STYLE");
    c(2, "STANDARD");
    c(70, "0");
    n(40, 0.0);
    n(41, 1.0);
    n(50, 0.0);
    c(71, "0");
    n(42, fTextHeight);
    c(3, "txt");
    c(4, "");
    c(0, "ENDTAB");
    c(0, "ENDSEC");

    c(0, "SECTION");
    c(2, "ENTITIES");
    QByteArray all;
    all.reserve(head.size() + fOut.size() + 64);
    all += head;
    all += fOut;
    // The entities section is opened at the end of the head, filled from fOut, then closed and
    // followed by EOF.
    all += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    return all;
}

QString nativeName(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

QString writeError(const QString& fileName, const QString& reason)
{
    QString text =
        QStringLiteral("Die DXF-Datei \"%1\" kann nicht geschrieben werden: %2").arg(nativeName(fileName), reason);
    if (QFileInfo(fileName).isFile())
        text += QStringLiteral(" Die vorhandene Datei bleibt unverändert.");
    return text;
}

} // namespace

QColor AciColor(int aci)
{
    // 0 and values outside 1 ... 255 give an invalid colour, because 0 means the layer's colour,
    // not a colour of its own.
    if (aci < 1 || aci > 255)
        return QColor();
    return QColor(aciTable()[std::size_t(aci)]);
}

int NearestAci(const QColor& color)
{
    if (!color.isValid())
        return 7;
    const QRgb rgb = color.rgb();
    // Pure white and pure black both map to 7, the entry that DXF viewers show as black or white
    // against their background.
    if (rgb == qRgb(255, 255, 255) || rgb == qRgb(0, 0, 0))
        return 7;
    const auto& table = aciTable();
    int best = 7;
    int bestDistance = std::numeric_limits<int>::max();
    // The search starts at 1 and keeps the first entry at the smallest squared RGB distance; a tie
    // keeps the lower index.
    for (int i = 1; i < 256; ++i) {
        const QRgb t = table[std::size_t(i)];
        const int dr = qRed(t) - qRed(rgb);
        const int dg = qGreen(t) - qGreen(rgb);
        const int db = qBlue(t) - qBlue(rgb);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

QByteArray DXFTextBytes(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t u = it->unicode();
        // A surrogate pair counts as one character; a lone surrogate stays a single 16-bit code
        // and is escaped as such.
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            u = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            out += ' ';
        else if (u < 0x100)
            out += char(u); // ASCII and Latin-1 are the same bytes in Windows-1252
        else if (u <= 0xffff)
            out += QByteArrayLiteral("\\U+") + QByteArray::number(uint(u), 16).toUpper().rightJustified(4, '0');
        else
            out += '?'; // a DXF text escape holds four hex digits
    }
    return out;
}

QString DXFLayerName(const QString& name)
{
    // Each forbidden character becomes an underscore. Example: " A<B " becomes "A_B", and a name
    // that is empty after trimming becomes the default layer "0".
    QString out = name.trimmed();
    for (QChar& c : out) {
        if (!isLayerNameChar(c))
            c = QLatin1Char('_');
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

QByteArray DXFText(const TGeoLayers& layers, const TDXFOptions& options)
{
    TGeoDXFOut out(options);
    for (int i = 0; i < layers.LayerCount(); ++i)
        out.WriteLayer(*layers.Layer(i));
    // Without limits in the options, the extent of the layers themselves is used.
    return out.Result(options.Limits.bEmpty ? layers.Extent(true) : options.Limits);
}

QString DXFTargetError(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return QStringLiteral("Für die DXF-Datei ist kein Dateiname angegeben.");
    const QFileInfo info(fileName);
    // A relative name is rejected, so the file never depends on the program's working directory.
    if (info.isRelative())
        return QStringLiteral("Der Dateiname \"%1\" der DXF-Datei nennt keinen Ordner.").arg(nativeName(fileName));
    // A name with nothing before its last dot, such as ".dxf", counts as having no name.
    if (info.fileName().isEmpty() || info.completeBaseName().isEmpty())
        return QStringLiteral("Der Dateiname \"%1\" der DXF-Datei hat keinen Namen.").arg(nativeName(fileName));
    if (info.isDir())
        return writeError(fileName, QStringLiteral("Der Name ist ein Ordner."));
    if (!info.absoluteDir().exists())
        return writeError(fileName,
                          QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(nativeName(info.absolutePath())));
    // The target is refused when it is not writable or when its owner write bit is not set.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return writeError(fileName, QStringLiteral("Die Datei ist schreibgeschützt."));
    return QString();
}

bool MakeDXF(const QString& fileName, const TGeoLayers& layers, const TDXFOptions& options, QString& error)
{
    const auto fail = [&](const QString& reason) {
        error = reason;
        Prot0(QStringLiteral("MakeDXF: %s"), {reason}, esErr);
        return false;
    };
    const QString target = DXFTargetError(fileName);
    if (!target.isEmpty())
        return fail(target);

    // The whole text is built before the file is opened, so no half-built file is created when
    // building fails.
    const QByteArray text = DXFText(layers, options);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        const QString folder = QFileInfo(fileName).absolutePath();
        return fail(writeError(fileName, QStringLiteral("Im Ordner \"%1\" kann keine Datei angelegt werden (%2).")
                                             .arg(nativeName(folder), file.errorString())));
    }
    if (file.write(text) != text.size()) {
        const QString reason = file.errorString();
        // Cancelling the write makes the QSaveFile drop its temporary file, so an existing file at
        // the target is never replaced by a partial one.
        file.cancelWriting();
        return fail(writeError(fileName, QStringLiteral("Fehler beim Schreiben (%1).").arg(reason)));
    }
    // Only commit puts the finished file in its place; if it fails, the error text tells whether
    // an old file remains.
    if (!file.commit())
        return fail(writeError(fileName, QStringLiteral("Die fertige Datei kann nicht an ihren Platz gebracht "
                                                        "werden (%1).")
                                             .arg(file.errorString())));
    error.clear();
    return true;
}
