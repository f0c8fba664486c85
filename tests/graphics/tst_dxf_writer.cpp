/*
 * Tests the DXF writer by building TGeoLayers in code or from an ISYBAU sample, writing them with
 * MakeDXF or DXFText, and checking the result byte by byte or by reading it back through python3
 * with ezdxf. RunPython runs one of the two embedded scripts and parses its printed JSON into a
 * TReadBack, whose helpers count and filter the reported entities. Each test gets a fresh test
 * environment and temporary folder from init, and cleanup resets the default locale, so a test
 * that switches to German cannot affect the next. Tests that need ezdxf skip when initTestCase
 * found it missing, while the byte-level, name and colour checks run regardless.
 */
#include "common/test_env.h"
#include "graphics/dxf_writer.h"
#include "graphics/plan_layers.h"
#include "model/xml_dom.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

// The written drawings are read back with ezdxf, a DXF reader of its own: what it reports is
// what a CAD program sees.

namespace {

// Reads a DXF file with ezdxf's recovering reader, audits it and prints JSON: the problems
// of both, the encoding, the layer table and every model-space entity with its data.
const char* const csReadDXF = R"PY(
import sys, json
import ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
audit = doc.audit()
out = {
    "errors": [str(e.message) for e in auditor.errors] + [str(e.message) for e in audit.errors],
    "encoding": doc.encoding,
    "layers": {l.dxf.name: l.dxf.color for l in doc.layers},
    "entities": [],
}
for e in doc.modelspace():
    t = e.dxftype()
    d = {"type": t, "layer": e.dxf.layer, "color": e.dxf.get("color", 256)}
    if t == "POINT":
        d["xyz"] = list(e.dxf.location)
    elif t == "LINE":
        d["xyz"] = list(e.dxf.start) + list(e.dxf.end)
    elif t == "CIRCLE":
        d["xyz"] = list(e.dxf.center)
        d["radius"] = e.dxf.radius
    elif t == "ARC":
        d["xyz"] = list(e.dxf.center)
        d["radius"] = e.dxf.radius
        d["start"] = e.dxf.start_angle
        d["end"] = e.dxf.end_angle
    elif t == "TEXT":
        d["xyz"] = list(e.dxf.align_point) if e.dxf.get("halign", 0) else list(e.dxf.insert)
        d["text"] = e.dxf.text
        d["height"] = e.dxf.height
        d["rotation"] = e.dxf.get("rotation", 0.0)
    elif t == "POLYLINE":
        d["xyz"] = [c for v in e.vertices for c in v.dxf.location]
        d["closed"] = e.is_closed
    out["entities"].append(d)
print(json.dumps(out))
)PY";


// Reads an ISYBAU file on its own (ElementTree, not the program's code) and says which
// entities the plan's DXF must hold: a POINT per node point with a position on
// "<kind layer>_Knoten_<kind>[_<attribute>]", a LINE (ARC with a Mitte) per edge on the kind
// layer, a line per polygon edge and the closing line of a closed polygon. Then reads the DXF
// with ezdxf and prints JSON: reader problems, what is missing, what is extra (texts and
// manhole outlines aside), entities per layer, and the edge labels against the edges.
const char* const csCompareSample = R"PY(
import sys, json, collections
import xml.etree.ElementTree as ET
from ezdxf import recover

tree = ET.parse(sys.argv[1])
root = tree.getroot()
ns = root.tag.split('}')[0][1:] if root.tag.startswith('{') else ''
q = lambda n: '{%s}%s' % (ns, n) if ns else n
KNOTEN = {0: ('Schacht', '_Knoten_Schacht'), 1: ('AP', '_Knoten_AP'), 2: ('Bauwerk', '_Knoten_Bauwerk')}
KANTEN = {0: 'Haltung', 1: 'Leitung', 2: 'Rinne', 3: 'Gerinne'}

def num(e, name):
    t = e.findtext(q(name))
    try:
        return float(t.strip().replace(',', '.'))
    except (AttributeError, ValueError):
        return None

def pos(p):
    if p is None:
        return None
    x, y, z = num(p, 'Rechtswert'), num(p, 'Hochwert'), num(p, 'Punkthoehe')
    if x is None or y is None or (abs(x) < 1e-8 and abs(y) < 1e-8):
        return None
    return (x, y, z if z is not None else 0.0)

def key(kind, layer, *pts):
    return kind + '@' + layer + '@' + ';'.join('%.3f,%.3f,%.3f' % p for p in pts)

expected = collections.Counter()
labels = collections.Counter()
for ata in root.iter(q('AbwassertechnischeAnlage')):
    knoten, kante = ata.find(q('Knoten')), ata.find(q('Kante'))
    suffix = ''
    if knoten is not None:
        typ = int((knoten.findtext(q('KnotenTyp')) or '-1').strip())
        layer, suffix = KNOTEN.get(typ, ('Unbekannt', '_Knoten_Schacht'))
    elif kante is not None:
        layer = KANTEN.get(int((kante.findtext(q('KantenTyp')) or '-1').strip()), 'Unbekannt')
    else:
        layer = 'Unbekannt'
    daten = ata.find(q('Geometrie') + '/' + q('Geometriedaten'))
    if daten is None:
        continue
    for p in daten.findall(q('Knoten') + '/' + q('Punkt')):
        xyz = pos(p)
        if xyz:
            attr = (p.findtext(q('PunktattributAbwasser')) or '').strip()
            expected[key('POINT', layer + suffix + ('_' + attr if attr else ''), xyz)] += 1
    def edge(k):
        s, e = pos(k.find(q('Start'))), pos(k.find(q('Ende')))
        if not s or not e:
            return None
        m = k.find(q('Mitte'))
        if m is not None and pos(m):
            c = pos(m)
            expected['ARC@%s@%.3f,%.3f' % (layer, c[0], c[1])] += 1
        else:
            expected[key('LINE', layer, s, e)] += 1
        return s, e
    for k in daten.findall(q('Kanten') + '/' + q('Kante')):
        if edge(k) and kante is not None and k.find(q('Mitte')) is None:
            labels[layer + '_Kante_' + layer + '_Text'] += 1
    for poly in daten.findall(q('Polygone') + '/' + q('Polygon')):
        ends = [edge(k) for k in poly.findall(q('Kante'))]
        if kante is not None:
            labels[layer + '_Kante_' + layer + '_Text'] += sum(
                1 for k, e in zip(poly.findall(q('Kante')), ends) if e and k.find(q('Mitte')) is None)
        if (poly.findtext(q('Polygonart')) or '').strip() == '2' and ends and ends[0] and ends[-1]:
            expected[key('LINE', layer, ends[-1][1], ends[0][0])] += 1

