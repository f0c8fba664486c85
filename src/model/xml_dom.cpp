#include "model/xml_dom.h"

#include "model/xml_dom_p.h"

#include <libxml/globals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>

namespace xmldom {

namespace {

// Set while this thread parses a document: every external resource (DTD, entity) is
// refused then. Schema parsing needs the loader for its local include files.
thread_local bool tlDocumentParse = false;

xmlParserInputPtr GuardedEntityLoader(const char* url, const char* id, xmlParserCtxtPtr context)
{
    if (tlDocumentParse)
        return nullptr;
    // Schema includes: local files only, never the network.
    return xmlNoNetExternalEntityLoader(url, id, context);
}

void SwallowGenericError(void*, const char*, ...) {}

} // namespace

const int ciParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_BIG_LINES;

void Init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        LIBXML_TEST_VERSION
        xmlInitParser();
        xmlSetExternalEntityLoader(GuardedEntityLoader);
        // Defaults for threads created later; the calling thread gets them at each save.
        xmlThrDefIndentTreeOutput(1);
        xmlThrDefTreeIndentString(" ");
        xmlThrDefSaveNoEmptyTags(0);
    });
}

TErrorCapture::TErrorCapture(bool documentParse)
    : fPrevStructured(xmlStructuredError), pPrevStructuredContext(xmlStructuredErrorContext),
      fPrevGeneric(xmlGenericError), pPrevGenericContext(xmlGenericErrorContext),
      bPrevDocumentParse(tlDocumentParse)
{
    xmlSetStructuredErrorFunc(this, &TErrorCapture::StructuredHandler);
    xmlSetGenericErrorFunc(nullptr, &SwallowGenericError);
    tlDocumentParse = documentParse;
}

TErrorCapture::~TErrorCapture()
{
    tlDocumentParse = bPrevDocumentParse;
    xmlSetGenericErrorFunc(pPrevGenericContext, fPrevGeneric);
    xmlSetStructuredErrorFunc(pPrevStructuredContext, fPrevStructured);
}

const TError* TErrorCapture::firstError() const
{
    for (const TError& e : fErrors)
        if (e.iLevel >= XML_ERR_ERROR)
            return &e;
    return fErrors.empty() ? nullptr : &fErrors.front();
}

void TErrorCapture::StructuredHandler(void* context, xmlErrorPtr error)
{
    if (!context || !error)
        return;
    TError e;
    e.iLevel = error->level;
    e.iLine = error->line;
    e.iColumn = error->domain == XML_FROM_PARSER || error->domain == XML_FROM_NAMESPACE ? error->int2 : 0;
    e.iCode = error->code;
    e.sStr1 = FromXml(reinterpret_cast<const xmlChar*>(error->str1));
    // libxml2 ends its messages with a line feed and sometimes adds a second line (the
    // offending bytes of an encoding error); one line reads better in a log and a dialog.
    e.sMessage = QString::fromUtf8(error->message ? error->message : "").simplified();
    static_cast<TErrorCapture*>(context)->add(e);
}

namespace {

// A reference to an entity that the document itself does not declare: it loads beside an
// (unread) external subset, but the file is written standalone, and then the written file
// could not be read again. The error with its line, or none.
std::optional<TError> UndeclaredEntity(const std::vector<TError>& messages)
{
    for (const TError& e : messages)
        if (e.iCode == XML_WAR_UNDECLARED_ENTITY || e.iCode == XML_ERR_UNDECLARED_ENTITY) {
            TError refused = e;
            refused.sMessage = QStringLiteral("Die Entität \"%1\" ist in der Datei selbst nicht deklariert.").arg(e.sStr1);
            return refused;
        }
    return std::nullopt;
}

} // namespace

xmlDocPtr ParseStream(xmlInputReadCallback read, void* context, const QString& sourceName,
                      const char* encoding)
{
    Init();
    TErrorCapture capture(true);
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
        throw EXMLError(QStringLiteral("Zu wenig Speicher für den XML-Parser."), sourceName);
    const QByteArray url = sourceName.toUtf8();
    int options = ciParseOptions;
    if (encoding)
        options |= XML_PARSE_IGNORE_ENC;
    xmlDocPtr doc = xmlCtxtReadIO(parser, read, nullptr, context, url.isEmpty() ? nullptr : url.constData(),
                                  encoding, options);
    const bool ok = doc && parser->wellFormed && parser->nsWellFormed;
    xmlFreeParserCtxt(parser);
    if (!ok) {
        xmlFreeDoc(doc);
        const TError* e = capture.firstError();
        if (!e)
            throw EXMLError(QStringLiteral("Das Dokument ist nicht wohlgeformt."), sourceName);
        throw EXMLError(e->sMessage, sourceName, e->iLine, e->iColumn);
    }
    if (const std::optional<TError> refused = UndeclaredEntity(capture.errors())) {
        xmlFreeDoc(doc);
        throw EXMLError(refused->sMessage, sourceName, refused->iLine, refused->iColumn);
    }
    return doc;
}

