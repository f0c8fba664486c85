#pragma once

#include "model/xml_dom.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

// The streaming part of the DOM engine, for files too large to hold as a tree: the project
// file with its coordinate list is the case that needs it (100,000 points are some 60 MB of
// XML, and the tree of that is more than a gigabyte).
//
// TXMLStreamReader parses a file in chunks and hands its elements and texts to a handler as
// they go by; TXMLStreamWriter writes elements and texts straight into the file. Both follow
// the rules of TXMLDocument, so a file read or written here is read or written exactly as
// through the tree: the same encodings, the same errors, the same bytes.

// Receives what TXMLStreamReader finds, in document order. Names and texts are UTF-8 and
// valid only during the call. A handler may throw; reading stops and the exception goes on
// to the caller of the reader.
class TXMLStreamHandler
{
public:
    virtual ~TXMLStreamHandler();
    // An element begins; `localName` is its name without a namespace prefix, the name the
    // tree's child lookups match.
    virtual void startElement(QByteArrayView localName) = 0;
    // Text inside the innermost open element (character data, references and CDATA, as
    // the tree would hold it). The text of one element may come in several pieces.
    virtual void characters(QByteArrayView text) = 0;
    // The innermost open element ends.
    virtual void endElement() = 0;
};

// Reads an XML text piece by piece and reports its elements and texts. Reading follows the
// DOM engine's rules: the file's own encoding declaration is honoured (UTF-8 without one),
// the network is never touched, no DTD or external entity is loaded, and whitespace that only
// separates elements is dropped by the same rule the tree uses, so every element's text is
// the text TXMLNode::text() gives for it. Comments and processing instructions are passed
// over; attributes are not reported.
class TXMLStreamReader
{
public:
    // Raises EXMLError as TXMLDocument::loadFromFile does: a file that cannot be opened, or
    // that is not (namespace) well-formed, with the parser's first message, the file name
    // and the line. The handler may have received the events up to the error, so it must
    // not take anything over before the reading has come to its end.
    static void readFile(const QString& path, TXMLStreamHandler& handler);
    // The same for bytes in memory; `sourceName` names them in messages.
    static void readBytes(QByteArrayView data, TXMLStreamHandler& handler,
                          const QString& sourceName = QString());
};

// Writes an XML document element by element, byte for byte as TXMLDocument would save the
// same tree: declaration version 1.0, encoding ISO-8859-1, standalone "yes"; one element per
// line, indented by one blank per level; an element without content as <Name/>; text with
// &, < and > escaped, a carriage return as &#13;, characters outside Latin-1 as decimal
// character references and characters XML cannot carry left out.
//
// An element holds either child elements or text. Text written into an element before any
// child element makes its content mixed, which (as in the tree) is written without line
// breaks and indentation; text after a child element of a formatted element is refused, the
// tree cannot hold it either.
//
// Element names are the program's own names: plain ASCII XML names without a prefix.
class TXMLStreamWriter
{
public:
    // A writer that collects the document in memory (see bytes()).
    TXMLStreamWriter();
    // An unfinished file is thrown away: the previous file stays as it was.
    ~TXMLStreamWriter();
    TXMLStreamWriter(const TXMLStreamWriter&) = delete;
    TXMLStreamWriter& operator=(const TXMLStreamWriter&) = delete;

    // Writes into `path` instead, safely: into a temporary file in the target's folder that
    // replaces the target only when finish() succeeds. Returns false with a German reason
    // (errorString) for a missing folder, a folder in place of the file, a write-protected
    // file or a file that cannot be created.
    bool open(const QString& path);

    void startElement(QLatin1StringView name);
    void endElement();
    // <name>text</name>, or <name/> for an empty text.
    void writeTextElement(QLatin1StringView name, QStringView text);
    void writeTextElement(QLatin1StringView name, QLatin1StringView text);
    // Text inside the open element (see above for mixed content).
    void writeCharacters(QStringView text);

    // Closes the elements still open and ends the document; a file is flushed and put in
    // place of the target. Returns false with a German reason when anything could not be
    // written; the target then stays as it was.
    bool finish();

    // The document written so far (memory writer only).
    const QByteArray& bytes() const;
    // The reason of the last failure.
    QString errorString() const;

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