doc, auditor = recover.readfile(sys.argv[2])
audit = doc.audit()
found = collections.Counter()
per_layer = collections.Counter()
texts = collections.Counter()
for e in doc.modelspace():
    t, layer = e.dxftype(), e.dxf.layer
    per_layer[t + '@' + layer] += 1
    if t == 'POINT':
        found[key(t, layer, tuple(e.dxf.location))] += 1
    elif t == 'LINE':
        found[key(t, layer, tuple(e.dxf.start), tuple(e.dxf.end))] += 1
    elif t == 'ARC':
        found['ARC@%s@%.3f,%.3f' % (layer, e.dxf.center.x, e.dxf.center.y)] += 1
    elif t == 'TEXT':
        texts[layer] += 1
print(json.dumps({
    'errors': [str(x.message) for x in auditor.errors] + [str(x.message) for x in audit.errors],
    'expected': sum(expected.values()),
    'missing': sorted((expected - found).elements())[:20],
    'extra': sorted((found - expected).elements())[:20],
    'perLayer': per_layer,
    'labelsExpected': labels,
    'labelsFound': {k: v for k, v in texts.items() if k.endswith('_Text')},
}))
)PY";

// Result of one script run: either sError is set and json is empty, or json holds the object the
// script printed.
struct TReadBack
{
    // Besides a start failure, this also holds stderr after a crash or non-zero exit, or the parse
    // error when stdout is not JSON.
    QString sError; // the reader did not run
    // csReadDXF and csCompareSample print different keys, so only the accessors matching the
    // script that ran give anything.
    QJsonObject json;

    // Empty when the script printed no "entities" key, as with csCompareSample; Counts and Of both
    // build on this.
    QJsonArray Entities() const { return json.value(QStringLiteral("entities")).toArray(); }
    // Holds ezdxf's recovery errors followed by its audit errors, as the scripts print them; the
    // tests compare this with an empty list, so any reported problem fails them.
    QStringList Errors() const
    {
        QStringList list;
        for (const QJsonValue& v : json.value(QStringLiteral("errors")).toArray())
            list << v.toString();
        return list;
    }
    // "TYPE@layer" -> count
    QMap<QString, int> Counts() const
    {
        // A QMap compares as a whole, so QCOMPARE against a literal map checks both the set of
        // TYPE@layer pairs and each count: one unexpected layer is enough to fail.
        QMap<QString, int> counts;
        for (const QJsonValue& v : Entities()) {
            const QJsonObject e = v.toObject();
            ++counts[e.value(QStringLiteral("type")).toString() + QLatin1Char('@') +
                     e.value(QStringLiteral("layer")).toString()];
        }
        return counts;
    }
    // Entities of one DXF type, in the order the script printed them, which the tests rely on when
    // they index with at(0) and at(1).
    QList<QJsonObject> Of(const QString& type, const QString& layer = QString()) const
    {
        QList<QJsonObject> list;
        for (const QJsonValue& v : Entities()) {
            const QJsonObject e = v.toObject();
            // An empty layer argument matches every layer.
            if (e.value(QStringLiteral("type")).toString() == type &&
                (layer.isEmpty() || e.value(QStringLiteral("layer")).toString() == layer))
                list << e;
        }
        return list;
    }
};

// Runs python3 with the script as -c text, so the given arguments become sys.argv[1] onward; waits
// up to 120000 ms, then parses stdout as one JSON object.
TReadBack RunPython(const char* script, const QStringList& arguments)
{
    TReadBack r;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QLatin1String(script)} + arguments);
    // The interpreter is looked for only at this fixed path; if it does not start, the returned
    // json stays empty.
    if (!python.waitForStarted()) {
        r.sError = QStringLiteral("/usr/bin/python3 does not start");
        return r;
    }
    python.waitForFinished(120000);
    // A Python exception in the script exits non-zero, so its traceback from stderr ends up in the
    // QVERIFY2 message of the caller.
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        r.sError = QString::fromUtf8(python.readAllStandardError());
        return r;
    }
    QJsonParseError parseError;
    // Non-JSON output gives a null document whose object() is empty; its parse error then becomes
    // sError.
    r.json = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        r.sError = parseError.errorString();
    return r;
}

// csReadDXF opens the file with ezdxf's recovering reader, audits it and prints the encoding, the
// layer table as name to colour index, and each model-space entity. A TEXT position is taken from
// its alignment point when the text is horizontally aligned, else from its insert point, and an
// entity without a colour of its own is reported as 256, the DXF BYLAYER value.
TReadBack ReadDXF(const QString& file)
{
    return RunPython(csReadDXF, {file});
}

// Gives true only if python3 starts and the import exits with code 0; a missing interpreter or
// module gives false.
bool HasEzdxf()
{
    return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) ==
           0;
}

// For a LINE the list is start then end; for a POLYLINE it is every vertex in turn, three numbers
// each, so mid(0, 3) is the first point.
QList<double> Xyz(const QJsonObject& e)
{
    QList<double> list;
    for (const QJsonValue& v : e.value(QStringLiteral("xyz")).toArray())
        list << v.toDouble();
    return list;
}

// Sets only the number and coordinates; every other TPnt field keeps what default construction
// gives it.
TPnt Pnt(double x, double y, double z, const QString& nr = QString())
{
    TPnt p;
    p.sNr = nr;
    p.dX = x;
    p.dY = y;
    p.dZ = z;
    return p;
}

