#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

// The XML DOM engine: every XML file of the program (the ISYBAU document, the project file,
// foreign ISYBAU files, coordinate files) is read and written through these classes. They
// sit on libxml2; no other part of the program sees a libxml2 type.
//
// Reading honours the file's own encoding declaration (a file without one must be UTF-8).
// Writing always produces version 1.0, encoding ISO-8859-1, standalone "yes", one blank per
// indentation level; characters outside Latin-1 become character references (&#8364;).
// Parsing never touches the network and never loads a DTD or an external entity.

// A document that is not well-formed (or not readable), with the parser's message.
class EXMLError : public std::runtime_error
{
public:
    EXMLError(const QString& message, const QString& fileName = QString(), int line = 0, int column = 0);

    // The parser's own message, without file name and line.
    const QString& message() const { return sMessage; }
    // Empty when the text did not come from a file.
    const QString& fileName() const { return sFileName; }
    // 1-based; 0 when the error has no position (a missing file, a failed conversion).
    int line() const { return iLine; }
    int column() const { return iColumn; }
    // The German text for the user and the log: file, line and message.
    QString text() const;

private:
    QString sMessage;
    QString sFileName;
    int iLine;
    int iColumn;
};

class TXMLDocument;

// A handle to an element of a TXMLDocument: cheap to copy, compared by identity. A null
// handle stands for "no such element"; every query on it returns an empty result and every
// change on it does nothing. A handle dangles once its element is removed or its document is
// cleared, reloaded or destroyed: keep handles only as long as the tree stays as it is.
class TXMLNode
{
public:
    TXMLNode() = default;

    bool isNull() const { return pNode == nullptr; }
    explicit operator bool() const { return pNode != nullptr; }
    bool operator==(const TXMLNode& other) const { return pNode == other.pNode; }
    bool operator!=(const TXMLNode& other) const { return pNode != other.pNode; }

    // The name as written in the file ("isy:Schacht" or "Schacht"), the part after the
    // prefix, the prefix ("" without one) and the namespace URI ("" without a namespace).
    QString name() const;
    QString localName() const;
    QString prefix() const;
    QString namespaceURI() const;

    // Attributes by name as written ("code", "xsi:type"); namespace declarations are not
    // attributes here. An attribute that is not set reads as std::nullopt, not as "".
    std::optional<QString> attribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    QStringList attributeNames() const;
    // Sets or adds the attribute. A prefix must be declared in scope; "xmlns" is refused
    // (use declareNamespace). Returns false when nothing was set.
    bool setAttribute(const QString& name, const QString& value);
    // Returns whether the attribute existed.
    bool removeAttribute(const QString& name);

    // Writes xmlns="uri" (empty prefix) or xmlns:prefix="uri" on this element. Elements of
    // this subtree that use the prefix (for the empty prefix: elements without a prefix)
    // and have no nearer declaration of it move into the namespace, exactly as they would
    // when the written text is read back. An existing declaration of the prefix on this
    // element gets the new URI.
    void declareNamespace(const QString& prefix, const QString& uri);
    // Removes an empty default declaration (xmlns="") from this element; the element and
    // its unprefixed descendants fall back to the default namespace in scope of the parent.
    // Returns whether there was such a declaration.
    bool removeEmptyNamespaceDeclaration();
    // The namespace declarations written on this element, as prefix → URI pairs.
    QList<std::pair<QString, QString>> namespaceDeclarations() const;

    // Tree walking. Children lookups match an element whose qualified name or local name
    // equals `name`; an empty name matches every element. Only elements are visited:
    // text, comments and processing instructions are skipped.
    TXMLNode parent() const;
    TXMLNode firstChildElement(const QString& name = QString()) const;
    TXMLNode lastChildElement(const QString& name = QString()) const;
    TXMLNode nextSiblingElement(const QString& name = QString()) const;
    TXMLNode previousSiblingElement(const QString& name = QString()) const;
    // By namespace URI and local name; an empty URI finds only an element without namespace.
    TXMLNode firstChildElementNS(const QString& namespaceURI, const QString& localName) const;
    QList<TXMLNode> childElements(const QString& name = QString()) const;
    int childElementCount() const;
    // Any child node, text included.
    bool hasChildNodes() const;
    // True for an element whose children are all text (at least one): <Name>Text</Name>.
    bool isTextElement() const;