namespace {

// Bytes are handed to the parser piecewise like a file: xmlReadMemory would first copy the
// whole buffer, which for a large document costs both time and as much memory again.
struct TMemoryReader
{
    const char* pData;
    qsizetype iLeft;
};

int ReadMemory(void* context, char* buffer, int len)
{
    auto* reader = static_cast<TMemoryReader*>(context);
    const int n = int(std::min<qsizetype>(len, reader->iLeft));
    memcpy(buffer, reader->pData, size_t(n));
    reader->pData += n;
    reader->iLeft -= n;
    return n;
}

} // namespace

int ReadQFile(void* context, char* buffer, int len)
{
    const qint64 n = static_cast<QFile*>(context)->read(buffer, len);
    return n < 0 ? -1 : int(n);
}

xmlDocPtr ParseBytes(const char* data, qsizetype size, const QString& sourceName, const char* encoding)
{
    TMemoryReader reader{data, size};
    return ParseStream(&ReadMemory, &reader, sourceName, encoding);
}

QString SaveTargetError(const QString& path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return QStringLiteral("Der Ordner \"%1\" existiert nicht.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    if (info.isDir())
        return QStringLiteral("\"%1\" ist ein Ordner.").arg(QDir::toNativeSeparators(path));
    // A write-protected file stays untouched even for a user who could replace it (the
    // administrator): replacing it by rename would otherwise silently ignore the protection.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return QStringLiteral("Die Datei \"%1\" ist schreibgeschützt.").arg(QDir::toNativeSeparators(path));
    return QString();
}

QString WriteError(const QString& path, const QString& reason)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace xmldom

using namespace xmldom;

// ---------------------------------------------------------------------------------------
// EXMLError

namespace {

QString ErrorText(const QString& message, const QString& fileName, int line)
{
    const QString file = QDir::toNativeSeparators(fileName);
    if (!file.isEmpty() && line > 0)
        return QStringLiteral("XML-Fehler in \"%1\", Zeile %2: %3").arg(file).arg(line).arg(message);
    if (!file.isEmpty())
        return QStringLiteral("XML-Fehler in \"%1\": %2").arg(file, message);
    if (line > 0)
        return QStringLiteral("XML-Fehler in Zeile %1: %2").arg(line).arg(message);
    return QStringLiteral("XML-Fehler: %1").arg(message);
}

} // namespace

EXMLError::EXMLError(const QString& message, const QString& fileName, int line, int column)
    : std::runtime_error(ErrorText(message, fileName, line).toStdString()), sMessage(message),
      sFileName(fileName), iLine(line), iColumn(column)
{
}

QString EXMLError::text() const
{
    return ErrorText(sMessage, sFileName, iLine);
}

QString TXMLValidationMessage::text() const
{
    if (iLine > 0)
        return QStringLiteral("Zeile %1: %2").arg(iLine).arg(sMessage);
    return sMessage;
}

// ---------------------------------------------------------------------------------------
// Helpers on the raw tree

namespace {

inline xmlNodePtr N(void* p)
{
    return static_cast<xmlNodePtr>(p);
}

inline const xmlChar* X(const QByteArray& bytes)
{
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

inline bool IsElement(const xmlNode* n)
{
    return n && n->type == XML_ELEMENT_NODE;
}

// An element or attribute name as the callers pass it, split once into prefix and local part.
struct TName
{
    QByteArray sPrefix; // empty without a prefix
    QByteArray sLocal;
    explicit TName(const QString& name)
    {
        const QByteArray utf8 = name.toUtf8();
        const qsizetype colon = utf8.indexOf(':');
        if (colon < 0) {
            sLocal = utf8;
        } else {
            sPrefix = utf8.left(colon);
            sLocal = utf8.mid(colon + 1);
        }
    }
};

// The name an element lookup asks for, split like TName but kept on the stack: the
// lookups run in every loop over the objects of a large network, where a heap copy of the name
// per call costs more than the search.
class TWantedName
{
public:
    explicit TWantedName(const QString& name)
    {
        const qsizetype size = name.size();
        aBuf.resize(size + 1);
        qsizetype i = 0;
        for (; i < size; ++i) {
            const char16_t c = name.at(i).unicode();
            if (c >= 0x80)
                break;
            aBuf[i] = char(c);
        }
        if (i < size) { // not ASCII
            const QByteArray utf8 = name.toUtf8();
            aBuf.resize(utf8.size() + 1);
            std::memcpy(aBuf.data(), utf8.constData(), std::size_t(utf8.size()));
            aBuf[utf8.size()] = '\0';
        } else {
            aBuf[size] = '\0';
        }
        pLocal = aBuf.data();
        if (char* colon = std::strchr(aBuf.data(), ':')) {
            *colon = '\0';
            if (colon != aBuf.data())
                pPrefix = aBuf.data();
            pLocal = colon + 1;
        }
    }
    TWantedName(const TWantedName&) = delete;
    TWantedName& operator=(const TWantedName&) = delete;

    // A qualified name matches by prefix and local part; a plain name matches the local
    // part, which covers both "the qualified name equals it" (no prefix) and "the local
    // name equals it" (any prefix). An empty name matches every element.
    bool matches(const xmlNode* n) const
    {
        if (!*pLocal && !pPrefix)
            return true;
        if (!xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(pLocal)))
            return false;
        if (!pPrefix)
            return true;
        return n->ns && n->ns->prefix && xmlStrEqual(n->ns->prefix, reinterpret_cast<const xmlChar*>(pPrefix));
    }

private:
    QVarLengthArray<char, 64> aBuf;
    const char* pPrefix = nullptr; // null without a prefix
    const char* pLocal = nullptr;
};

bool IsValidName(const QByteArray& local)
{
    return !local.isEmpty() && xmlValidateNCName(X(local), 0) == 0;
}

// Characters XML 1.0 cannot carry (control characters, lone surrogates, U+FFFE/U+FFFF)
// would make the written file unreadable; they are dropped.
QByteArray ToXmlText(const QString& text)
{
    auto allowed = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
               (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    };
    bool clean = true;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && clean; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(c) || !allowed(c))
            clean = false;
    }
    if (clean)
        return text.toUtf8();
    QString filtered;
    filtered.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            filtered.append(text.at(i));
            filtered.append(text.at(i + 1));
            ++i;
        } else if (!QChar::isSurrogate(c) && allowed(c)) {
            filtered.append(text.at(i));
        }
    }
    return filtered.toUtf8();
}