// Sets ObjektArt to 2 plus KnotenTyp, drawing type and attribute. The fixture's expected layers
// show KnotenTyp 0 going to "<layer>_Knoten_Schacht" and 1 to "<layer>_Knoten_AP", with a
// non-empty attribute added after an underscore.
TPnt Knoten(double x, double y, double z, const QString& nr, quint32 knotenTyp, TPntType type,
            const QString& attribut = QString())
{
    TPnt p = Pnt(x, y, z, nr);
    p.ObjektArt = 2;
    p.KnotenTyp = knotenTyp;
    p.PntType = type;
    p.sAttribut = attribut;
    return p;
}

// Sets ObjektArt to 1 plus KantenTyp; lines drawn between such points land on the plain layer
// name, and their labels, when shown, on "<layer>_Kante_<layer>_Text".
TPnt KantenPunkt(double x, double y, double z, quint32 kantenTyp)
{
    TPnt p = Pnt(x, y, z);
    p.ObjektArt = 1;
    p.KantenTyp = kantenTyp;
    return p;
}

// The fixture: manholes (round and square), a connection point, pipes (a straight one and
// one of three vertices), an arc, a layer with labels off and a disabled layer.
void FillFixture(TGeoLayers& layers)
{
    // MakeLayer returns the index the Add calls take. The first colour goes to the entity layer
    // and the second to its _Text layer, as the table check later shows: red 1, yellow 2.
    const int schacht = layers.MakeLayer(QStringLiteral("Schacht"), Qt::red, Qt::yellow);
    // Four decimals test the rounding to three (3512345.679, 5412345.123), and the attribute with
    // blanks around it must land on the same "_DMP" layer as the square one's.
    layers.AddPnt(schacht, Knoten(3512345.6789, 5412345.1234, 101.25, QStringLiteral("S1"), 0, ptDMP,
                                  QStringLiteral(" DMP ")));
    // The umlauts and sharp s in this number go into a label written in the cp1252 file.
    TPnt square = Knoten(3512360.0, 5412345.0, 100.5, QStringLiteral("Schächt Ölweg ß"), 0, ptDMP,
                         QStringLiteral("DMP"));
    // With GeoObjektArt set to 2, this manhole comes out as the two closed POLYLINE outlines
    // counted in the test, the first vertex 0.65 west and south of its point.
    square.GeoObjektArt = 2;
    layers.AddPnt(schacht, square);
    // No attribute, so this point goes to "Schacht_Knoten_Schacht" without a suffix; its number
    // holds characters beyond Latin-1.
    TPnt own = Knoten(3512370.0, 5412350.0, 99.0, QStringLiteral("€-Straße Ω"), 0, ptDMP);
    // This own colour must reach the POINT entity as index 3, while the other entities stay at
    // 256.
    own.cColor = QColor(0, 255, 0);
    layers.AddPnt(schacht, own);

    const int ap = layers.MakeLayer(QStringLiteral("Anschlusspunkt"), Qt::magenta, Qt::white);
    // KnotenTyp 1 sends this point to "Anschlusspunkt_Knoten_AP"; the layer colours magenta and
    // white give 6 and 7 in the table.
    layers.AddPnt(ap, Knoten(3512350.0, 5412340.0, 100.0, QStringLiteral("A1"), 1, ptAP));

    const int haltung = layers.MakeLayer(QStringLiteral("Haltung"), Qt::blue, Qt::cyan);
    // Starts at S1's coordinates, so the rounded values reappear in the LINE. A two-point line
    // gives one LINE and one label.
    layers.AddLine(haltung, KantenPunkt(3512345.6789, 5412345.1234, 99.0, 0),
                   KantenPunkt(3512360.0, 5412345.0, 98.5, 0), QStringLiteral("H1"));
    // Three vertices give one POLYLINE but a label for each segment, two here, which with H1 makes
    // the three Haltung labels.
    TLine bent;
    bent.sNr = QStringLiteral("H2");
    // Upwards first (a vertical segment), then to the west: the label must not stand on its head.
    bent.arrPnt = {KantenPunkt(3512360.0, 5412345.0, 98.5, 0), KantenPunkt(3512360.0, 5412355.0, 98.0, 0),
                   KantenPunkt(3512350.0, 5412355.0, 97.5, 0)};
    layers.AddPolyline(haltung, bent);

    const int bogen = layers.MakeLayer(QStringLiteral("Rinne"), QColor(255, 128, 0), Qt::white);
    // AddArc takes start, end and centre in that order, as arcs() shows: here a quarter circle of
    // radius 10 from east to north. Arcs carry no label, so no Rinne text layer appears.
    layers.AddArc(bogen, Pnt(3512380.0, 5412345.0, 97.0), Pnt(3512370.0, 5412355.0, 97.0),
                  Pnt(3512370.0, 5412345.0, 97.0), QStringLiteral("R1"));

    const int stumm = layers.MakeLayer(QStringLiteral("Leitung"), Qt::green, Qt::white);
    // With labels off, the line and the cross are still drawn, but no TEXT and no _Text layer
    // appear for this layer.
    layers.SetLayerShowText(stumm, false);
    layers.AddLine(stumm, KantenPunkt(0.0 + 3512300.0, 5412300.0, 0.0, 1), KantenPunkt(3512310.0, 5412300.0, 0.0, 1),
                   QStringLiteral("L1"));
    // The cross comes out as a POINT on "Leitung"; its name P1 is not written, since labels are
    // off.
    layers.AddPointText(stumm, 3512300.0, 5412300.0, 0.0, ptCross3, QStringLiteral("P1"), QString());

    // The trailing false disables the layer: neither its point nor a "Koord" table entry may
    // appear in the file.
    const int aus = layers.MakeLayer(QStringLiteral("Koord"), Qt::white, Qt::white, 1, Qt::SolidLine, false);
    layers.AddPointText(aus, 1.0, 2.0, 3.0, ptCross3, QStringLiteral("K1"), QString());
}

} // namespace

