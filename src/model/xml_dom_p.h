#pragma once

// Internals of the DOM engine, shared by its source files. This is the only header of the
// program that includes libxml2; nothing outside src/model/xml_dom*.cpp may include it.

#include "model/xml_dom.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <QString>

#include <vector>

namespace xmldom {

// One-time libxml2 set-up (thread-safe; every entry point calls it).
void Init();

inline QString FromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// One libxml2 message, copied out of the library's error record.
struct TError
{
    int iLevel = 0; // xmlErrorLevel
    int iLine = 0;
    int iColumn = 0;
    int iCode = 0;    // xmlParserErrors
    QString sStr1;    // the name the message is about, where libxml2 gives one
    QString sMessage;
};

// While alive, collects every libxml2 message of this thread instead of letting the library
// print it to stderr; restores the previous handlers on destruction. Also marks the thread
// as parsing a document, so the entity loader refuses every external resource.
class TErrorCapture
{
public:
    explicit TErrorCapture(bool documentParse);
    ~TErrorCapture();
    TErrorCapture(const TErrorCapture&) = delete;
    TErrorCapture& operator=(const TErrorCapture&) = delete;

    const std::vector<TError>& errors() const { return fErrors; }
    // The first error (not warning), or the first message at all; nullptr when none.
    const TError* firstError() const;
    void add(const TError& error) { fErrors.push_back(error); }

    static void StructuredHandler(void* context, xmlErrorPtr error);

private:
    std::vector<TError> fErrors;
    xmlStructuredErrorFunc fPrevStructured;
    void* pPrevStructuredContext;
    xmlGenericErrorFunc fPrevGeneric;
    void* pPrevGenericContext;
    bool bPrevDocumentParse;
};

// The one set of options every document is parsed with: no network, no DTD loading, no
// entity substitution (and so no external entities), whitespace-only text between elements
// dropped so that saving re-indents, big line numbers kept for messages.
extern const int ciParseOptions;

// Parses what `read` delivers into a new document; raises EXMLError with the first parser message when
// the text is not (namespace) well-formed. `encoding` forces the encoding (nullptr: the
// text's own declaration, UTF-8 without one).
xmlDocPtr ParseStream(xmlInputReadCallback read, void* context, const QString& sourceName,
                      const char* encoding);
xmlDocPtr ParseBytes(const char* data, qsizetype size, const QString& sourceName, const char* encoding);
// Read callback for ParseStream on an open QFile.
int ReadQFile(void* context, char* buffer, int len);

// Why a saved document cannot replace `path` ("" when it can): a missing folder, a folder in
// its place, a write-protected file. Shared by every writer of the engine, so that a save
// fails for the same reasons with the same words whichever way the file is written.
QString SaveTargetError(const QString& path);
// "The file cannot be written", with the reason.
QString WriteError(const QString& path, const QString& reason);

// Validates a parsed document against the schema (see ValidateXMLFile); takes over `doc`.
QList<TXMLValidationMessage> ValidateParsed(xmlDocPtr doc, const QString& sourceName,
                                            const QString& schemaPath);

} // namespace xmldom