bool SamePrefix(const xmlChar* a, const xmlChar* b)
{
    const bool emptyA = !a || !*a;
    const bool emptyB = !b || !*b;
    if (emptyA || emptyB)
        return emptyA && emptyB;
    return xmlStrEqual(a, b);
}

xmlNsPtr FindDeclaration(xmlNodePtr n, const xmlChar* prefix)
{
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
        if (SamePrefix(ns->prefix, prefix))
            return ns;
    return nullptr;
}

// The default namespace in scope at `n` (null for none or for xmlns="").
xmlNsPtr InScopeDefault(xmlNodePtr n)
{
    if (!IsElement(n))
        return nullptr;
    xmlNsPtr ns = xmlSearchNs(n->doc, n, nullptr);
    return ns && ns->href && *ns->href ? ns : nullptr;
}

// Binds every element (and, for a prefix, attribute) of the subtree of `top` that uses
// `prefix` to `target`, stopping at elements below `top` that declare the prefix themselves.
// This keeps the tree in the state a reader of the written text would build.
void Rebind(xmlNodePtr top, const xmlChar* prefix, xmlNsPtr target)
{
    xmlNodePtr n = top;
    while (n) {
        bool descend = true;
        if (n != top && FindDeclaration(n, prefix))
            descend = false;
        else {
            if (SamePrefix(n->ns ? n->ns->prefix : nullptr, prefix))
                n->ns = target;
            if (prefix && *prefix)
                for (xmlAttrPtr a = n->properties; a; a = a->next)
                    if (a->ns && SamePrefix(a->ns->prefix, prefix))
                        a->ns = target;
        }
        // Next element in document order within the subtree.
        xmlNodePtr next = nullptr;
        if (descend)
            for (next = n->children; next && !IsElement(next); next = next->next) {
            }
        while (!next && n != top) {
            for (next = n->next; next && !IsElement(next); next = next->next) {
            }
            if (!next)
                n = n->parent;
        }
        n = next;
    }
}

xmlAttrPtr FindAttribute(xmlNodePtr n, const TName& name)
{
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (!xmlStrEqual(a->name, X(name.sLocal)))
            continue;
        const xmlChar* prefix = a->ns ? a->ns->prefix : nullptr;
        if (name.sPrefix.isEmpty() ? !prefix : (prefix && xmlStrEqual(prefix, X(name.sPrefix))))
            return a;
    }
    return nullptr;
}

QString NodeContent(xmlNodePtr n)
{
    // The common case, one text child, without the copy libxml2 makes.
    xmlNodePtr c = n->children;
    if (!c)
        return QString();
    if (!c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE))
        return FromXml(c->content);
    xmlChar* content = xmlNodeGetContent(n);
    const QString result = FromXml(content);
    xmlFree(content);
    return result;
}

