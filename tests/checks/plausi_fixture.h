#pragma once

// A small network for the content checks: for every check one object that it must find and
// one just inside its tolerance (default tolerances), plus a clean pipe section between two
// clean manholes. The expected findings are listed in tst_plausi.cpp.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plausi_fixture {

// "x/y/z/attribute" (z and attribute may be empty) as a point record named `tag`.
inline QString point(const QString& tag, const QString& desc)
{
    const QStringList p = desc.split(QLatin1Char('/'));
    QString xml = QStringLiteral("<%1><Rechtswert>%2</Rechtswert><Hochwert>%3</Hochwert>").arg(tag, p.value(0), p.value(1));
    if (!p.value(2).isEmpty())
        xml += QStringLiteral("<Punkthoehe>%1</Punkthoehe>").arg(p.value(2));
    if (!p.value(3).isEmpty())
        xml += QStringLiteral("<PunktattributAbwasser>%1</PunktattributAbwasser>").arg(p.value(3));
    return xml + QStringLiteral("</%1>").arg(tag);
}

// A manhole (typ 0), connection point (1) or structure (2) with its Knoten points.
inline QString knoten(const QString& nr, int typ, const QString& tiefe, const QStringList& points)
{
    QString xml = QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung>"
                                 "<Objektart>2</Objektart><Knoten><KnotenTyp>%2</KnotenTyp>")
                      .arg(nr)
                      .arg(typ);
    if (typ == 0) {
        xml += QStringLiteral("<Schacht>");
        if (!tiefe.isEmpty())
            xml += QStringLiteral("<Schachttiefe>%1</Schachttiefe>").arg(tiefe);
        xml += QStringLiteral("</Schacht>");
    }
    xml += QStringLiteral("</Knoten>");
    if (!points.isEmpty()) {
        xml += QStringLiteral("<Geometrie><Geometriedaten><Knoten>");
        for (const QString& p : points)
            xml += point(QStringLiteral("Punkt"), p);
        xml += QStringLiteral("</Knoten></Geometriedaten></Geometrie>");
    }
    return xml + QStringLiteral("</AbwassertechnischeAnlage>");
}

// An edge (KantenTyp `typ`) from `zu` to `ab`; `values` are extra children of Kante
// ("SohlhoeheZulauf=98.00", "Haltung/DMPLaenge=50.4", "Profil/Profilhoehe=300"), `geo`
// its straight edges "x/y/z>x/y/z".
inline QString kante(const QString& nr, int typ, const QString& zu, const QString& ab, const QStringList& values,
                     const QStringList& geo)
{
    QString xml = QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung>"
                                 "<Objektart>1</Objektart><Kante><KantenTyp>%2</KantenTyp>"
                                 "<KnotenZulauf>%3</KnotenZulauf><KnotenAblauf>%4</KnotenAblauf>")
                      .arg(nr)
                      .arg(typ)
                      .arg(zu, ab);
    QStringList groups;
    QString simple;
    QString profil;
    QString haltung;
    for (const QString& v : values) {
        const QString path = v.section(QLatin1Char('='), 0, 0);
        const QString value = v.section(QLatin1Char('='), 1);
        const QString name = path.section(QLatin1Char('/'), -1);
        const QString element = QStringLiteral("<%1>%2</%1>").arg(name, value);
        if (path.startsWith(QLatin1String("Profil/")))
            profil += element;
        else if (path.startsWith(QLatin1String("Haltung/")))
            haltung += element;
        else
            simple += element;
    }
    xml += simple;
    if (!profil.isEmpty())
        xml += QStringLiteral("<Profil>%1</Profil>").arg(profil);
    if (!haltung.isEmpty())
        xml += QStringLiteral("<Haltung>%1</Haltung>").arg(haltung);
    xml += QStringLiteral("</Kante>");
    if (!geo.isEmpty()) {
        xml += QStringLiteral("<Geometrie><Geometriedaten><Kanten>");
        for (const QString& g : geo)
            xml += QStringLiteral("<Kante>%1%2</Kante>")
                       .arg(point(QStringLiteral("Start"), g.section(QLatin1Char('>'), 0, 0)),
                            point(QStringLiteral("Ende"), g.section(QLatin1Char('>'), 1, 1)));
        xml += QStringLiteral("</Kanten></Geometriedaten></Geometrie>");
    }
    return xml + QStringLiteral("</AbwassertechnischeAnlage>");
}

