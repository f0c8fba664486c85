#include "model/xml_dom_stream.h"

#include "model/xml_dom_p.h"

#include <libxml/SAX2.h>

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

using namespace xmldom;

TXMLStreamHandler::~TXMLStreamHandler() = default;

// ---------------------------------------------------------------------------------------
// Reading

namespace {

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsAllBlank(const xmlChar* text, int len)
{
    for (int i = 0; i < len; ++i)
        if (!IsBlank(char(text[i])))
            return false;
    return true;
}

QByteArrayView View(const xmlChar* text, int len)
{
    return QByteArrayView(reinterpret_cast<const char*>(text), len);
}

// Runs libxml2's SAX2 parser and passes on what the tree would hold.
//
// Whitespace: the tree is parsed without "blank" text nodes, and libxml2 decides what is
// blank by looking at the nodes it has built and at the character after the whitespace.
// No tree is built here, so the same decision is taken from the events: a run of whitespace
// is held back until the next event shows what follows it, and each open element remembers
// what kind of children it has had. Elements and texts inside an entity's replacement text
// belong to the entity reference in the tree, so their texts count but their elements are
// not reported, just as the tree's child lookups do not see them.
class TSaxReader
{
public:
    explicit TSaxReader(TXMLStreamHandler& handler) : fHandler(handler) {}

    void run(const QString& sourceName, const std::function<qsizetype(char*, qsizetype)>& read);

private:
    struct TOpen
    {
        bool bPreserve = false;  // xml:space="preserve" in scope: whitespace is always text
        bool bBlankText = false; // see text(): from now on whitespace is text
        bool bHasChild = false;
        bool bFirstText = false; // the first child is text
        bool bLastText = false;  // the last child so far is text
    };

    // libxml2's own handlers (document type, entities) need the parser context as their
    // context, so the reader travels in its _private field. That field is handed on to the
    // parser contexts of entity texts, whose events come with their own context.
    static TSaxReader* Self(void* context)
    {
        return static_cast<TSaxReader*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }
    static void OnStartElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                               const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                               int attributeCount, int defaultedCount, const xmlChar** attributes);
    static void OnEndElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                             const xmlChar* uri);
    static void OnCharacters(void* context, const xmlChar* text, int len);
    static void OnCData(void* context, const xmlChar* text, int len);
    static void OnComment(void* context, const xmlChar* text);
    static void OnProcessingInstruction(void* context, const xmlChar* target, const xmlChar* data);
    static void OnReference(void* context, const xmlChar* name);

    // Calls `f` unless an earlier callback failed; a failure stops the parser and is kept
    // for the caller (an exception must not unwind through libxml2).
    template <typename F> void guarded(F&& f)
    {
        if (fException)
            return;
        try {
            f();
        } catch (...) {
            fException = std::current_exception();
            xmlStopParser(pParser);
        }
    }

    // True for an event from an entity's replacement text.
    bool inEntity(void* context) const { return context != pParser; }
    // The held-back whitespace is followed by markup (`endOfElement`: the end tag of the
    // element it stands in); decides whether the tree would keep it.
    void settlePending(bool endOfElement);
    // The held-back whitespace is followed by text or a reference: it is text.
    void keepPending();
    void text(QByteArrayView text);
    void otherChild();

    TXMLStreamHandler& fHandler;
    xmlParserCtxtPtr pParser = nullptr;
    std::exception_ptr fException;
    std::vector<TOpen> fOpen;
    std::string sPending; // whitespace not yet decided
};

void TSaxReader::settlePending(bool endOfElement)
{
    if (sPending.empty())
        return;
    const TOpen& e = fOpen.back();
    if ((endOfElement && !e.bHasChild) || e.bFirstText || e.bLastText)
        text(QByteArrayView(sPending.data(), qsizetype(sPending.size())));
    sPending.clear();
}

void TSaxReader::keepPending()
{
    if (sPending.empty())
        return;
    text(QByteArrayView(sPending.data(), qsizetype(sPending.size())));
    sPending.clear();
}