// A new element for `parent` by the caller's name (see TXMLNode::appendChild); not linked.
xmlNodePtr NewChildElement(xmlNodePtr parent, const QString& qualifiedName)
{
    const TName name(qualifiedName);
    if (!IsValidName(name.sLocal) || (!name.sPrefix.isEmpty() && !IsValidName(name.sPrefix)))
        throw EXMLError(QStringLiteral("Ungültiger Elementname \"%1\".").arg(qualifiedName));
    xmlNsPtr ns = parent->ns;
    if (!name.sPrefix.isEmpty()) {
        ns = xmlSearchNs(parent->doc, parent, X(name.sPrefix));
        if (!ns)
            throw EXMLError(QStringLiteral("Der Namensraum-Präfix \"%1\" ist nicht deklariert.")
                                .arg(QString::fromUtf8(name.sPrefix)));
    }
    xmlNodePtr node = xmlNewDocNode(parent->doc, ns, X(name.sLocal), nullptr);
    if (!node)
        throw EXMLError(QStringLiteral("Zu wenig Speicher für das Element \"%1\".").arg(qualifiedName));
    return node;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TXMLNode

QString TXMLNode::name() const
{
    if (!pNode)
        return QString();
    xmlNodePtr n = N(pNode);
    if (n->ns && n->ns->prefix)
        return FromXml(n->ns->prefix) + QLatin1Char(':') + FromXml(n->name);
    return FromXml(n->name);
}

QString TXMLNode::localName() const
{
    return pNode ? FromXml(N(pNode)->name) : QString();
}

QString TXMLNode::prefix() const
{
    if (!pNode || !N(pNode)->ns || !N(pNode)->ns->prefix)
        return QString();
    return FromXml(N(pNode)->ns->prefix);
}

QString TXMLNode::namespaceURI() const
{
    if (!pNode || !N(pNode)->ns || !N(pNode)->ns->href)
        return QString();
    return FromXml(N(pNode)->ns->href);
}

std::optional<QString> TXMLNode::attribute(const QString& name) const
{
    if (!pNode)
        return std::nullopt;
    xmlAttrPtr a = FindAttribute(N(pNode), TName(name));
    if (!a)
        return std::nullopt;
    xmlNodePtr c = a->children;
    if (!c)
        return QString(QLatin1String(""));
    if (!c->next && c->type == XML_TEXT_NODE)
        return c->content ? FromXml(c->content) : QString(QLatin1String(""));
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    QString result = value ? FromXml(value) : QString(QLatin1String(""));
    xmlFree(value);
    return result;
}

bool TXMLNode::hasAttribute(const QString& name) const
{
    return pNode && FindAttribute(N(pNode), TName(name));
}

QStringList TXMLNode::attributeNames() const
{
    QStringList names;
    if (!pNode)
        return names;
    for (xmlAttrPtr a = N(pNode)->properties; a; a = a->next) {
        if (a->ns && a->ns->prefix)
            names.append(FromXml(a->ns->prefix) + QLatin1Char(':') + FromXml(a->name));
        else
            names.append(FromXml(a->name));
    }
    return names;
}

bool TXMLNode::setAttribute(const QString& name, const QString& value)
{
    if (!pNode)
        return false;
    const TName attr(name);
    if (attr.sPrefix == "xmlns" || (attr.sPrefix.isEmpty() && attr.sLocal == "xmlns"))
        return false;
    if (!IsValidName(attr.sLocal))
        return false;
    xmlNodePtr n = N(pNode);
    xmlNsPtr ns = nullptr;
    if (!attr.sPrefix.isEmpty()) {
        ns = xmlSearchNs(n->doc, n, X(attr.sPrefix));
        if (!ns)
            return false;
    }
    return xmlSetNsProp(n, ns, X(attr.sLocal), X(ToXmlText(value))) != nullptr;
}

bool TXMLNode::removeAttribute(const QString& name)
{
    if (!pNode)
        return false;
    xmlAttrPtr a = FindAttribute(N(pNode), TName(name));
    return a && xmlRemoveProp(a) == 0;
}

void TXMLNode::declareNamespace(const QString& prefix, const QString& uri)
{
    if (!pNode)
        return;
    const QByteArray p = prefix.toUtf8();
    const QByteArray u = uri.toUtf8();
    // xmlns:p="" is not allowed in XML 1.0, and "xml"/"xmlns" are reserved.
    if (!p.isEmpty() && (u.isEmpty() || p == "xml" || p == "xmlns" || !IsValidName(p)))
        return;
    xmlNodePtr n = N(pNode);
    const xmlChar* pp = p.isEmpty() ? nullptr : X(p);
    xmlNsPtr ns = FindDeclaration(n, pp);
    // The same declaration again changes nothing, and the walk through the subtree would cost
    // a whole document's time on every save.
    if (ns && xmlStrEqual(ns->href, X(u)))
        return;
    if (ns) {
        xmlFree(const_cast<xmlChar*>(ns->href));
        ns->href = xmlStrdup(X(u));
    } else {
        ns = xmlNewNs(n, X(u), pp);
        if (!ns)
            return;
    }
    // xmlns="" binds unprefixed names to no namespace.
    Rebind(n, pp, u.isEmpty() ? nullptr : ns);
}

bool TXMLNode::removeEmptyNamespaceDeclaration()
{
    if (!pNode)
        return false;
    xmlNodePtr n = N(pNode);
    xmlNsPtr prev = nullptr;
    for (xmlNsPtr ns = n->nsDef; ns; prev = ns, ns = ns->next) {
        if (ns->prefix || (ns->href && *ns->href))
            continue;
        if (prev)
            prev->next = ns->next;
        else
            n->nsDef = ns->next;
        ns->next = nullptr;
        Rebind(n, nullptr, InScopeDefault(n->parent));
        xmlFreeNs(ns);
        return true;
    }
    return false;
}

QList<std::pair<QString, QString>> TXMLNode::namespaceDeclarations() const
{
    QList<std::pair<QString, QString>> result;
    if (!pNode)
        return result;
    for (xmlNsPtr ns = N(pNode)->nsDef; ns; ns = ns->next)
        result.append({FromXml(ns->prefix), FromXml(ns->href)});
    return result;
}

TXMLNode TXMLNode::parent() const
{
    if (!pNode)
        return TXMLNode();
    xmlNodePtr p = N(pNode)->parent;
    return IsElement(p) ? TXMLNode(p) : TXMLNode();
}

TXMLNode TXMLNode::firstChildElement(const QString& name) const
{
    if (!pNode)
        return TXMLNode();
    const TWantedName wanted(name);
    for (xmlNodePtr c = N(pNode)->children; c; c = c->next)
        if (IsElement(c) && wanted.matches(c))
            return TXMLNode(c);
    return TXMLNode();
}

TXMLNode TXMLNode::lastChildElement(const QString& name) const
{
    if (!pNode)
        return TXMLNode();
    const TWantedName wanted(name);
    for (xmlNodePtr c = N(pNode)->last; c; c = c->prev)
        if (IsElement(c) && wanted.matches(c))
            return TXMLNode(c);
    return TXMLNode();
}

TXMLNode TXMLNode::nextSiblingElement(const QString& name) const
{
    if (!pNode)
        return TXMLNode();
    const TWantedName wanted(name);
    for (xmlNodePtr c = N(pNode)->next; c; c = c->next)
        if (IsElement(c) && wanted.matches(c))
            return TXMLNode(c);
    return TXMLNode();
}

TXMLNode TXMLNode::previousSiblingElement(const QString& name) const
{
    if (!pNode)
        return TXMLNode();
    const TWantedName wanted(name);
    for (xmlNodePtr c = N(pNode)->prev; c; c = c->prev)
        if (IsElement(c) && wanted.matches(c))
            return TXMLNode(c);
    return TXMLNode();
}

TXMLNode TXMLNode::firstChildElementNS(const QString& namespaceURI, const QString& localName) const
{
    if (!pNode)
        return TXMLNode();
    const QByteArray uri = namespaceURI.toUtf8();
    const QByteArray local = localName.toUtf8();
    for (xmlNodePtr c = N(pNode)->children; c; c = c->next) {
        if (!IsElement(c) || !xmlStrEqual(c->name, X(local)))
            continue;
        const bool noNamespace = !c->ns || !c->ns->href || !*c->ns->href;
        if (uri.isEmpty() ? noNamespace : (!noNamespace && xmlStrEqual(c->ns->href, X(uri))))
            return TXMLNode(c);
    }
    return TXMLNode();
}

QList<TXMLNode> TXMLNode::childElements(const QString& name) const
{
    QList<TXMLNode> result;
    if (!pNode)
        return result;
    const TWantedName wanted(name);
    for (xmlNodePtr c = N(pNode)->children; c; c = c->next)
        if (IsElement(c) && wanted.matches(c))
            result.append(TXMLNode(c));
    return result;
}

int TXMLNode::childElementCount() const
{
    int count = 0;
    if (pNode)
        for (xmlNodePtr c = N(pNode)->children; c; c = c->next)
            count += IsElement(c) ? 1 : 0;
    return count;
}

bool TXMLNode::hasChildNodes() const
{
    return pNode && N(pNode)->children;
}

bool TXMLNode::isTextElement() const
{
    if (!pNode || !N(pNode)->children)
        return false;
    for (xmlNodePtr c = N(pNode)->children; c; c = c->next)
        if (c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE)
            return false;
    return true;
}

TXMLNode TXMLNode::appendChild(const QString& name)
{
    if (!pNode)
        return TXMLNode();
    xmlNodePtr node = NewChildElement(N(pNode), name);
    return TXMLNode(xmlAddChild(N(pNode), node));
}

TXMLNode TXMLNode::appendChildNS(const QString& namespaceURI, const QString& qualifiedName)
{
    if (!pNode)
        return TXMLNode();
    xmlNodePtr parent = N(pNode);
    const TName name(qualifiedName);
    const QByteArray uri = namespaceURI.toUtf8();
    if (!IsValidName(name.sLocal) || (!name.sPrefix.isEmpty() && !IsValidName(name.sPrefix)) ||
        (uri.isEmpty() && !name.sPrefix.isEmpty()))
        throw EXMLError(QStringLiteral("Ungültiger Elementname \"%1\".").arg(qualifiedName));
    xmlNodePtr node = xmlNewDocNode(parent->doc, nullptr, X(name.sLocal), nullptr);
    if (!node)
        throw EXMLError(QStringLiteral("Zu wenig Speicher für das Element \"%1\".").arg(qualifiedName));
    if (uri.isEmpty()) {
        // Without a namespace below a default namespace only with xmlns="".
        if (InScopeDefault(parent))
            xmlNewNs(node, X(QByteArray("")), nullptr);
    } else {
        xmlNsPtr ns = nullptr;
        if (name.sPrefix.isEmpty()) {
            ns = xmlSearchNsByHref(parent->doc, parent, X(uri));
        } else {
            ns = xmlSearchNs(parent->doc, parent, X(name.sPrefix));
            if (ns && !xmlStrEqual(ns->href, X(uri)))
                ns = nullptr;
        }
        if (!ns)
            ns = xmlNewNs(node, X(uri), name.sPrefix.isEmpty() ? nullptr : X(name.sPrefix));
        node->ns = ns;
    }
    return TXMLNode(xmlAddChild(parent, node));
}

TXMLNode TXMLNode::insertChildBefore(const QString& name, const TXMLNode& before)
{
    if (!pNode)
        return TXMLNode();
    if (before.isNull())
        return appendChild(name);
    if (N(before.pNode)->parent != N(pNode))
        return TXMLNode();
    xmlNodePtr node = NewChildElement(N(pNode), name);
    return TXMLNode(xmlAddPrevSibling(N(before.pNode), node));
}

bool TXMLNode::removeChild(const TXMLNode& child)
{
    if (!pNode || child.isNull() || N(child.pNode)->parent != N(pNode))
        return false;
    xmlNodePtr c = N(child.pNode);
    xmlUnlinkNode(c);
    xmlFreeNode(c);
    return true;
}

QString TXMLNode::text() const
{
    return pNode ? NodeContent(N(pNode)) : QString();
}

bool TXMLNode::hasText(const QString& value) const
{
    const xmlNode* c = pNode ? N(pNode)->children : nullptr;
    if (!c)
        return value.isEmpty();
    if (!c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)) {
        if (!c->content)
            return value.isEmpty();
        return QAnyStringView::equal(value, QUtf8StringView(reinterpret_cast<const char*>(c->content)));
    }
    return text() == value;
}

