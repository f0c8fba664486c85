#pragma once

// Elements of the document as text, for the tests to compare.

#include "model/xml_dom.h"

#include <QString>
#include <QStringList>

// The text at a path below an element ("Knoten/Schacht/Schachttiefe"); "<none>" when missing.
inline QString TextAt(const TXMLNode& element, const QString& path)
{
    TXMLNode node = element;
    for (const QString& part : path.split(u'/'))
        node = node.firstChildElement(part);
    return node.isNull() ? QStringLiteral("<none>") : node.text();
}

// "x y z attribute" of each point of the object's point list (Knoten), then "start > end" of
// each of its edges; "-" for a value that is not there.
inline QStringList PointTexts(const TXMLNode& ata)
{
    QStringList result;
    const TXMLNode daten = ata.firstChildElement(QStringLiteral("Geometrie"))
                               .firstChildElement(QStringLiteral("Geometriedaten"));
    auto text = [](const TXMLNode& p) {
        QStringList parts;
        for (const QString& name : {QStringLiteral("Rechtswert"), QStringLiteral("Hochwert"),
                                    QStringLiteral("Punkthoehe"), QStringLiteral("PunktattributAbwasser")})
            parts << (p.firstChildElement(name).isNull() ? QStringLiteral("-")
                                                         : p.firstChildElement(name).text());
        return parts.join(u' ');
    };
    for (const TXMLNode& p :
         daten.firstChildElement(QStringLiteral("Knoten")).childElements(QStringLiteral("Punkt")))
        result << text(p);
    for (const TXMLNode& k :
         daten.firstChildElement(QStringLiteral("Kanten")).childElements(QStringLiteral("Kante")))
        result << text(k.firstChildElement(QStringLiteral("Start"))) + QStringLiteral(" > ") +
                      text(k.firstChildElement(QStringLiteral("Ende")));
    return result;
}

// An element as compact text: <Name>text</Name> or <Name><Child/>…</Name>; "" for none.
inline QString CompactXml(const TXMLNode& element)
{
    if (element.isNull())
        return QString();
    const QList<TXMLNode> children = element.childElements();
    QString inner;
    if (children.isEmpty())
        inner = element.text();
    for (const TXMLNode& c : children)
        inner += CompactXml(c);
    return inner.isEmpty() ? QStringLiteral("<%1/>").arg(element.localName())
                           : QStringLiteral("<%1>%2</%1>").arg(element.localName(), inner);
}