void TSaxReader::text(QByteArrayView text)
{
    TOpen& e = fOpen.back();
    if (!e.bHasChild)
        e.bFirstText = true;
    e.bHasChild = true;
    e.bLastText = true;
    // libxml2 stops dropping whitespace in an element once it has passed text there that
    // began with whitespace or that took its slow path (any byte outside ASCII).
    if (IsBlank(text.front()) ||
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        e.bBlankText = true;
    fHandler.characters(text);
}

void TSaxReader::otherChild()
{
    if (fOpen.empty())
        return;
    fOpen.back().bHasChild = true;
    fOpen.back().bLastText = false;
}

void TSaxReader::OnStartElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                                const xmlChar**, int attributeCount, int, const xmlChar** attributes)
{
    TSaxReader* self = Self(context);
    self->guarded([&] {
        if (self->inEntity(context)) {
            self->keepPending();
            return;
        }
        TOpen element;
        if (!self->fOpen.empty()) {
            self->settlePending(false);
            self->otherChild();
            element.bPreserve = self->fOpen.back().bPreserve;
        }
        // Five pointers per attribute: local name, prefix, URI, value, end of value.
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i;
            if (a[1] && xmlStrEqual(a[1], BAD_CAST "xml") && xmlStrEqual(a[0], BAD_CAST "space")) {
                const QByteArrayView value(reinterpret_cast<const char*>(a[3]), a[4] - a[3]);
                if (value == QByteArrayView("preserve"))
                    element.bPreserve = true;
                else if (value == QByteArrayView("default"))
                    element.bPreserve = false;
            }
        }
        self->fOpen.push_back(element);
        self->fHandler.startElement(QByteArrayView(reinterpret_cast<const char*>(localName)));
    });
}

void TSaxReader::OnEndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    TSaxReader* self = Self(context);
    self->guarded([&] {
        if (self->inEntity(context))
            return;
        self->settlePending(true);
        self->fOpen.pop_back();
        self->fHandler.endElement();
    });
}

void TSaxReader::OnCharacters(void* context, const xmlChar* text, int len)
{
    TSaxReader* self = Self(context);
    if (len <= 0)
        return;
    self->guarded([&] {
        if (self->inEntity(context)) {
            self->keepPending();
            self->fHandler.characters(View(text, len));
            return;
        }
        if (self->fOpen.empty())
            return;
        const TOpen& e = self->fOpen.back();
        if (!e.bPreserve && !e.bBlankText && IsAllBlank(text, len)) {
            self->sPending.append(reinterpret_cast<const char*>(text), size_t(len));
            return;
        }
        self->keepPending();
        self->text(View(text, len));
    });
}

void TSaxReader::OnCData(void* context, const xmlChar* text, int len)
{
    TSaxReader* self = Self(context);
    self->guarded([&] {
        if (self->inEntity(context)) {
            self->keepPending();
            if (len > 0)
                self->fHandler.characters(View(text, len));
            return;
        }
        if (self->fOpen.empty())
            return;
        self->settlePending(false);
        self->otherChild();
        if (len > 0)
            self->fHandler.characters(View(text, len));
    });
}

void TSaxReader::OnComment(void* context, const xmlChar*)
{
    TSaxReader* self = Self(context);
    self->guarded([&] {
        if (self->inEntity(context)) {
            self->keepPending();
        } else if (!self->fOpen.empty()) {
            self->settlePending(false);
            self->otherChild();
        }
    });
}

void TSaxReader::OnProcessingInstruction(void* context, const xmlChar*, const xmlChar*)
{
    OnComment(context, nullptr);
}

void TSaxReader::OnReference(void* context, const xmlChar*)
{
    // Comes after the entity's replacement text has been reported.
    TSaxReader* self = Self(context);
    self->guarded([&] {
        if (self->inEntity(context) || self->fOpen.empty())
            return;
        self->keepPending();
        self->otherChild();
    });
}

