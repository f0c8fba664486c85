/*
 * Helpers for exporting and checking the XML file: backup names, header clean-up, counts of nodes
 * and edges by type, the schema's entry file, and schema validation. CheckSchema validates first
 * and, only when there are messages, scans the written file with objektLines so that each message
 * line can be matched to the AbwassertechnischeAnlage around it and that object's
 * Objektbezeichnung. This matching works only because each element sits on a line of its own.
 */
#include "model/xml_export.h"

#include "frame/backup.h"
#include "frame/conversions.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString csATA = QStringLiteral("AbwassertechnischeAnlage");

// The lines an object spans in a written file: our writer puts every element on a line of
// its own, so the object of a line is the last one opened before it and not yet closed.
struct TObjektLines
{
    int iFirst = 0;
    int iLast = 0;
    QString sObjekt;
};

QList<TObjektLines> objektLines(const QString& xmlFile)
{
    // The prefix is optional. The lookahead stops a longer element name that begins with the same
    // word from counting as an opening.
    static const QRegularExpression openTag(QStringLiteral("<(?:[\\w.-]+:)?AbwassertechnischeAnlage(?=[\\s>/])"));
    // Matches either an explicit end tag or a self-closing element, so both end an object.
    static const QRegularExpression closeTag(QStringLiteral(
        "</(?:[\\w.-]+:)?AbwassertechnischeAnlage\\s*>|<(?:[\\w.-]+:)?AbwassertechnischeAnlage[^>]*/>"));
    // Captures the name only when its text lies on the same line as the tag.
    static const QRegularExpression nameTag(QStringLiteral("<(?:[\\w.-]+:)?Objektbezeichnung>([^<]*)<"));
    QList<TObjektLines> result;
    QFile file(xmlFile);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    int line = 0;
    bool inside = false;
    while (!file.atEnd()) {
        // Latin-1 matches the ISO-8859-1 encoding the writer uses. Every readLine adds one to the
        // line count, so these counts are the validator's line numbers.
        const QString text = QString::fromLatin1(file.readLine());
        ++line;
        // Open, name and close are all tested on the same line, so a self-closing object gives
        // iFirst == iLast.
        if (!inside && openTag.match(text).hasMatch()) {
            result.append({line, line, QString()});
            inside = true;
        }
        // The first Objektbezeichnung inside an object is kept; later ones are ignored.
        if (inside && result.last().sObjekt.isEmpty()) {
            const QRegularExpressionMatch name = nameTag.match(text);
            if (name.hasMatch())
                result.last().sObjekt = name.captured(1);
        }
        if (inside && closeTag.match(text).hasMatch()) {
            result.last().iLast = line;
            inside = false;
        }
    }
    // An object that never closes reaches to the last line read.
    if (inside)
        result.last().iLast = line;
    return result;
}

} // namespace

QString XMLBackupFile(const QString& xmlFile, const QDateTime& time)
{
    return BackupFileName(xmlFile, time, QStringLiteral(".xml"));
}

int RemoveEmptyNamespaceDeclarations(TXMLDocument& doc)
{
    const TXMLNode root = HeaderRoot(doc);
    int removed = 0;
    for (const char* name : {"Version", "Admindaten", "Datenkollektive"}) {
        TXMLNode child = root.firstChildElement(QLatin1String(name));
        // An element that carries attributes is left untouched.
        if (child.isNull() || !child.attributeNames().isEmpty())
            continue;
        const QList<std::pair<QString, QString>> declarations = child.namespaceDeclarations();
        // The removal is only attempted when the element declares exactly one namespace.
        if (declarations.size() == 1 && child.removeEmptyNamespaceDeclaration())
            ++removed;
    }
    return removed;
}