inline QString document(const QStringList& objects)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Identifikation xmlns=\"http://www.ofd-hannover.la/Identifikation\">"
                          "<Version>2013-02</Version><Datenkollektive><Stammdatenkollektiv>"
                          "<Kennung>STA01</Kennung>\n") +
           objects.join(QLatin1Char('\n')) +
           QStringLiteral("\n</Stammdatenkollektiv></Datenkollektive></Identifikation>\n");
}

inline QByteArray network()
{
    const QString p300 = QStringLiteral("Profil/Profilhoehe=300");
    const QString s1s2 = QStringLiteral("0/0/98.00>30/40/97.90");
    return document({
               // Clean manholes; S3 has a depth 0.10 off its heights, S4 one 0.04 off.
               knoten("S1", 0, "2.00", {"0/0/100.00/DMP", "0/0/98.00/SMP"}),
               knoten("S2", 0, "2.10", {"30/40/100.00/DMP", "30/40/97.90/SMP"}),
               knoten("S3", 0, "2.30", {"60/80/100.00/DMP", "60/80/97.80/SMP"}),
               knoten("S4", 0, "2.34", {"90/120/100.00/DMP", "90/120/97.70/SMP"}),
               // S7 lies 0.008 m beside S6, S9 0.012 m beside S8.
               knoten("S6", 0, "", {"200/0/100.00/DMP"}),
               knoten("S7", 0, "", {"200.008/0/100.00/DMP"}),
               knoten("S8", 0, "", {"210/0/100.00/DMP"}),
               knoten("S9", 0, "", {"210.012/0/100.00/DMP"}),
               // A1 is reached by a Leitung, A2 by none; B1 has no coordinates.
               knoten("A1", 1, "", {"5/5/99.00/AP"}),
               knoten("A2", 1, "", {"300/300/99.00/AP"}),
               knoten("B1", 2, "", {}),
               // The clean pipe: lengths inside their tolerances (Laenge 0.40 off 50.00).
               kante("H1", 0, "S1", "S2",
                     {"SohlhoeheZulauf=98.000", "SohlhoeheAblauf=97.900", "Laenge=50.40", p300,
                      "Haltung/DMPLaenge=50.00", "Haltung/Rohrlaenge=49.00"},
                     {s1s2}),
               kante("H2", 0, "S2", "GIBTSNICHT", {p300}, {"30/40/>35/40/"}),
               // Inlet above the lid of S2, outlet 0.10 below the bottom of S3.
               kante("H3", 0, "S2", "S3", {"SohlhoeheZulauf=100.500", "SohlhoeheAblauf=97.700", p300},
                     {"30/40/97.90>60/80/97.80"}),
               // Inlet 0.04 below the bottom of S3; outlet on the bottom of S4.
               kante("H4", 0, "S3", "S4", {"SohlhoeheZulauf=97.760", "SohlhoeheAblauf=97.700", p300},
                     {"60/80/97.80>90/120/97.70"}),
               // Rises 0.30; H6 rises 0.005.
               kante("H5", 0, "S4", "S1", {"SohlhoeheZulauf=97.700", "SohlhoeheAblauf=98.000", p300},
                     {"90/120/97.70>0/0/98.00"}),
               kante("H6", 0, "S1", "S2", {"SohlhoeheZulauf=98.000", "SohlhoeheAblauf=98.005", p300}, {s1s2}),
               // Laenge 1.00 off, Rohrlaenge 0.60 longer (0.50 allowed), DMPLaenge 0.30 off.
               kante("H7", 0, "S1", "S2",
                     {"Laenge=51.00", p300, "Haltung/DMPLaenge=50.30", "Haltung/Rohrlaenge=50.60"}, {s1s2}),
               // A 10 m pipe: at least 0.10 allowed. Laenge 0.15 off, DMPLaenge 0.20, Rohrlaenge 0.05 longer.
               kante("H8", 0, "S6", "S8",
                     {"Laenge=10.15", p300, "Haltung/DMPLaenge=10.20", "Haltung/Rohrlaenge=10.05"},
                     {"200/0/>210/0/"}),
               // Starts 0.60 beside S1, ends 0.40 beside S3.
               kante("H10", 0, "S1", "S3", {p300}, {"0.6/0/>60.4/80/"}),
               kante("H11", 0, "S1", "S2", {}, {s1s2}),
               kante("H12", 0, "S1", "S2", {"Profil/Profilhoehe=0"}, {s1s2}),
               kante("L1", 1, "A1", "S1", {}, {"5/5/99.00>0/0/98.00"}),
           })
        .toUtf8();
}

} // namespace plausi_fixture