void TSaxReader::run(const QString& sourceName, const std::function<qsizetype(char*, qsizetype)>& read)
{
    Init();
    TErrorCapture capture(true);

    xmlSAXHandler sax;
    memset(&sax, 0, sizeof sax);
    // The library's own handlers keep the document type declaration and its entities,
    // which references need; the content goes to this reader.
    xmlSAXVersion(&sax, 2);
    sax.startElement = nullptr;
    sax.endElement = nullptr;
    sax.startElementNs = &OnStartElement;
    sax.endElementNs = &OnEndElement;
    sax.characters = &OnCharacters;
    // The same function for both, so that libxml2 does not guess at blanks itself.
    sax.ignorableWhitespace = &OnCharacters;
    sax.cdataBlock = &OnCData;
    sax.comment = &OnComment;
    sax.processingInstruction = &OnProcessingInstruction;
    sax.reference = &OnReference;

    // libxml2 pulls the text through this callback piece by piece as it parses (as the tree's
    // parse does, so both meet every error in the same way); the file is never held whole.
    struct TInput
    {
        const std::function<qsizetype(char*, qsizetype)>& read;
        static int Read(void* context, char* buffer, int len)
        {
            return int(static_cast<TInput*>(context)->read(buffer, len));
        }
    } input{read};
    pParser = xmlCreateIOParserCtxt(&sax, nullptr, &TInput::Read, nullptr, &input, XML_CHAR_ENCODING_NONE);
    if (!pParser)
        throw EXMLError(QStringLiteral("Zu wenig Speicher für den XML-Parser."), sourceName);
    pParser->_private = this;
    struct TFree
    {
        xmlParserCtxtPtr& p;
        ~TFree()
        {
            xmlFreeDoc(p->myDoc);
            p->myDoc = nullptr;
            xmlFreeParserCtxt(p);
            p = nullptr;
        }
    } freeParser{pParser};
    // No network, no DTD, no entity substitution: the options of the tree's parse. Blanks are
    // handled above.
    xmlCtxtUseOptions(pParser, ciParseOptions & ~XML_PARSE_NOBLANKS);
    const QByteArray url = sourceName.toUtf8();
    if (!url.isEmpty() && pParser->input && !pParser->input->filename)
        pParser->input->filename =
            reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url.constData())));
    xmlParseDocument(pParser);

    if (fException)
        std::rethrow_exception(fException);
    if (!pParser->wellFormed || !pParser->nsWellFormed) {
        const TError* e = capture.firstError();
        if (!e)
            throw EXMLError(QStringLiteral("Das Dokument ist nicht wohlgeformt."), sourceName);
        throw EXMLError(e->sMessage, sourceName, e->iLine, e->iColumn);
    }
}

} // namespace

void TXMLStreamReader::readFile(const QString& path, TXMLStreamHandler& handler)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EXMLError(QStringLiteral("Die Datei kann nicht geöffnet werden: %1").arg(file.errorString()),
                        path);
    TSaxReader reader(handler);
    reader.run(path, [&file](char* buffer, qsizetype len) { return qsizetype(file.read(buffer, len)); });
}

void TXMLStreamReader::readBytes(QByteArrayView data, TXMLStreamHandler& handler, const QString& sourceName)
{
    TSaxReader reader(handler);
    reader.run(sourceName, [&data](char* buffer, qsizetype len) {
        const qsizetype n = std::min(len, data.size());
        if (n > 0) { // an empty view may have no data pointer at all
            memcpy(buffer, data.data(), size_t(n));
            data = data.sliced(n);
        }
        return n;
    });
}

// ---------------------------------------------------------------------------------------
// Writing

namespace {

constexpr qsizetype ciWriteBlock = 256 * 1024;
// libxml2 indents no deeper than this many blanks.
constexpr int ciMaxIndent = 60;
// The longest character reference: &#1114111;
constexpr qsizetype ciMaxRef = 10;

const char csDeclaration[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n";

} // namespace

struct TXMLStreamWriter::TPrivate
{
    QByteArray fBuffer; // its size is the capacity; iUsed bytes are written
    qsizetype iUsed = 0;
    std::unique_ptr<QSaveFile> pFile;
    QString sPath;
    QString sError;
    bool bFailed = false;
    bool bFinished = false;
    // The names of the open elements, one after the other, and where each begins.
    std::string sNames;
    std::vector<size_t> fOpen;
    bool bRootWritten = false;
    bool bTagOpen = false; // "<name" written, the rest of the start tag not yet
    // The element whose text switched line breaks and indentation off for its content,
    // as an index into fOpen; -1 while the output is formatted.
    qsizetype iUnformatted = -1;

