#include "console/viewer/xmllogtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <memory>
#include <mutex>

namespace qv {

namespace {

// No DTD, no external entity, no network; entity references are never substituted.
constexpr int parseOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
// The log's blanks between elements are no data: leaving them out saves a node for each.
constexpr int logOptions = parseOptions | XML_PARSE_NOBLANKS;

xmlParserInputPtr refuseExternal(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

void collectError(void *context, const char *format, ...)
{
    auto *text = static_cast<QString *>(context);
    va_list args;
    va_start(args, format);
    *text += QString::vasprintf(format, args);
    va_end(args);
}

// While a load runs, libxml2 and libxslt report into one text instead of the terminal, and any
// attempt to load an external entity or DTD gets nothing.
class ParserGuard
{
public:
    explicit ParserGuard(QString *messages) : m_previousLoader(xmlGetExternalEntityLoader())
    {
        xmlSetExternalEntityLoader(refuseExternal);
        xmlSetGenericErrorFunc(messages, collectError);
        xsltSetGenericErrorFunc(messages, collectError);
    }
    ~ParserGuard()
    {
        xmlSetExternalEntityLoader(m_previousLoader);
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
    }
    ParserGuard(const ParserGuard &) = delete;
    ParserGuard &operator=(const ParserGuard &) = delete;

private:
    xmlExternalEntityLoader m_previousLoader;
};

struct DocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
struct StyleFree
{
    void operator()(xsltStylesheet *style) const { xsltFreeStylesheet(style); }
};
struct ContextFree
{
    void operator()(xsltTransformContext *context) const { xsltFreeTransformContext(context); }
};
struct PrefsFree
{
    void operator()(xsltSecurityPrefs *prefs) const { xsltFreeSecurityPrefs(prefs); }
};
struct ParserFree
{
    void operator()(xmlParserCtxt *parser) const { xmlFreeParserCtxt(parser); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// How many elements below the log's root one part of the transformation takes: few enough that
// a part's tree stays in the processor's cache while it is built, transformed and freed (a part
// of 1,000 alerts took three times as long).
constexpr int chunkElements = 100;
// How much of the log the parser is given at a time.
constexpr qint64 readSize = 256 * 1024;

bool declaresEntities(const xmlDoc *doc)
{
    return (doc->intSubset && doc->intSubset->entities) ||
           (doc->extSubset && doc->extSubset->entities);
}

Doc readDocument(const QString &path, const QString &what, int options, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = what + QStringLiteral(": ") + file.errorString();
        return nullptr;
    }
    // Read through the file rather than by name: libxml2 would otherwise take a URL too.
    if (file.size() > INT_MAX) {
        *error = what + QStringLiteral(" is larger than 2 GB");
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    Doc doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, options));
    if (!doc) {
        *error = what + QStringLiteral(" is not well-formed XML");
        return nullptr;
    }
    if (declaresEntities(doc.get())) {
        *error = what + QStringLiteral(" declares entities, which are not read");
        return nullptr;
    }
    return doc;
}

// The fields of one line, at most limit of them (no limit when negative).
QStringList splitfields(QByteArrayView line, qsizetype limit)
{
    QStringList fields;
    if (limit >= 0)
        fields.reserve(limit);
    qsizetype from = 0;
    while (limit < 0 || fields.size() < limit) {
        qsizetype tab = line.indexOf('\t', from);
        if (tab < 0)
            tab = line.size();
        fields.append(QString::fromUtf8(line.sliced(from, tab - from)));
        if (tab >= line.size())
            break;
        from = tab + 1;
    }
    return fields;
}

// One part's text: the column names on its first line (the first part's names stand), a row
// on every further line, fields separated by tabs. A row with fewer fields has empty values;
// fields beyond the named columns have no column and are left out.
void appendrows(XmlLogTable &table, QByteArrayView text, bool header)
{
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(at, end - at);
        at = end + 1;
        if (header) {
            header = false;
            if (table.columns.isEmpty())
                table.columns = splitfields(line, -1);
            continue;
        }
        if (line.isEmpty())
            continue;
        QStringList row = splitfields(line, table.columns.size());
        row.resize(table.columns.size());
        table.rows.append(std::move(row));
    }
}

// The log is parsed as a stream into one document that never holds more than the root and
// chunkElements elements below it: each time that many are complete they are transformed where
// they are and freed. No element is copied, and memory stays that of one part, not of a tree of
// the whole log, which costs many times the file.
struct Stream
{
    xsltStylesheet *style = nullptr;
    xsltSecurityPrefs *prefs = nullptr;
    const std::atomic_bool *cancel = nullptr;
    XmlLogTable *table = nullptr;
    startElementNsSAX2Func startElement = nullptr;
    endElementNsSAX2Func endElement = nullptr;
    bool header = true;
    int inPart = 0;
    // Why the stream was stopped before its end.
    QString error;

