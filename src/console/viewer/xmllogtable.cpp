#include "console/viewer/xmllogtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <memory>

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
struct ReaderFree
{
    void operator()(xmlTextReader *reader) const { xmlFreeTextReader(reader); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// How many elements below the log's root one part of the transformation takes.
constexpr int chunkElements = 1000;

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

// The transformation's text: the column names on the first line, a row on every further line,
// fields separated by tabs. A row with fewer fields has empty values; fields beyond the named
// columns have no column and are left out.
XmlLogTable tableOf(QByteArrayView text)
{
    XmlLogTable table;
    qsizetype at = 0;
    bool header = true;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(at, end - at);
        at = end + 1;
        if (header) {
            header = false;
            table.columns = splitfields(line, -1);
            continue;
        }
        if (line.isEmpty())
            continue;
        QStringList row = splitfields(line, table.columns.size());
        row.resize(table.columns.size());
        table.rows.append(std::move(row));
    }
    return table;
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

XmlLogLoad loadxmllog(const QString &stylesheetPath, const QString &xmlPath)
{
    XmlLogLoad load;
    QString messages;
    ParserGuard guard(&messages);
    const auto fail = [&load, &messages](const QString &error) {
        load.error = error;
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

    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The XML log: ") + file.errorString());
    if (file.size() > INT_MAX)
        return fail(QStringLiteral("The XML log is larger than 2 GB"));
    const QByteArray bytes = file.readAll();
    file.close();

    std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
    for (xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);

    // The log is read as a stream and transformed a part at a time: a document of the root
    // element with the next chunkElements elements below it. Memory stays that of one part,
    // not of a tree of the whole log, which costs many times the file.
    std::unique_ptr<xmlTextReader, ReaderFree> reader(
        xmlReaderForMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, logOptions));
    if (!reader)
        return fail(QStringLiteral("The XML log cannot be read"));
    QByteArray text;
    bool header = true;
    Doc part;
    // The root element without its content, the frame of every part.
    Doc frame;
    xmlNode *rootCopy = nullptr;
    int inPart = 0;
    const auto flush = [&]() -> bool {
        if (!part)
            return true;
        std::unique_ptr<xsltTransformContext, ContextFree> context(
            xsltNewTransformContext(style.get(), part.get()));
        if (!context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0)
            return false;
        Doc result(xsltApplyStylesheetUser(style.get(), part.get(), nullptr, nullptr, nullptr,
                                           context.get()));
        xmlChar *out = nullptr;
        int length = 0;
        if (!result || context->state != XSLT_STATE_OK ||
            xsltSaveResultToString(&out, &length, result.get(), style.get()) != 0)
            return false;
        QByteArrayView produced(reinterpret_cast<const char *>(out), length);
        if (!header) {
            // Every part names the columns again; the first part's names stand.
            const qsizetype end = produced.indexOf('\n');
            produced = end < 0 ? QByteArrayView() : produced.sliced(end + 1);
        }
        header = false;
        text += produced;
        xmlFree(out);
        part.reset();
        inPart = 0;
        return true;
    };
    const auto startPart = [&] {
        part.reset(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
        xmlDocSetRootElement(part.get(), xmlDocCopyNode(rootCopy, part.get(), 2));
    };

    int status = xmlTextReaderRead(reader.get());
    while (status == 1) {
        const int depth = xmlTextReaderDepth(reader.get());
        if (xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT && depth <= 1) {
            if (depth == 0) {
                // The document type, if any, has been read before the root element.
                if (declaresEntities(xmlTextReaderCurrentDoc(reader.get())))
                    return fail(
                        QStringLiteral("The XML log declares entities, which are not read"));
                frame.reset(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
                rootCopy = xmlDocCopyNode(xmlTextReaderCurrentNode(reader.get()), frame.get(), 2);
                xmlDocSetRootElement(frame.get(), rootCopy);
            } else {
                xmlNode *element = xmlTextReaderExpand(reader.get());
                if (!element)
                    break;
                if (!part)
                    startPart();
                xmlAddChild(xmlDocGetRootElement(part.get()),
                            xmlDocCopyNode(element, part.get(), 1));
                if (++inPart == chunkElements && !flush())
                    return fail(QStringLiteral("The transformation of the XML log failed"));
                status = xmlTextReaderNext(reader.get());
                continue;
            }
        }
        status = xmlTextReaderRead(reader.get());
    }
    if (status != 0 || !rootCopy)
        return fail(QStringLiteral("The XML log is not well-formed XML"));
    // An empty log still gets its column names; the last part gets its rows.
    if ((inPart > 0 || header) && !part)
        startPart();
    if (!flush())
        return fail(QStringLiteral("The transformation of the XML log failed"));
    load.table = tableOf(text);
    load.ok = true;
    return load;
}

} // namespace qv