    TPrivate() { put(csDeclaration, qsizetype(sizeof csDeclaration - 1)); }

    bool formatted() const { return iUnformatted < 0; }

    void fail(const QString& reason)
    {
        if (!bFailed)
            sError = reason;
        bFailed = true;
    }

    // Room for `n` more bytes: a file writer empties the buffer into the file, a memory
    // writer grows it.
    char* reserve(qsizetype n)
    {
        if (iUsed + n > fBuffer.size()) {
            if (pFile && iUsed > 0)
                flush();
            if (iUsed + n > fBuffer.size())
                fBuffer.resize(std::max(iUsed + n, std::max<qsizetype>(2 * fBuffer.size(), ciWriteBlock)));
        }
        return fBuffer.data() + iUsed;
    }

    void put(const char* bytes, qsizetype n)
    {
        memcpy(reserve(n), bytes, size_t(n));
        iUsed += n;
    }
    void put(char c) { put(&c, 1); }
    void put(QLatin1StringView s) { put(s.data(), s.size()); }

    void flush()
    {
        if (!pFile || iUsed == 0)
            return;
        if (!bFailed && pFile->write(fBuffer.constData(), iUsed) != iUsed)
            fail(WriteError(sPath, pFile->errorString()));
        iUsed = 0;
    }

    void indent(qsizetype level)
    {
        const qsizetype n = std::min<qsizetype>(level, ciMaxIndent);
        memset(reserve(n), ' ', size_t(n));
        iUsed += n;
    }

    // Ends a pending start tag because content follows.
    void closeStartTag(bool byText)
    {
        if (!bTagOpen)
            return;
        // As in libxml2: an element with text among its children is written without
        // formatting, its descendants included.
        if (byText && formatted())
            iUnformatted = qsizetype(fOpen.size()) - 1;
        put('>');
        if (formatted())
            put('\n');
        bTagOpen = false;
    }

    static char* putReference(char* out, char32_t c)
    {
        *out++ = '&';
        *out++ = '#';
        out = std::to_chars(out, out + 8, quint32(c)).ptr;
        *out++ = ';';
        return out;
    }

    static char* putEscaped(char* out, char c)
    {
        switch (c) {
        case '<':
            memcpy(out, "&lt;", 4);
            return out + 4;
        case '>':
            memcpy(out, "&gt;", 4);
            return out + 4;
        case '&':
            memcpy(out, "&amp;", 5);
            return out + 5;
        case '\r':
            memcpy(out, "&#13;", 5);
            return out + 5;
        default:
            return out;
        }
    }

    // Text as ISO-8859-1 with the escapes of libxml2's writer; characters that XML 1.0
    // cannot carry are dropped, as the tree drops them when its text is set.
    void putText(QStringView text)
    {
        const char16_t* p = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype end = std::min(n, i + 4096);
            char* out = reserve((end - i + 1) * ciMaxRef);
            for (; i < end; ++i) {
                const char16_t c = p[i];
                if (c < 0x80) {
                    if (c >= 0x20 && c != '<' && c != '>' && c != '&')
                        *out++ = char(c);
                    else if (c == '\t' || c == '\n')
                        *out++ = char(c);
                    else
                        out = putEscaped(out, char(c));
                } else if (c < 0x100) {
                    *out++ = char(c);
                } else if (QChar::isHighSurrogate(c)) {
                    if (i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                        out = putReference(out, QChar::surrogateToUcs4(c, p[i + 1]));
                        ++i;
                    }
                } else if (!QChar::isLowSurrogate(c) && c != 0xFFFE && c != 0xFFFF) {
                    out = putReference(out, c);
                }
            }
            iUsed = out - fBuffer.data();
        }
    }

