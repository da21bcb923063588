#include "console/viewer/xmllogtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

Doc readDocument(const QString &path, const QString &what, QString *error)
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
    Doc doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, parseOptions));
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

QString contentOf(xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return text;
}

XmlLogTable tableOf(xmlDoc *result)
{
    XmlLogTable table;
    QHash<QString, int> columnOf;
    xmlNode *root = xmlDocGetRootElement(result);
    for (xmlNode *row = root ? root->children : nullptr; row; row = row->next) {
        if (row->type != XML_ELEMENT_NODE)
            continue;
        QStringList values(table.columns.size());
        for (xmlNode *field = row->children; field; field = field->next) {
            if (field->type != XML_ELEMENT_NODE)
                continue;
            xmlChar *name = xmlGetProp(field, reinterpret_cast<const xmlChar *>("name"));
            const QString column =
                name ? QString::fromUtf8(reinterpret_cast<const char *>(name))
                     : QString::fromUtf8(reinterpret_cast<const char *>(field->name));
            xmlFree(name);
            auto found = columnOf.constFind(column);
            int index = 0;
            if (found == columnOf.cend()) {
                index = int(table.columns.size());
                columnOf.insert(column, index);
                table.columns.append(column);
            } else {
                index = *found;
            }
            if (index >= values.size())
                values.resize(index + 1);
            values[index] = contentOf(field);
        }
        table.rows.append(std::move(values));
    }
    for (QStringList &row : table.rows)
        row.resize(table.columns.size());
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

    Doc styleDoc =
        readDocument(stylesheetPath, QStringLiteral("The transformation file"), &load.error);
    if (!styleDoc)
        return fail(load.error);
    std::unique_ptr<xsltStylesheet, StyleFree> style(xsltParseStylesheetDoc(styleDoc.get()));
    if (!style)
        return fail(QStringLiteral("The transformation file is not a stylesheet"));
    styleDoc.release(); // the stylesheet owns it now

    Doc log = readDocument(xmlPath, QStringLiteral("The XML log"), &load.error);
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
    load.table = tableOf(result.get());
    load.ok = true;
    return load;
}

} // namespace qv