void TXMLNode::setText(const QString& text)
{
    if (!pNode)
        return;
    xmlNodePtr n = N(pNode);
    // Not xmlNodeSetContent: it would read "&" in the value as the start of a reference.
    xmlNodePtr old = n->children;
    n->children = nullptr;
    n->last = nullptr;
    for (xmlNodePtr c = old; c; c = c->next)
        c->parent = nullptr;
    xmlFreeNodeList(old);
    if (text.isEmpty())
        return;
    const QByteArray utf8 = ToXmlText(text);
    xmlAddChild(n, xmlNewDocTextLen(n->doc, X(utf8), int(utf8.size())));
}

int TXMLNode::lineNumber() const
{
    if (!pNode)
        return 0;
    const long line = xmlGetLineNo(N(pNode));
    return line > 0 && line <= INT_MAX ? int(line) : 0;
}

// ---------------------------------------------------------------------------------------
// TXMLDocument

struct TXMLDocument::TPrivate
{
    xmlDocPtr pDoc = nullptr;
    QString sFileName;

    TPrivate() { reset(nullptr); }
    ~TPrivate() { xmlFreeDoc(pDoc); }
    TPrivate(const TPrivate&) = delete;
    TPrivate& operator=(const TPrivate&) = delete;

    // Takes over `doc` (a new empty document for nullptr) and frees the old one.
    void reset(xmlDocPtr doc)
    {
        if (!doc) {
            Init();
            doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
            if (!doc)
                throw std::bad_alloc();
        }
        xmlFreeDoc(pDoc);
        pDoc = doc;
    }
};