// Qt Test runs the private slots in declaration order, each data-driven one once per row of its
// _data slot, with init before and cleanup after every test function.
class TestDXFWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fixtureReadsBackLayerByLayer();
    void arcs_data();
    void arcs();
    void textsReadBackEqual_data();
    void textsReadBackEqual();
    void numbersAlwaysWithPoint();
    void emptyDrawingIsComplete();
    void layerNames_data();
    void layerNames();
    void layersDifferingInCaseShareOne();
    void nearestColourIndex_data();
    void nearestColourIndex();
    void officialSampleEveryObjectWithCoordinates();

    // These check only what MakeDXF leaves on disk and need no ezdxf.
    void replacesEarlierFileWhenComplete();
    void failuresKeepTheEarlierFile_data();
    void failuresKeepTheEarlierFile();

private:
    // Writes into this test's temporary folder and returns the path, or an empty path after
    // logging MakeDXF's error; callers check the path or let the read-back fail on it.
    QString write(const TGeoLayers& layers, const QString& name = QStringLiteral("plan.dxf"));

    // Fresh for each test; failuresKeepTheEarlierFile reads its log lines.
    std::unique_ptr<TTestEnvironment> fEnv;
    // Fresh for each test, so each test starts with an empty folder; the file-count checks at the
    // end of the file tests depend on that.
    std::unique_ptr<QTemporaryDir> fDir;
    // Set once in initTestCase; REQUIRE_EZDXF and the optional read-backs test it.
    bool bEzdxf = false;
};

void TestDXFWriter::initTestCase()
{
    // Probed once per run rather than per test, since each probe starts a Python process.
    bEzdxf = HasEzdxf();
}

void TestDXFWriter::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    fDir = std::make_unique<QTemporaryDir>();
}

void TestDXFWriter::cleanup()
{
    fDir.reset();
    fEnv.reset();
    // Undoes numbersAlwaysWithPoint's German default locale, also when that test failed midway,
    // because cleanup runs after failing tests too.
    QLocale::setDefault(QLocale::c());
}