    // New elements. A name without a prefix is created in this element's namespace (with
    // its prefix, if it has one), so a child of a namespaced element never gets xmlns="".
    // A name with a prefix takes the namespace that prefix is bound to here; an unbound
    // prefix raises EXMLError. The child is appended as the last child.
    TXMLNode appendChild(const QString& name);
    // In an explicit namespace (an empty URI gives an element without namespace, with
    // xmlns="" if needed); the declaration is added to the new element when the namespace is
    // not in scope.
    TXMLNode appendChildNS(const QString& namespaceURI, const QString& qualifiedName);
    // As appendChild, but placed before `before`, which must be a child of this element;
    // a null `before` appends. Returns a null node when `before` is not a child here.
    TXMLNode insertChildBefore(const QString& name, const TXMLNode& before);
    // Unlinks and frees the child (and invalidates every handle into it). Returns false when
    // `child` is not a child of this element. The other children keep their order.
    bool removeChild(const TXMLNode& child);

    // The text of the element and its descendants; "" for an empty element.
    QString text() const;
    // Whether text() equals `value`, without making a copy of the text (for searches through
    // many elements).
    bool hasText(const QString& value) const;
    // Replaces the whole content by one text node ("" leaves the element empty).
    void setText(const QString& text);

    // The line the element started on in the text it was parsed from; 0 for a new element.
    int lineNumber() const;

private:
    friend class TXMLDocument;
    explicit TXMLNode(void* node) : pNode(node) {}
    void* pNode = nullptr;
};

// One message of a schema validation.
struct TXMLValidationMessage
{
    int iLine = 0;    // 1-based; 0 when the message has no position
    QString sMessage; // the validator's own text
    // "Zeile 12: ..." (or the bare message without a position).
    QString text() const;
};

// An XML document. A new document is empty (no nodes); it is filled by loading or by
// createRoot. The document owns its tree; copying is not possible, moving is.
class TXMLDocument
{
public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(TXMLDocument&& other) noexcept;
    TXMLDocument& operator=(TXMLDocument&& other) noexcept;
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    // Drops every node; the document is empty afterwards.
    void clear();
    bool isEmpty() const;

    // Replace the tree by the parse of a file / bytes / text. On any error EXMLError is
    // raised and the document keeps its previous tree. Bytes are read by their own encoding
    // declaration (UTF-8 without one); a QString is already decoded, so any declared
    // encoding in it is ignored.
    void loadFromFile(const QString& path);
    void loadFromBytes(const QByteArray& data, const QString& sourceName = QString());
    void setXml(const QString& text);

    // The serialised document as written to a file: ISO-8859-1 bytes, and the same text as
    // a string (the declaration still names ISO-8859-1; characters outside Latin-1 appear as
    // character references). An empty document gives just the declaration.
    QByteArray toBytes() const;
    QString toXml() const;
    // Pretty-prints an XML text (one node per line, one blank per level); raises EXMLError
    // when the text is not well-formed.
    static QString formatXml(const QString& text);

    // Writes the document safely: into a temporary file in the target's folder, renamed over
    // the target only when everything was written. A missing folder, a read-only target or
    // a failed write leaves any previous file untouched and returns false with a German
    // reason in `errorMessage`.
    bool saveToFile(const QString& path, QString* errorMessage = nullptr);

    // The file this document was last loaded from or saved to ("" otherwise).
    QString fileName() const;

    // The root element (null for an empty document).
    TXMLNode root() const;
    // Makes a new root element, replacing the old tree's root. With a namespace URI, the
    // root is put into it and declares it (a prefixed name declares its prefix).
    TXMLNode createRoot(const QString& name, const QString& namespaceURI = QString());
    // The top-level element of that name: qualified or local name; the ...NS form also
    // checks the namespace URI ("" = without namespace).
    TXMLNode topLevelElement(const QString& name) const;
    TXMLNode topLevelElementNS(const QString& namespaceURI, const QString& localName) const;

    // Validates the document, as it would be written, against an XML schema. The lines of
    // the messages are those of toXml(). An empty list means valid. A schema that cannot be
    // read raises EXMLError.
    QList<TXMLValidationMessage> validate(const QString& schemaPath) const;

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};

// Validates a file against an XML schema; the lines are the file's. An empty list means
// valid. A file that is not well-formed, or a schema that cannot be read, raises EXMLError.
// Compiled schemas are kept per path for the rest of the run (reloaded when the schema
// file changes).
QList<TXMLValidationMessage> ValidateXMLFile(const QString& xmlPath, const QString& schemaPath);
