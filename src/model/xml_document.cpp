/*
 * Provides helpers that read and write the text of child elements of a TXMLNode, and inserts new
 * children in schema order where the schema knows the parent. TdmXML holds the program's document
 * XMLDoc and registers itself in the global dmXML. It can either build a fresh header skeleton or
 * load from a file, recording a load failure or a read-only reason in its fields.
 */
#include "model/xml_document.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "model/schema_order.h"
#include "model/xml_header.h"

#include <QFileInfo>

// The most recently constructed TdmXML is stored here; it stays null while no instance exists.
TdmXML* dmXML = nullptr;

QString ElementPath(const TXMLNode& element)
{
    QStringList names;
    // The walk goes upward until a null parent, prepending each local name; an element
    // Liegenschaft under Admindaten yields "…/Admindaten/Liegenschaft", led by its further
    // ancestors.
    for (TXMLNode n = element; !n.isNull(); n = n.parent())
        names.prepend(n.localName());
    return names.join(QLatin1Char('/'));
}

TXMLNode AddChildInOrder(TXMLNode parent, const QString& name)
{
    if (parent.isNull())
        return TXMLNode();
    const QString path = ElementPath(parent);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    // A prefix such as "p:" is stripped for the schema lookup, but the child is created under the
    // full name.
    const QString localName = colon < 0 ? name : name.mid(colon + 1);
    if (SchemaKnowsParent(path)) {
        const QList<TXMLNode> children = parent.childElements();
        QStringList names;
        names.reserve(children.size());
        for (const TXMLNode& c : children)
            names.append(c.localName());
        // The index counts existing child elements. With children [Liegenschaft, Verwaltung] and
        // index 1, the new element goes before Verwaltung.
        const int at = SchemaInsertIndex(path, localName, names);
        if (at >= 0 && at < children.size())
            return parent.insertChildBefore(name, children.at(at));
    }
    // The element is appended when the schema does not know the parent or returns an index that is
    // negative or at the end.
    return parent.appendChild(name);
}

QString GetChildStr(const TXMLNode& parent, const QString& name)
{
    return parent.firstChildElement(name).text();
}

int GetChildInt(const TXMLNode& parent, const QString& name)
{
    const TXMLNode child = parent.firstChildElement(name);
    // A missing child gives 0, and text that does not parse falls back to the default 0.
    return child.isNull() ? 0 : StringToInteger(child.text(), 0);
}

double GetChildFloat(const TXMLNode& parent, const QString& name)
{
    const TXMLNode child = parent.firstChildElement(name);
    return child.isNull() ? 0.0 : StringToFloatPoints(child.text(), QStringLiteral("."), 0.0);
}

bool SetChildStr(TXMLNode parent, const QString& name, const QString& value)
{
    TXMLNode child = parent.firstChildElement(name);
    // An empty value removes the first matching child, if one exists, and returns false.
    if (value.isEmpty()) {
        if (!child.isNull())
            parent.removeChild(child);
        return false;
    }
    // A missing child is created in schema order; identical existing text returns early without
    // writing.
    if (child.isNull())
        child = AddChildInOrder(parent, name);
    else if (child.isTextElement() && child.text() == value)
        return true; // the same value leaves the document as it is
    child.setText(value);
    // The result is true when the child exists after the write.
    return !child.isNull();
}

bool SetChildInt(TXMLNode parent, const QString& name, int value)
{
    // Any value at or below crIntEmpty removes the child.
    if (value <= crIntEmpty) {
        SetChildStr(parent, name, QString());
        return false;
    }
    return SetChildStr(parent, name, QString::number(value));
}

bool SetChildFloat(TXMLNode parent, const QString& name, int decimals, double value)
{
    return SetChildStr(parent, name, FloatToStringPoints(decimals, value));
}

TdmXML::TdmXML()
{
    // Constructing a TdmXML replaces whichever instance dmXML pointed to.
    dmXML = this;
    Prot0(QStringLiteral("Create %s"), {QStringLiteral("dmXML")}, esDebug);
}

TdmXML::~TdmXML()
{
    Prot0(QStringLiteral("Destroy %s"), {QStringLiteral("dmXML")}, esDebug);
    // dmXML is cleared only if it still points here, so destroying an older instance leaves a
    // newer one registered.
    if (dmXML == this)
        dmXML = nullptr;
}

void TdmXML::SetHeader()
{
    XMLDoc.clear();
}

void TdmXML::ClearXMLDoc()
{
    XMLDoc.clear();
}

void TdmXML::ClearLoadFailure()
{
    bLoadFailed = false;
    sLoadError.clear();
    iLoadErrorLine = 0;
    sReadOnlyReason.clear();
}

void TdmXML::CreateXMLFile()
{
    SetHeader();
    const TXMLNamespaceSetting ns = XMLNamespaceSetting();
    TXMLNode root = CreateHeaderRoot(XMLDoc);
    // The skeleton is a root holding Version, Admindaten with empty Liegenschaft and Verwaltung,
    // and Datenkollektive; the namespace is declared only when the setting asks for it.
    root.appendChild(QStringLiteral("Version")).setText(csIsyVersion.toString());
    TXMLNode admin = root.appendChild(QStringLiteral("Admindaten"));
    if (ns.bWrite)
        admin.declareNamespace(ns.sPrefix, ns.sURI);
    admin.appendChild(QStringLiteral("Liegenschaft"));
    admin.appendChild(QStringLiteral("Verwaltung"));
    TXMLNode collectives = root.appendChild(QStringLiteral("Datenkollektive"));
    if (ns.bWrite)
        collectives.declareNamespace(ns.sPrefix, ns.sURI);
}

bool TdmXML::LoadXMLFromFile(const QString& fileName)
{
    // The failure fields are cleared first so that no earlier load leaves its error behind.
    ClearLoadFailure();
    if (!QFileInfo::exists(fileName)) {
        Prot0(QStringLiteral("LoadXMLFromFile: File not exist %s"), {fileName}, esErr);
        // A missing file is logged as an error but still succeeds, with a fresh skeleton document.
        CreateXMLFile();
        return true;
    }
    SetHeader();
    Prot0(QStringLiteral("LoadXMLFromFile: %s"), {fileName}, esAll);
    try {
        XMLDoc.loadFromFile(fileName);
        // A file in a foreign format stays loaded; only sReadOnlyReason records why it cannot be
        // edited.
        if (const TIsyFormat format = IsyFormatOf(XMLDoc); !format.bEditable) {
            sReadOnlyReason = ForeignFormatMessage(fileName, format);
            Prot0(QStringLiteral("LoadXMLFromFile: read-only, %s"), {IsyFormatText(format)}, esProg);
        }
        return true;
    } catch (const EXMLError& e) {
        // On a parse error the document is emptied and the message and line are kept for the
        // caller.
        XMLDoc.clear();
        bLoadFailed = true;
        sLoadError = e.text();
        iLoadErrorLine = e.line();
        Prot0(QStringLiteral("Error on load LoadXMLFromFile: %s"), {fileName}, esErr);
        Prot0(sLoadError, esErr);
        return false;
    }
}