TXMLDocument::TXMLDocument() : d(std::make_unique<TPrivate>()) {}

TXMLDocument::~TXMLDocument() = default;

TXMLDocument::TXMLDocument(TXMLDocument&& other) noexcept : d(std::move(other.d)) {}

TXMLDocument& TXMLDocument::operator=(TXMLDocument&& other) noexcept
{
    d = std::move(other.d);
    return *this;
}

void TXMLDocument::clear()
{
    if (!d)
        d = std::make_unique<TPrivate>();
    d->reset(nullptr);
    d->sFileName.clear();
}

bool TXMLDocument::isEmpty() const
{
    return !d || !d->pDoc->children;
}

namespace {

// Raises, and frees the tree, when a document with a DOCTYPE would not read back once
// written. The declarations of a DTD hold names, literals and content models that cannot
// become character references, so one outside Latin-1 would make the written file
// unreadable. ISYBAU files carry no DOCTYPE and never pay for this check.
void RefuseUnwritableDtd(xmlDocPtr doc, const QString& sourceName);

} // namespace

void TXMLDocument::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EXMLError(QStringLiteral("Die Datei kann nicht geöffnet werden: %1").arg(file.errorString()),
                        path);
    // Read piecewise as the parser needs it: the file is never held twice in memory.
    xmlDocPtr doc = ParseStream(&ReadQFile, &file, path, nullptr);
    RefuseUnwritableDtd(doc, path);
    if (!d)
        d = std::make_unique<TPrivate>();
    d->reset(doc);
    d->sFileName = path;
}

