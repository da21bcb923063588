#include "console/viewer/xmllogtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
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
using Doc = std::unique_ptr<xmlDoc, DocFree>;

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

    Doc log = readDocument(xmlPath, QStringLiteral("The XML log"), logOptions, &load.error);
    if (!log)
        return fail(load.error);

    std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
    for (xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
    std::unique_ptr<xsltTransformContext, ContextFree> context(
        xsltNewTransformContext(style.get(), log.get()));
    if (!context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0)
        return fail(QStringLiteral("The transformation cannot be prepared"));
    Doc result(
        xsltApplyStylesheetUser(style.get(), log.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
        return fail(QStringLiteral("The transformation of the XML log failed"));
    xmlChar *text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, result.get(), style.get()) != 0)
        return fail(QStringLiteral("The transformation of the XML log failed"));
    load.table = tableOf(QByteArrayView(reinterpret_cast<const char *>(text), length));
    xmlFree(text);
    load.ok = true;
    return load;
}

} // namespace qv
