// XML schema validation of the DOM engine.

#include "model/xml_dom.h"

#include "model/xml_dom_p.h"

#include <libxml/entities.h>
#include <libxml/xmlschemas.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <map>
#include <mutex>

namespace xmldom {

namespace {

// Compiling the ISYBAU schema (six files, every reference list as an enumeration) costs far
// more than validating a small document, so a compiled schema is kept per file for the rest
// of the run. It is compiled again when the entry file changes.
class TSchemaCache
{
public:
    ~TSchemaCache()
    {
        for (auto& entry : fEntries)
            xmlSchemaFree(entry.second.pSchema);
    }

    xmlSchemaPtr schema(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.isFile())
            throw EXMLError(QStringLiteral("Die Schemadatei existiert nicht."), path);
        const QString key = info.canonicalFilePath();
        const QDateTime modified = info.lastModified();
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fEntries.find(key);
        if (it != fEntries.end() && it->second.dtModified == modified)
            return it->second.pSchema;
        xmlSchemaPtr compiled = compile(key);
        if (it != fEntries.end()) {
            // A validation running on another thread may still use the old schema; it is
            // kept alive until the end of the run instead of being freed under its feet.
            fRetired.push_back(it->second.pSchema);
            it->second = {modified, compiled};
        } else {
            fEntries.emplace(key, TEntry{modified, compiled});
        }
        return compiled;
    }

private:
    struct TEntry
    {
        QDateTime dtModified;
        xmlSchemaPtr pSchema;
    };

    static xmlSchemaPtr compile(const QString& path)
    {
        TErrorCapture capture(false);
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(path).constData());
        if (!parser)
            throw EXMLError(QStringLiteral("Das XML-Schema kann nicht gelesen werden."), path);
        xmlSchemaSetParserStructuredErrors(parser, &TErrorCapture::StructuredHandler, &capture);
        xmlSchemaPtr schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        if (!schema) {
            const TError* e = capture.firstError();
            throw EXMLError(QStringLiteral("Das XML-Schema kann nicht gelesen werden: %1")
                                .arg(e ? e->sMessage : QStringLiteral("unbekannter Fehler")),
                            path, e ? e->iLine : 0);
        }
        return schema;
    }

    std::mutex fMutex;
    std::map<QString, TEntry> fEntries;
    std::vector<xmlSchemaPtr> fRetired;
};

TSchemaCache& SchemaCache()
{
    static TSchemaCache cache;
    return cache;
}

} // namespace

namespace {

// The names of the external entities the document's DOCTYPE declares, comma-separated.
// They are never loaded, so the validator would meet references it cannot resolve.
QString ExternalEntities(xmlDocPtr doc)
{
    QStringList names;
    for (xmlDtdPtr dtd : {doc->intSubset, doc->extSubset})
        for (xmlNodePtr decl = dtd ? dtd->children : nullptr; decl; decl = decl->next) {
            if (decl->type != XML_ENTITY_DECL)
                continue;
            const auto* entity = reinterpret_cast<xmlEntityPtr>(decl);
            if (entity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
                entity->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY || entity->etype == XML_EXTERNAL_PARAMETER_ENTITY)
                names << FromXml(entity->name);
        }
    return names.join(QStringLiteral(", "));
}

} // namespace

QList<TXMLValidationMessage> ValidateParsed(xmlDocPtr doc, const QString& sourceName,
                                            const QString& schemaPath)
{
    Init();
    if (const QString external = ExternalEntities(doc); !external.isEmpty()) {
        xmlFreeDoc(doc);
        throw EXMLError(QStringLiteral("Die Datei enthält eine DOCTYPE-Deklaration mit externen Entitäten (%1); "
                                       "sie werden nicht geladen, deshalb kann die Datei nicht gegen das Schema "
                                       "geprüft werden.")
                            .arg(external),
                        sourceName);
    }
    xmlSchemaPtr schema = nullptr;
    try {
        schema = SchemaCache().schema(schemaPath);
    } catch (...) {
        xmlFreeDoc(doc);
        throw;
    }

    TErrorCapture capture(false);
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    if (!validator) {
        xmlFreeDoc(doc);
        throw EXMLError(QStringLiteral("Zu wenig Speicher für die Schemaprüfung."), sourceName);
    }
    xmlSchemaSetValidStructuredErrors(validator, &TErrorCapture::StructuredHandler, &capture);
    const int result = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    if (result < 0)
        throw EXMLError(QStringLiteral("Die Schemaprüfung ist mit einem internen Fehler abgebrochen."),
                        sourceName);

    // Warnings do not make a document invalid; an empty list must mean "valid".
    QList<TXMLValidationMessage> messages;
    if (result == 0)
        return messages;
    for (const TError& e : capture.errors())
        if (e.iLevel >= XML_ERR_ERROR)
            messages.append(TXMLValidationMessage{e.iLine, e.sMessage});
    if (messages.isEmpty())
        messages.append(
            TXMLValidationMessage{0, QStringLiteral("Das Dokument entspricht nicht dem Schema.")});
    return messages;
}

} // namespace xmldom

QList<TXMLValidationMessage> ValidateXMLFile(const QString& xmlPath, const QString& schemaPath)
{
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly))
        throw EXMLError(QStringLiteral("Die Datei kann nicht geöffnet werden: %1").arg(file.errorString()),
                        xmlPath);
    xmlDocPtr doc = xmldom::ParseStream(&xmldom::ReadQFile, &file, xmlPath, nullptr);
    return xmldom::ValidateParsed(doc, xmlPath, schemaPath);
}