void TXMLDocument::loadFromBytes(const QByteArray& data, const QString& sourceName)
{
    xmlDocPtr doc = ParseBytes(data.constData(), data.size(), sourceName, nullptr);
    RefuseUnwritableDtd(doc, sourceName);
    if (!d)
        d = std::make_unique<TPrivate>();
    d->reset(doc);
    d->sFileName.clear();
}

void TXMLDocument::setXml(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    xmlDocPtr doc = ParseBytes(utf8.constData(), utf8.size(), QString(), "UTF-8");
    RefuseUnwritableDtd(doc, QString());
    if (!d)
        d = std::make_unique<TPrivate>();
    d->reset(doc);
}

namespace {

// True when a UTF-8 name holds only Latin-1 characters (lead bytes 0xC2 and 0xC3 cover
// U+0080 to U+00FF; any higher lead byte starts a character beyond Latin-1).
bool IsLatin1Name(const xmlChar* name)
{
    for (const xmlChar* p = name; p && *p; ++p)
        if (*p >= 0xC4 && *p < 0xF8)
            return false;
    return true;
}

// The first element, attribute or prefix name that ISO-8859-1 cannot carry. Text becomes a
// character reference, but a name cannot: libxml2 would write one anyway and the file could
// never be read again. Empty when every name can be written.
QString UnwritableName(xmlDocPtr doc)
{
    auto check = [](const xmlChar* name) { return IsLatin1Name(name) ? QString() : QString::fromUtf8(reinterpret_cast<const char*>(name)); };
    xmlNodePtr n = xmlDocGetRootElement(doc);
    while (n) {
        if (n->type == XML_ELEMENT_NODE || n->type == XML_PI_NODE) {
            QString bad = check(n->name);
            if (bad.isEmpty() && n->ns)
                bad = check(n->ns->prefix);
            for (xmlNsPtr ns = n->type == XML_ELEMENT_NODE ? n->nsDef : nullptr; bad.isEmpty() && ns; ns = ns->next)
                bad = check(ns->prefix);
            for (xmlAttrPtr a = n->type == XML_ELEMENT_NODE ? n->properties : nullptr; bad.isEmpty() && a; a = a->next) {
                bad = check(a->name);
                if (bad.isEmpty() && a->ns)
                    bad = check(a->ns->prefix);
            }
            if (!bad.isEmpty())
                return bad;
        }
        // Depth-first without recursion: down, else along, else up and along.
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        while (n && !n->next)
            n = (n->parent && n->parent->type != XML_DOCUMENT_NODE) ? n->parent : nullptr;
        if (n)
            n = n->next;
    }
    return QString();
}

// Serialises with the declaration the program's files carry. The indentation settings are
// per thread in libxml2, so they are set right before each save.
bool Serialize(xmlDocPtr doc, xmlOutputWriteCallback write, void* context, QString* error)
{
    Init();
    const QString badName = UnwritableName(doc);
    if (!badName.isEmpty()) {
        if (error)
            *error = QStringLiteral("Der Name \"%1\" enthält Zeichen, die in ISO-8859-1 nicht geschrieben werden "
                                    "können.").arg(badName);
        return false;
    }
    xmlIndentTreeOutput = 1;
    xmlTreeIndentString = " ";
    xmlSaveNoEmptyTags = 0;
    doc->standalone = 1;
    if (!doc->version || !xmlStrEqual(doc->version, reinterpret_cast<const xmlChar*>("1.0"))) {
        xmlFree(const_cast<xmlChar*>(doc->version));
        doc->version = xmlStrdup(reinterpret_cast<const xmlChar*>("1.0"));
    }
    TErrorCapture capture(false);
    xmlSaveCtxtPtr save = xmlSaveToIO(write, nullptr, context, "ISO-8859-1", XML_SAVE_FORMAT);
    if (!save) {
        if (error)
            *error = QStringLiteral("Der XML-Ausgabekanal kann nicht angelegt werden.");
        return false;
    }
    const long written = xmlSaveDoc(save, doc);
    const int closed = xmlSaveClose(save);
    if (written < 0 || closed < 0) {
        if (error) {
            const TError* e = capture.firstError();
            *error = e ? e->sMessage : QStringLiteral("Fehler beim Schreiben des XML-Dokuments.");
        }
        return false;
    }
    return true;
}

int WriteToByteArray(void* context, const char* buffer, int len)
{
    static_cast<QByteArray*>(context)->append(buffer, len);
    return len;
}

void RefuseUnwritableDtd(xmlDocPtr doc, const QString& sourceName)
{
    if (!doc->intSubset && !doc->extSubset)
        return;
    QByteArray written;
    QString reason;
    if (Serialize(doc, &WriteToByteArray, &written, &reason)) {
        try {
            xmlFreeDoc(ParseBytes(written.constData(), written.size(), QString(), nullptr));
            return;
        } catch (const EXMLError& e) {
            reason = e.message();
        }
    }
    xmlFreeDoc(doc);
    throw EXMLError(QStringLiteral("Die DOCTYPE-Deklaration ließe sich nicht wieder lesbar speichern (%1).").arg(reason),
                    sourceName);
}

int WriteToSaveFile(void* context, const char* buffer, int len)
{
    auto* file = static_cast<QSaveFile*>(context);
    return file->write(buffer, len) == len ? len : -1;
}

} // namespace