QString TestDXFWriter::write(const TGeoLayers& layers, const QString& name)
{
    const QString file = fDir->filePath(name);
    QString error;
    // The default TDXFOptions are used throughout, so every expectation below holds for those
    // options only.
    if (!MakeDXF(file, layers, TDXFOptions(), error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    return file;
}

// Skips rather than fails when ezdxf is missing; the if has no braces, so the macro belongs as the
// first statement of a test.
#define REQUIRE_EZDXF()                                                                                              \
    if (!bEzdxf)                                                                                                     \
    QSKIP("/usr/bin/python3 with ezdxf (python3-ezdxf) is not installed")

void TestDXFWriter::fixtureReadsBackLayerByLayer()
{
    REQUIRE_EZDXF();
    TGeoLayers layers;
    FillFixture(layers);
    const QString file = write(layers);
    QVERIFY(!file.isEmpty());
    const TReadBack r = ReadDXF(file);
    // A reader that did not run stops here with its message; the next check requires that neither
    // recovery nor audit found a problem.
    QVERIFY2(r.sError.isEmpty(), qPrintable(r.sError));
    QCOMPARE(r.Errors(), QStringList());
    // ezdxf reports cp1252 as the file's encoding, which the fixture's umlaut labels are read back
    // under.
    QCOMPARE(r.json.value(QStringLiteral("encoding")).toString(), QStringLiteral("cp1252"));

    // Every TYPE@layer pair with its count. The round manhole gives a POINT and two CIRCLEs on the
    // DMP layer, the square one a POINT and two outlines, each with a label. The third manhole
    // lands on the layer without a suffix. Leitung has labels off and Koord is disabled, so
    // neither a Leitung text layer nor any Koord key may appear.
    const QMap<QString, int> expected = {
        // the round manhole: a point, two circles, its number
        {QStringLiteral("POINT@Schacht_Knoten_Schacht_DMP"), 2},
        {QStringLiteral("CIRCLE@Schacht_Knoten_Schacht_DMP"), 2},
        // the square one (an area object): two closed outlines
        {QStringLiteral("POLYLINE@Schacht_Knoten_Schacht_DMP"), 2},
        {QStringLiteral("TEXT@Schacht_Knoten_Schacht_DMP_Text"), 2},
        {QStringLiteral("POINT@Schacht_Knoten_Schacht"), 1},
        {QStringLiteral("CIRCLE@Schacht_Knoten_Schacht"), 2},
        {QStringLiteral("TEXT@Schacht_Knoten_Schacht_Text"), 1},
        {QStringLiteral("POINT@Anschlusspunkt_Knoten_AP"), 1},
        {QStringLiteral("TEXT@Anschlusspunkt_Knoten_AP_Text"), 1},
        // one entity per pipe; a label per segment on one text layer
        {QStringLiteral("LINE@Haltung"), 1},
        {QStringLiteral("POLYLINE@Haltung"), 1},
        {QStringLiteral("TEXT@Haltung_Kante_Haltung_Text"), 3},
        {QStringLiteral("ARC@Rinne"), 1},
        // labels off: no texts; disabled layer "Koord": nothing
        {QStringLiteral("LINE@Leitung"), 1},
        {QStringLiteral("POINT@Leitung"), 1},
    };
    // A single extra pair, such as a TEXT for the arc on a Rinne layer, fails here.
    QCOMPARE(r.Counts(), expected);

    // Layer colours: the layer's, its label colour for the text layers.
    const QJsonObject table = r.json.value(QStringLiteral("layers")).toObject();
    // Table colours are indices: the layer colour for an entity layer, the label colour for its
    // _Text layer.
    QCOMPARE(table.value(QStringLiteral("Schacht_Knoten_Schacht_DMP")).toInt(), 1);
    QCOMPARE(table.value(QStringLiteral("Schacht_Knoten_Schacht_DMP_Text")).toInt(), 2);
    QCOMPARE(table.value(QStringLiteral("Haltung")).toInt(), 5);
    QCOMPARE(table.value(QStringLiteral("Haltung_Kante_Haltung_Text")).toInt(), 4);
    QCOMPARE(table.value(QStringLiteral("Anschlusspunkt_Knoten_AP")).toInt(), 6);
    QCOMPARE(table.value(QStringLiteral("Anschlusspunkt_Knoten_AP_Text")).toInt(), 7);
    // A disabled layer leaves no table entry at all, not an empty one.
    QVERIFY(!table.contains(QStringLiteral("Koord")));
    // A point with a colour of its own carries it; the others follow their layer.
    QCOMPARE(r.Of(QStringLiteral("POINT"), QStringLiteral("Schacht_Knoten_Schacht")).first().value(
                 QStringLiteral("color")).toInt(),
             3);
    // A line without a colour of its own follows its layer: 256.
    QCOMPARE(r.Of(QStringLiteral("LINE"), QStringLiteral("Haltung")).first().value(QStringLiteral("color")).toInt(),
             256);

    // Coordinates with their heights, rounded to millimetres.
    const QList<QJsonObject> points = r.Of(QStringLiteral("POINT"), QStringLiteral("Schacht_Knoten_Schacht_DMP"));
    // 3512345.6789 and 5412345.1234 come back as 3512345.679 and 5412345.123, while the height
    // 101.25 keeps its two places.
    QCOMPARE(Xyz(points.at(0)), (QList<double>{3512345.679, 5412345.123, 101.25}));
    QCOMPARE(Xyz(points.at(1)), (QList<double>{3512360.0, 5412345.0, 100.5}));
    const QList<QJsonObject> circles = r.Of(QStringLiteral("CIRCLE"), QStringLiteral("Schacht_Knoten_Schacht_DMP"));
    // The round manhole's two circles have radii 0.52 and 0.65 in that order, both centred on the
    // rounded point.
    QCOMPARE(circles.at(0).value(QStringLiteral("radius")).toDouble(), 0.52);
    QCOMPARE(circles.at(1).value(QStringLiteral("radius")).toDouble(), 0.65);
    QCOMPARE(Xyz(circles.at(1)), (QList<double>{3512345.679, 5412345.123, 101.25}));
    // at(1) is the second of the square's two outlines; its first vertex 3512359.35/5412344.35
    // lies 0.65 west and south of 3512360.0/5412345.0.
    const QJsonObject square = r.Of(QStringLiteral("POLYLINE"), QStringLiteral("Schacht_Knoten_Schacht_DMP")).at(1);
    QVERIFY(square.value(QStringLiteral("closed")).toBool());
    QCOMPARE(Xyz(square).mid(0, 3), (QList<double>{3512359.35, 5412344.35, 100.5}));
    QCOMPARE(Xyz(r.Of(QStringLiteral("LINE"), QStringLiteral("Haltung")).first()),
             (QList<double>{3512345.679, 5412345.123, 99.0, 3512360.0, 5412345.0, 98.5}));
    // The three-vertex pipe stays one POLYLINE, with all nine coordinates in order.
    QCOMPARE(Xyz(r.Of(QStringLiteral("POLYLINE"), QStringLiteral("Haltung")).first()),
             (QList<double>{3512360.0, 5412345.0, 98.5, 3512360.0, 5412355.0, 98.0, 3512350.0, 5412355.0, 97.5}));

    // Pipe labels at the segment midpoints, turned as on the plan: a vertical segment reads
    // horizontally, a segment to the west is not upside down.
    const QList<QJsonObject> labels = r.Of(QStringLiteral("TEXT"), QStringLiteral("Haltung_Kante_Haltung_Text"));
    // at(0) is the straight pipe's label; at(1) and at(2) belong to the two segments of H2, in
    // segment order.
    QCOMPARE(labels.at(0).value(QStringLiteral("text")).toString(), QStringLiteral("H1"));
    QCOMPARE(labels.at(0).value(QStringLiteral("height")).toDouble(), 1.0);
    // The first H2 segment runs north from 5412345 to 5412355, so its midpoint is 3512360/5412350,
    // and rotation 0 shows that a vertical segment is labelled horizontally.
    QCOMPARE(Xyz(labels.at(1)).mid(0, 2), (QList<double>{3512360.0, 5412350.0}));
    QCOMPARE(labels.at(1).value(QStringLiteral("rotation")).toDouble(), 0.0);
    // The second segment runs west from 3512360 to 3512350 at 5412355: midpoint 3512355/5412355,
    // rotation 0 rather than 180, so the text is not upside down.
    QCOMPARE(Xyz(labels.at(2)).mid(0, 2), (QList<double>{3512355.0, 5412355.0}));
    QCOMPARE(labels.at(2).value(QStringLiteral("rotation")).toDouble(), 0.0);
    QCOMPARE(labels.at(2).value(QStringLiteral("text")).toString(), QStringLiteral("H2"));
}

// Columns are the centre, start and end points, then the expected radius and the angles in
// degrees, measured counter-clockwise from east as DXF arcs are.
void TestDXFWriter::arcs_data()
{
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<double>("ex");
    QTest::addColumn<double>("ey");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("startAngle");
    QTest::addColumn<double>("endAngle");
    QTest::newRow("east to north") << 100.0 << 200.0 << 110.0 << 200.0 << 100.0 << 210.0 << 10.0 << 0.0 << 90.0;
    // dx is 0 at both ends here, so the angle cannot come from dy/dx alone: 0,5 must give 90, and
    // in the next row 0,-10 must give 270.
    QTest::newRow("north to west, dx 0 is 90") << 100.0 << 200.0 << 100.0 << 205.0 << 95.0 << 200.0 << 5.0 << 90.0
                                              << 180.0;
    QTest::newRow("south to east, dx 0 is 270") << 100.0 << 200.0 << 100.0 << 190.0 << 110.0 << 200.0 << 10.0
                                               << 270.0 << 0.0;
    // Start is 3,-4 from the centre and end 3,+4: radius 5, start atan2(-4, 3) = -53.13 degrees
    // normalised to 306.87, end 53.13, so the arc crosses 0 degrees. The exact 306.8699 would not
    // match, so this row also pins the rounding of the written angles.
    QTest::newRow("across 0 degrees") << 3512000.0 << 5412000.0 << 3512003.0 << 5411996.0 << 3512003.0
                                      << 5412004.0 << 5.0 << 306.87 << 53.13;
    // A centre at negative coordinates: -2,0 from it gives 180 and 0,-2 gives 270.
    QTest::newRow("west to south, negative centre") << -50.0 << -20.0 << -52.0 << -20.0 << -50.0 << -22.0 << 2.0
                                                    << 180.0 << 270.0;
}

void TestDXFWriter::arcs()
{
    REQUIRE_EZDXF();
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(double, ex);
    QFETCH(double, ey);
    QFETCH(double, radius);
    QFETCH(double, startAngle);
    QFETCH(double, endAngle);
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("Rinne"), Qt::white, Qt::white);
    // Start, end, centre order; all three share height 12.5, which must come back as the arc's
    // centre z.
    layers.AddArc(h, Pnt(sx, sy, 12.5), Pnt(ex, ey, 12.5), Pnt(cx, cy, 12.5), QStringLiteral("R"));
    const TReadBack r = ReadDXF(write(layers));
    QVERIFY2(r.sError.isEmpty(), qPrintable(r.sError));
    QCOMPARE(r.Errors(), QStringList());
    const QList<QJsonObject> arcs = r.Of(QStringLiteral("ARC"));
    QCOMPARE(arcs.size(), 1);
    QCOMPARE(r.Entities().size(), 1); // arcs carry no label
    // The centre must come back unchanged, with its z.
    QCOMPARE(Xyz(arcs.first()), (QList<double>{cx, cy, 12.5}));
    QCOMPARE(arcs.first().value(QStringLiteral("radius")).toDouble(), radius);
    QCOMPARE(arcs.first().value(QStringLiteral("start")).toDouble(), startAngle);
    QCOMPARE(arcs.first().value(QStringLiteral("end")).toDouble(), endAngle);
}

void TestDXFWriter::textsReadBackEqual_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("umlauts and sharp s") << QStringLiteral("Schächt Ölweg Übergabe ß") << QStringLiteral("Schächt Ölweg Übergabe ß");
    QTest::newRow("euro and Greek beyond Latin-1") << QStringLiteral("€ 5 Ω") << QStringLiteral("€ 5 Ω");
    // A DXF value takes exactly one line, so a line break in a label comes back as a blank.
    QTest::newRow("line break becomes a blank") << QStringLiteral("S1\nalt") << QStringLiteral("S1 alt");
    QTest::newRow("backslash stays") << QStringLiteral("A\\B") << QStringLiteral("A\\B");
}