    bool transform(xmlDoc *doc);
    void stop(xmlParserCtxt *parser, const QString &why)
    {
        error = why;
        xmlStopParser(parser);
    }
};

bool Stream::transform(xmlDoc *doc)
{
    std::unique_ptr<xsltTransformContext, ContextFree> context(xsltNewTransformContext(style, doc));
    if (!context || xsltSetCtxtSecurityPrefs(prefs, context.get()) != 0)
        return false;
    Doc result(xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, context.get()));
    xmlChar *out = nullptr;
    int length = 0;
    if (!result || context->state != XSLT_STATE_OK ||
        xsltSaveResultToString(&out, &length, result.get(), style) != 0)
        return false;
    // Every part names the columns again.
    appendrows(*table, QByteArrayView(reinterpret_cast<const char *>(out), length), true);
    xmlFree(out);
    header = false;
    inPart = 0;
    xmlNode *root = xmlDocGetRootElement(doc);
    xmlFreeNodeList(root->children);
    root->children = nullptr;
    root->last = nullptr;
    return true;
}

void startElement(void *context, const xmlChar *localname, const xmlChar *prefix,
                  const xmlChar *uri, int namespaceCount, const xmlChar **namespaces,
                  int attributeCount, int defaultedCount, const xmlChar **attributes)
{
    auto *parser = static_cast<xmlParserCtxt *>(context);
    auto *stream = static_cast<Stream *>(parser->_private);
    // The document type, if any, has been read before the root element.
    if (parser->nodeNr == 0 && parser->myDoc && declaresEntities(parser->myDoc)) {
        stream->stop(parser, QStringLiteral("The XML log declares entities, which are not read"));
        return;
    }
    stream->startElement(context, localname, prefix, uri, namespaceCount, namespaces,
                         attributeCount, defaultedCount, attributes);
}

void endElement(void *context, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri)
{
    auto *parser = static_cast<xmlParserCtxt *>(context);
    auto *stream = static_cast<Stream *>(parser->_private);
    stream->endElement(context, localname, prefix, uri);
    // Only the root is still open: an element below it is complete.
    if (parser->nodeNr != 1)
        return;
    if (stream->cancel && stream->cancel->load(std::memory_order_relaxed)) {
        stream->stop(parser, QStringLiteral("The load of the XML log was cancelled"));
        return;
    }
    if (++stream->inPart == chunkElements && !stream->transform(parser->myDoc))
        stream->stop(parser, QStringLiteral("The transformation of the XML log failed"));
}

} // namespace

QString xmlstylesheetpath(const QString &programFolder)
{
    const QString name = QStringLiteral("xmlparse.ids");
    for (const QString &folder :
         {programFolder, QCoreApplication::applicationDirPath() + QLatin1Char('/')}) {
        if (!folder.isEmpty() && QFileInfo::exists(folder + name))
            return folder + name;
    }
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("quorvane/") + name);
}

XmlLogLoad loadxmllog(const QString &stylesheetPath, const QString &xmlPath,
                      const std::atomic_bool *cancel)
{
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly)) {
        XmlLogLoad load;
        load.error = QStringLiteral("The XML log: ") + file.errorString();
        return load;
    }
    return loadxmllog(stylesheetPath, file, cancel);
}

XmlLogLoad loadxmllog(const QString &stylesheetPath, QIODevice &log, const std::atomic_bool *cancel)
{
    // The error handlers and the entity loader are the libraries' globals: one load at a time.
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> lock(oneAtATime);
    XmlLogLoad load;
    QString messages;
    ParserGuard guard(&messages);
    const auto fail = [&load, &messages](const QString &error) {
        load.error = error;
        load.table = {};
        if (!messages.trimmed().isEmpty())
            load.error += QStringLiteral(" (") + messages.trimmed().section(u'\n', 0, 0) +
                          QStringLiteral(")");
        return load;
    };

    Doc styleDoc = readDocument(stylesheetPath, QStringLiteral("The transformation file"),
                                parseOptions, &load.error);
    if (!styleDoc)
        return fail(load.error);
    std::unique_ptr<xsltStylesheet, StyleFree> style(xsltParseStylesheetDoc(styleDoc.get()));
    if (!style)
        return fail(QStringLiteral("The transformation file is not a stylesheet"));
    styleDoc.release(); // the stylesheet owns it now

    if (log.size() > INT_MAX)
        return fail(QStringLiteral("The XML log is larger than 2 GB"));

    std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
    for (xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);

    Stream stream;
    stream.style = style.get();
    stream.prefs = prefs.get();
    stream.cancel = cancel;
    stream.table = &load.table;
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    stream.startElement = sax.startElementNs;
    stream.endElement = sax.endElementNs;
    sax.startElementNs = startElement;
    sax.endElementNs = endElement;

    // The first bytes tell the parser the encoding.
    char head[4];
    const qint64 headSize = log.read(head, sizeof head);
    std::unique_ptr<xmlParserCtxt, ParserFree> parser(
        xmlCreatePushParserCtxt(&sax, nullptr, head, int(std::max<qint64>(headSize, 0)), nullptr));
    if (!parser || headSize < 0)
        return fail(QStringLiteral("The XML log cannot be read"));
    xmlCtxtUseOptions(parser.get(), logOptions);
    parser->_private = &stream;
    QByteArray buffer(readSize, Qt::Uninitialized);
    qint64 got = 0;
    while ((got = log.read(buffer.data(), buffer.size())) > 0) {
        if (xmlParseChunk(parser.get(), buffer.constData(), int(got), 0) != 0)
            break;
    }
    if (got < 0)
        return fail(QStringLiteral("The XML log: ") + log.errorString());
    xmlParseChunk(parser.get(), nullptr, 0, 1);
    const Doc doc(parser->myDoc);
    parser->myDoc = nullptr;
    if (!stream.error.isEmpty())
        return fail(stream.error);
    if (!parser->wellFormed || !doc || !xmlDocGetRootElement(doc.get()))
        return fail(QStringLiteral("The XML log is not well-formed XML"));
    // An empty log still gets its column names; the last part gets its rows.
    if ((stream.inPart > 0 || stream.header) && !stream.transform(doc.get()))
        return fail(QStringLiteral("The transformation of the XML log failed"));
    load.ok = true;
    return load;
}

} // namespace qv