QByteArray TXMLDocument::toBytes() const
{
    QByteArray bytes;
    if (!d)
        return bytes;
    QString error;
    if (!Serialize(d->pDoc, &WriteToByteArray, &bytes, &error))
        throw EXMLError(error);
    return bytes;
}

QString TXMLDocument::toXml() const
{
    return QString::fromLatin1(toBytes());
}

QString TXMLDocument::formatXml(const QString& text)
{
    TXMLDocument doc;
    doc.setXml(text);
    return doc.toXml();
}

bool TXMLDocument::saveToFile(const QString& path, QString* errorMessage)
{
    auto fail = [errorMessage](const QString& message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    if (!d)
        return fail(QStringLiteral("Das XML-Dokument ist leer."));
    const QString target = SaveTargetError(path);
    if (!target.isEmpty())
        return fail(target);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(WriteError(path, file.errorString()));
    QString error;
    if (!Serialize(d->pDoc, &WriteToSaveFile, &file, &error)) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : error;
        file.cancelWriting();
        return fail(WriteError(path, reason));
    }
    if (!file.commit())
        return fail(WriteError(path, file.errorString()));
    d->sFileName = path;
    return true;
}

QString TXMLDocument::fileName() const
{
    return d ? d->sFileName : QString();
}

TXMLNode TXMLDocument::root() const
{
    return d ? TXMLNode(xmlDocGetRootElement(d->pDoc)) : TXMLNode();
}

TXMLNode TXMLDocument::createRoot(const QString& qualifiedName, const QString& namespaceURI)
{
    if (!d)
        d = std::make_unique<TPrivate>();
    const TName name(qualifiedName);
    const QByteArray uri = namespaceURI.toUtf8();
    if (!IsValidName(name.sLocal) ||
        (!name.sPrefix.isEmpty() && (!IsValidName(name.sPrefix) || uri.isEmpty())))
        throw EXMLError(QStringLiteral("Ungültiger Elementname \"%1\".").arg(qualifiedName));
    xmlNodePtr node = xmlNewDocNode(d->pDoc, nullptr, X(name.sLocal), nullptr);
    if (!node)
        throw std::bad_alloc();
    if (!uri.isEmpty())
        node->ns = xmlNewNs(node, X(uri), name.sPrefix.isEmpty() ? nullptr : X(name.sPrefix));
    xmlNodePtr old = xmlDocSetRootElement(d->pDoc, node);
    if (old) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    return TXMLNode(node);
}

TXMLNode TXMLDocument::topLevelElement(const QString& name) const
{
    if (!d)
        return TXMLNode();
    const TWantedName wanted(name);
    for (xmlNodePtr c = d->pDoc->children; c; c = c->next)
        if (IsElement(c) && wanted.matches(c))
            return TXMLNode(c);
    return TXMLNode();
}

TXMLNode TXMLDocument::topLevelElementNS(const QString& namespaceURI, const QString& localName) const
{
    if (!d)
        return TXMLNode();
    xmlNodePtr rootNode = xmlDocGetRootElement(d->pDoc);
    if (!rootNode)
        return TXMLNode();
    const QByteArray uri = namespaceURI.toUtf8();
    if (!xmlStrEqual(rootNode->name, X(localName.toUtf8())))
        return TXMLNode();
    const bool noNamespace = !rootNode->ns || !rootNode->ns->href || !*rootNode->ns->href;
    if (uri.isEmpty() ? noNamespace : (!noNamespace && xmlStrEqual(rootNode->ns->href, X(uri))))
        return TXMLNode(rootNode);
    return TXMLNode();
}

QList<TXMLValidationMessage> TXMLDocument::validate(const QString& schemaPath) const
{
    // Validated as written, so the lines of the messages are those of the saved file and
    // of the viewer's text, not of the file the document once came from.
    const QByteArray bytes = toBytes();
    return ValidateParsed(ParseBytes(bytes.constData(), bytes.size(), QString(), nullptr), QString(),
                          schemaPath);
}