// Each text is written both as a manhole number and as a line label, and both TEXT entities must
// read back as readBack.
void TestDXFWriter::textsReadBackEqual()
{
    REQUIRE_EZDXF();
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("Schacht"), Qt::white, Qt::white);
    layers.AddPnt(h, Knoten(10.0, 20.0, 0.0, text, 0, ptDMP));
    // Plain Pnt points here, yet the line still gets its label, which makes the second TEXT.
    layers.AddLine(h, Pnt(0.0, 0.0, 0.0), Pnt(10.0, 0.0, 0.0), text);
    const TReadBack r = ReadDXF(write(layers));
    QVERIFY2(r.sError.isEmpty(), qPrintable(r.sError));
    QCOMPARE(r.Errors(), QStringList());
    const QList<QJsonObject> texts = r.Of(QStringLiteral("TEXT"));
    QCOMPARE(texts.size(), 2);
    for (const QJsonObject& t : texts)
        QCOMPARE(t.value(QStringLiteral("text")).toString(), readBack);
}

// Works on DXFText's bytes directly, so it needs no ezdxf.
void TestDXFWriter::numbersAlwaysWithPoint()
{
    // A German default locale writes a comma as decimal separator; the file must show points
    // regardless.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("Schacht"), Qt::white, Qt::white);
    // -0.0001 and 1e-9 both round to 0.000 at three places, and -0.0001 must not keep its sign as
    // -0.000.
    layers.AddPointText(h, 3512345.6789, -0.0001, 1e-9, ptCross3, QStringLiteral("P"), QString());
    const QByteArray text = DXFText(layers);
    const QList<QByteArray> lines = text.split('\n');
    // Lines end in CR LF, so splitting on LF leaves a CR on each line, hence "POINT\r".
    const qsizetype at = lines.indexOf("POINT\r");
    QVERIFY(at > 0);
    // Past the two lines after POINT, the next six are the 10, 20 and 30 group codes, each
    // followed by its value.
    QCOMPARE(lines.mid(at + 3, 6), (QList<QByteArray>{"10\r", "3512345.679\r", "20\r", "0.000\r", "30\r", "0.000\r"}));
    // The file must close its last section and end with EOF plus a final CR LF.
    QVERIFY(text.endsWith("0\r\nENDSEC\r\n0\r\nEOF\r\n"));
}

// A drawing whose only entity sits on a disabled layer must still be a complete file.
void TestDXFWriter::emptyDrawingIsComplete()
{
    TGeoLayers layers;
    layers.MakeLayer(QStringLiteral("Schacht"), Qt::white, Qt::white);
    const int aus = layers.MakeLayer(QStringLiteral("Haltung"), Qt::white, Qt::white, 1, Qt::SolidLine, false);
    layers.AddLine(aus, Pnt(0.0, 0.0, 0.0), Pnt(1.0, 1.0, 0.0), QStringLiteral("H"));
    const QByteArray text = DXFText(layers);
    // ENTITIES directly followed by ENDSEC means no entity at all, not a missing section.
    QVERIFY(text.contains("2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"));
    // The byte check above runs without ezdxf; only the read-back needs it.
    if (!bEzdxf)
        return;
    const TReadBack r = ReadDXF(write(layers));
    QVERIFY2(r.sError.isEmpty(), qPrintable(r.sError));
    QCOMPARE(r.Errors(), QStringList());
    QCOMPARE(r.Entities().size(), 0);
}