    void putText(QLatin1StringView text)
    {
        char* out = reserve(text.size() * 5);
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if ((c >= 0x20 && ch != '<' && ch != '>' && ch != '&') || ch == '\t' || ch == '\n')
                *out++ = ch;
            else
                out = putEscaped(out, ch);
        }
        iUsed = out - fBuffer.data();
    }

    bool canWrite()
    {
        if (bFinished) {
            fail(QStringLiteral("Das XML-Dokument ist bereits abgeschlossen."));
            return false;
        }
        return !bFailed;
    }
};

TXMLStreamWriter::TXMLStreamWriter() : d(std::make_unique<TPrivate>()) {}

TXMLStreamWriter::~TXMLStreamWriter()
{
    if (d->pFile && !d->bFinished)
        d->pFile->cancelWriting();
}

bool TXMLStreamWriter::open(const QString& path)
{
    d->sPath = path;
    const QString target = SaveTargetError(path);
    if (!target.isEmpty()) {
        d->fail(target);
        return false;
    }
    d->pFile = std::make_unique<QSaveFile>(path);
    if (!d->pFile->open(QIODevice::WriteOnly)) {
        d->fail(WriteError(path, d->pFile->errorString()));
        return false;
    }
    return true;
}

void TXMLStreamWriter::startElement(QLatin1StringView name)
{
    if (!d->canWrite())
        return;
    if (d->fOpen.empty()) {
        if (d->bRootWritten)
            return d->fail(QStringLiteral("Interner Fehler: ein zweites Wurzelelement."));
        d->bRootWritten = true;
    }
    d->closeStartTag(false);
    if (d->formatted())
        d->indent(qsizetype(d->fOpen.size()));
    d->put('<');
    d->put(name);
    d->fOpen.push_back(d->sNames.size());
    d->sNames.append(name.data(), size_t(name.size()));
    d->bTagOpen = true;
}

void TXMLStreamWriter::endElement()
{
    if (!d->canWrite())
        return;
    if (d->fOpen.empty())
        return d->fail(QStringLiteral("Interner Fehler: kein offenes XML-Element."));
    const size_t nameStart = d->fOpen.back();
    d->fOpen.pop_back();
    const qsizetype level = qsizetype(d->fOpen.size());
    if (d->bTagOpen) {
        d->put("/>", 2);
        d->bTagOpen = false;
    } else {
        if (d->formatted())
            d->indent(level);
        d->put("</", 2);
        d->put(d->sNames.data() + nameStart, qsizetype(d->sNames.size() - nameStart));
        d->put('>');
    }
    d->sNames.resize(nameStart);
    if (d->iUnformatted == level)
        d->iUnformatted = -1;
    if (d->formatted())
        d->put('\n');
}

void TXMLStreamWriter::writeCharacters(QStringView text)
{
    if (text.isEmpty() || !d->canWrite())
        return;
    if (d->fOpen.empty())
        return d->fail(QStringLiteral("Interner Fehler: Text außerhalb des Wurzelelements."));
    if (!d->bTagOpen && d->formatted())
        return d->fail(QStringLiteral("Interner Fehler: Text nach Unterelementen eines XML-Elements."));
    d->closeStartTag(true);
    d->putText(text);
}

void TXMLStreamWriter::writeTextElement(QLatin1StringView name, QStringView text)
{
    startElement(name);
    writeCharacters(text);
    endElement();
}

void TXMLStreamWriter::writeTextElement(QLatin1StringView name, QLatin1StringView text)
{
    startElement(name);
    if (!text.isEmpty() && d->canWrite()) {
        d->closeStartTag(true);
        d->putText(text);
    }
    endElement();
}

bool TXMLStreamWriter::finish()
{
    while (!d->fOpen.empty() && !d->bFailed)
        endElement();
    if (d->bFinished)
        return !d->bFailed;
    d->bFinished = true;
    if (!d->pFile)
        return !d->bFailed;
    d->flush();
    if (d->bFailed) {
        d->pFile->cancelWriting();
        return false;
    }
    if (!d->pFile->commit()) {
        d->fail(WriteError(d->sPath, d->pFile->errorString()));
        return false;
    }
    return true;
}

const QByteArray& TXMLStreamWriter::bytes() const
{
    d->fBuffer.truncate(d->iUsed);
    return d->fBuffer;
}

QString TXMLStreamWriter::errorString() const
{
    return d->sError;
}