TATACounts CountATAs(const TXMLDocument& doc)
{
    TATACounts counts;
    const TXMLNode collectives = HeaderRoot(doc).firstChildElement(QStringLiteral("Datenkollektive"));
    for (TXMLNode master = collectives.firstChildElement(QStringLiteral("Stammdatenkollektiv")); master;
         master = master.nextSiblingElement(QStringLiteral("Stammdatenkollektiv"))) {
        for (TXMLNode ata = master.firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA)) {
            const TXMLNode knoten = ata.firstChildElement(QStringLiteral("Knoten"));
            const TXMLNode kante = ata.firstChildElement(QStringLiteral("Kante"));
            if (!knoten.isNull()) {
                // KnotenTyp 0, 1 and 2 count as Schacht, AP and Bauwerk. Any other value is not
                // counted, and Knoten takes precedence over Kante.
                int* byType[] = {&counts.iSchacht, &counts.iAP, &counts.iBauwerk};
                const int typ = GetChildInt(knoten, QStringLiteral("KnotenTyp"));
                if (typ >= 0 && typ < 3)
                    ++*byType[typ];
            } else if (!kante.isNull()) {
                int* byType[] = {&counts.iHaltung, &counts.iLeitung, &counts.iRinne, &counts.iGerinne};
                const int typ = GetChildInt(kante, QStringLiteral("KantenTyp"));
                if (typ >= 0 && typ < 4)
                    ++*byType[typ];
            }
        }
    }
    return counts;
}

QList<std::pair<QString, int>> ATACountList(const TATACounts& c)
{
    return {{QStringLiteral("Schächte"), c.iSchacht},    {QStringLiteral("APs"), c.iAP},
            {QStringLiteral("Sonderbauwerke"), c.iBauwerk}, {QStringLiteral("Haltungen"), c.iHaltung},
            {QStringLiteral("Leitungen"), c.iLeitung},   {QStringLiteral("Rinnen"), c.iRinne},
            {QStringLiteral("Gerinne"), c.iGerinne}};
}

QString SchemaEntryFile(const QString& schemaDir)
{
    // A blank folder gives no file instead of a path resolved against the current folder.
    if (schemaDir.trimmed().isEmpty())
        return QString();
    const QString file = AppendPath(schemaDir, QStringLiteral("1302-metadaten.xsd"));
    return QFileInfo(file).isFile() ? file : QString();
}

QString SchemaMissingNotice(const QString& schemaDir)
{
    if (!SchemaEntryFile(schemaDir).isEmpty())
        return QString();
    return QStringLiteral("Die Schemaprüfung ist ausgeschaltet: im Ordner %1 liegt kein ISYBAU-Schema 2013-02.")
        .arg(QDir::toNativeSeparators(schemaDir));
}

QString TSchemaProblem::text() const
{
    QString where = iLine > 0 ? QStringLiteral("Zeile %1").arg(iLine) : QString();
    if (!sObjekt.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("(Objekt %1)").arg(sObjekt);
    return where.isEmpty() ? sMessage : where + QStringLiteral(": ") + sMessage;
}

QList<TSchemaProblem> CheckSchema(const QString& xmlFile, const QString& schemaFile)
{
    QList<TSchemaProblem> problems;
    QList<TXMLValidationMessage> messages;
    try {
        messages = ValidateXMLFile(xmlFile, schemaFile);
    } catch (const EXMLError& e) {
        // Errors naming another file, such as the schema, go on to the caller. Errors in the XML
        // file, or errors without a name, become a single problem.
        if (e.fileName() != xmlFile && !e.fileName().isEmpty())
            throw;
        problems.append({e.line(), QString(), e.message()});
        return problems;
    }
    if (messages.isEmpty())
        return problems;
    const QList<TObjektLines> objects = objektLines(xmlFile);
    for (const TXMLValidationMessage& m : messages) {
        TSchemaProblem p{m.iLine, QString(), m.sMessage};
        auto it = std::upper_bound(objects.begin(), objects.end(), m.iLine,
                                   [](int line, const TObjektLines& o) { return line < o.iFirst; });
        if (it != objects.begin() && m.iLine <= std::prev(it)->iLast)
            p.sObjekt = std::prev(it)->sObjekt;
        problems.append(p);
    }
    return problems;
}