void TestDXFWriter::layerNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("layer");
    QTest::newRow("kept") << QStringLiteral("Schacht_Knoten_Schacht_DMP") << QStringLiteral("Schacht_Knoten_Schacht_DMP");
    QTest::newRow("umlaut kept") << QStringLiteral("Gewässer") << QStringLiteral("Gewässer");
    // Each of / : * = becomes an underscore.
    QTest::newRow("forbidden characters") << QStringLiteral("A/B:C*D=E") << QStringLiteral("A_B_C_D_E");
    // Ω lies outside Latin-1 and becomes an underscore, while the ä of the row before is kept.
    QTest::newRow("outside Latin-1") << QStringLiteral("Ω-Schacht") << QStringLiteral("_-Schacht");
    QTest::newRow("blanks at the ends") << QStringLiteral("  Haltung ") << QStringLiteral("Haltung");
    // A name of blanks only falls back to "0".
    QTest::newRow("nothing left") << QStringLiteral("  ") << QStringLiteral("0");
}

void TestDXFWriter::layerNames()
{
    QFETCH(QString, name);
    QFETCH(QString, layer);
    QCOMPARE(DXFLayerName(name), layer);
    // For a blank name only the mapping is checked, not the written file.
    if (!bEzdxf || name.trimmed().isEmpty())
        return;
    TGeoLayers layers;
    const int h = layers.MakeLayer(name, Qt::white, Qt::white);
    layers.AddLine(h, Pnt(0.0, 0.0, 0.0), Pnt(1.0, 1.0, 0.0), QString());
    const TReadBack r = ReadDXF(write(layers));
    QVERIFY2(r.sError.isEmpty(), qPrintable(r.sError));
    QCOMPARE(r.Errors(), QStringList());
    // The line must sit on exactly the converted name, so the writer and DXFLayerName agree.
    QCOMPARE(r.Of(QStringLiteral("LINE"), layer).size(), 1);
}

// DXF layer names are case-blind: one table entry, the first spelling and colour.
void TestDXFWriter::layersDifferingInCaseShareOne()
{
    REQUIRE_EZDXF();
    TGeoLayers layers;
    const int a = layers.MakeLayer(QStringLiteral("Haltung"), Qt::red, Qt::red);
    // Same name in other letter case, other colour: it must merge into the first layer.
    const int b = layers.MakeLayer(QStringLiteral("HALTUNG"), Qt::blue, Qt::blue);
    layers.AddLine(a, Pnt(0.0, 0.0, 0.0), Pnt(1.0, 0.0, 0.0), QString());
    layers.AddLine(b, Pnt(0.0, 1.0, 0.0), Pnt(1.0, 1.0, 0.0), QString());
    const TReadBack r = ReadDXF(write(layers));
    QVERIFY2(r.sError.isEmpty(), qPrintable(r.sError));
    QCOMPARE(r.Errors(), QStringList());
    const QJsonObject table = r.json.value(QStringLiteral("layers")).toObject();
    // QJsonObject keys come sorted, so "0" comes before "Haltung".
    QStringList names = table.keys();
    names.removeAll(QStringLiteral("Defpoints")); // ezdxf's own
    // No "_Text" layer either: there is no label to put on it.
    QCOMPARE(names, (QStringList{QStringLiteral("0"), QStringLiteral("Haltung")}));
    // Index 1 is red, the colour of the first spelling; blue from the second one is dropped.
    QCOMPARE(table.value(QStringLiteral("Haltung")).toInt(), 1);
    // Both lines land on the one shared layer.
    QCOMPARE(r.Of(QStringLiteral("LINE"), QStringLiteral("Haltung")).size(), 2);
}

void TestDXFWriter::nearestColourIndex_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("aci");
    QTest::newRow("red") << QColor(Qt::red) << 1;
    QTest::newRow("yellow") << QColor(Qt::yellow) << 2;
    QTest::newRow("green") << QColor(Qt::green) << 3;
    QTest::newRow("blue") << QColor(Qt::blue) << 5;
    QTest::newRow("white adapts to the background") << QColor(Qt::white) << 7;
    QTest::newRow("black adapts to the background") << QColor(Qt::black) << 7;
    QTest::newRow("grey") << QColor(128, 128, 128) << 8;
    QTest::newRow("orange") << QColor(255, 128, 0) << 30;
    QTest::newRow("dark red") << QColor(128, 0, 0) << 14;
}

// Checks the colour mapping alone, with no file and no ezdxf.
void TestDXFWriter::nearestColourIndex()
{
    QFETCH(QColor, color);
    QFETCH(int, aci);
    QCOMPARE(NearestAci(color), aci);
}

void TestDXFWriter::officialSampleEveryObjectWithCoordinates()
{
    REQUIRE_EZDXF();
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("shared ISYBAU data not found");
    // The same sample file is given to both the program's XML reader and the Python script.
    const QString sample = TTestEnvironment::SampleFile();
    TXMLDocument doc;
    doc.loadFromFile(sample);
    TGeoLayers layers;
    // The layers are built as for the plan, with default settings; bGeometrieOk must be set before
    // the file is worth comparing.
    const TPlanIndex index = BuildPlanLayers(layers, doc.root(), {}, TPlanSettings());
    QVERIFY(index.bGeometrieOk);
    const QString file = write(layers);
    QVERIFY(!file.isEmpty());

    // csCompareSample derives its expectation from the XML with ElementTree: a POINT per
    // positioned node point, a LINE per edge, or an ARC keyed by its centre when the edge has a
    // Mitte, and a closing LINE for closed polygons. Coordinates are keyed at three places, so the
    // writer's millimetre rounding still matches, and a point at 0/0 counts as having no position.
    // Only POINT, LINE and ARC go into what was found, so circles and outlines are never extra.
    // The missing and extra lists are multiset differences, capped at 20 entries.
    const TReadBack r = RunPython(csCompareSample, {sample, file});
    QVERIFY2(r.sError.isEmpty(), qPrintable(r.sError));
    QCOMPARE(r.Errors(), QStringList());
    // More than 300 expected entities keeps an almost empty sample or parse from passing with two
    // empty lists.
    QVERIFY(r.json.value(QStringLiteral("expected")).toInt() > 300);
    QCOMPARE(r.json.value(QStringLiteral("missing")).toArray(), QJsonArray());
    QCOMPARE(r.json.value(QStringLiteral("extra")).toArray(), QJsonArray());
    // Labels per text layer: one per straight edge of an edge object, none for arcs, matched per
    // layer against the TEXT count.
    QCOMPARE(r.json.value(QStringLiteral("labelsFound")).toObject(), r.json.value(QStringLiteral("labelsExpected")).toObject());

    // The objects per kind of the sample, as the DXF layers hold them: 116 manholes with a
    // cover (DMP) and a bottom point (SMP) each, outlined as manholes by their cover point;
    // 135 Haltungen, one line each; 14 Leitungen, one of them a polyline of two edges.
    const QJsonObject perLayer = r.json.value(QStringLiteral("perLayer")).toObject();
    QCOMPARE(perLayer.value(QStringLiteral("POINT@Schacht_Knoten_Schacht_DMP")).toInt(), 116);
    // Two circles per DMP point, as with the fixture's round manhole.
    QCOMPARE(perLayer.value(QStringLiteral("CIRCLE@Schacht_Knoten_Schacht_DMP")).toInt(), 2 * 116);
    QCOMPARE(perLayer.value(QStringLiteral("POINT@Schacht_Knoten_Schacht_SMP")).toInt(), 116);
    QCOMPARE(perLayer.value(QStringLiteral("LINE@Haltung")).toInt(), 135);
    // The Leitung with two edges comes out as two LINE entities, hence 15 for 14 objects.
    QCOMPARE(perLayer.value(QStringLiteral("LINE@Leitung")).toInt(), 15);
    // One label for each Haltung line.
    QCOMPARE(perLayer.value(QStringLiteral("TEXT@Haltung_Kante_Haltung_Text")).toInt(), 135);
}

// An earlier file is replaced only by the complete new one: afterwards it equals DXFText of the
// same layers byte for byte.
void TestDXFWriter::replacesEarlierFileWhenComplete()
{
    const QString file = fDir->filePath(QStringLiteral("plan.dxf"));
    QVERIFY(WriteAll(file, "old drawing"));
    TGeoLayers layers;
    FillFixture(layers);
    // Filled beforehand so the test sees MakeDXF clear it on success.
    QString error = QStringLiteral("before");
    QVERIFY(MakeDXF(file, layers, TDXFOptions(), error));
    QVERIFY(error.isEmpty());
    QCOMPARE(ReadAll(file), DXFText(layers));
    // Nothing of the temporary file is left beside it.
    QCOMPARE(QDir(fDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.dxf")});
}

// The reasons are fragments of the writer's messages; the error only has to contain them.
void TestDXFWriter::failuresKeepTheEarlierFile_data()
{
    QTest::addColumn<QString>("fileName"); // "<tmp>/" stands for the temporary folder
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("earlierFile"); // an earlier file exists and must stay
    // New files cannot be created in /proc, so creation fails before anything is written.
    QTest::newRow("folder not writable") << QStringLiteral("/proc/plan.dxf")
                                         << QStringLiteral("kann keine Datei angelegt werden") << false;
    // sub.dxf is made a folder by the test itself before MakeDXF runs.
    QTest::newRow("target is a folder") << QStringLiteral("<tmp>/sub.dxf") << QStringLiteral("ist ein Ordner")
                                        << false;
    // A bare name with no folder part must be refused rather than written to the working
    // directory.
    QTest::newRow("path without folder") << QStringLiteral("plan.dxf") << QStringLiteral("nennt keinen Ordner")
                                         << false;
    QTest::newRow("only an extension") << QStringLiteral("<tmp>/.dxf") << QStringLiteral("hat keinen Namen")
                                       << false;
    QTest::newRow("empty name") << QString() << QStringLiteral("kein Dateiname") << false;
    QTest::newRow("folder missing") << QStringLiteral("<tmp>/fehlt/plan.dxf")
                                    << QStringLiteral("existiert nicht") << false;
    // The only row with an earlier file: it is made read-only first and must still hold its old
    // bytes afterwards.
    QTest::newRow("write-protected file") << QStringLiteral("<tmp>/alt.dxf") << QStringLiteral("schreibgeschützt")
                                          << true;
}

void TestDXFWriter::failuresKeepTheEarlierFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    QFETCH(bool, earlierFile);
    // Rows name the temporary folder by placeholder, since its path is known only at run time.
    fileName.replace(QStringLiteral("<tmp>"), fDir->path());
    // Made in each row; as a folder it stays out of the file count at the end.
    QVERIFY(QDir(fDir->path()).mkdir(QStringLiteral("sub.dxf")));
    if (earlierFile) {
        QVERIFY(WriteAll(fileName, "old drawing"));
        // Readable only, so replacing it must fail.
        QVERIFY(QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    }
    TGeoLayers layers;
    FillFixture(layers);
    QString error;
    QVERIFY(!MakeDXF(fileName, layers, TDXFOptions(), error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Each error except the empty-name one must name the path in native separators.
    if (!fileName.isEmpty())
        QVERIFY2(error.contains(QDir::toNativeSeparators(fileName)), qPrintable(error));
    // The same message must also be the last line written to the environment's log.
    QVERIFY(fEnv->LogLines().last().contains(error));
    // Afterwards the earlier file, if any, is the only file in the folder: no temporary copy may
    // be left beside it.
    if (earlierFile) {
        QCOMPARE(ReadAll(fileName), QByteArray("old drawing"));
        // Gives the owner write permission back once the old bytes are confirmed.
        QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(fDir->path()).entryList(QDir::Files | QDir::Hidden).size(), earlierFile ? 1 : 0);
}

// Creates only a QCoreApplication, with no GUI application, before running the tests.
QTEST_GUILESS_MAIN(TestDXFWriter)
#include "tst_dxf_writer.moc"
