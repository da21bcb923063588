/*
 * Builds one AlertMail body as a list of lines. It starts from the template file alertmail.ids and
 * expands its directives into query tables when queries are on and the log goes to a database. It
 * then appends the last lines of the alert log and a timing footer. The body is HTML only when
 * queries are on and output 0 is chosen; in that case it is wrapped in html and body tags and the
 * log lines are escaped. lastlines reads backwards from the end in 64 KiB blocks, while
 * readtextlines reads a whole file and splits it.
 */
#include "console/alerts/alertmailbody.h"

#include "console/alerts/directiveexpansion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace qv {

using namespace Qt::Literals::StringLiterals;

std::optional<QStringList> lastlines(const QString &path, int count)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr qint64 block = 64 * 1024;
    qint64 start = file.size();
    QByteArray tail;
    // A line ending the file is not followed by an empty line.
    while (start > 0 && tail.count('\n') <= count) {
        const qint64 from = std::max<qint64>(0, start - block);
        if (!file.seek(from))
            return std::nullopt;
        const QByteArray chunk = file.read(start - from);
        // A short read returns nothing rather than a tail with a gap in it.
        if (chunk.size() != start - from)
            return std::nullopt;
        tail.prepend(chunk);
        start = from;
    }
    QList<QByteArray> pieces = tail.split('\n');
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    // Only when start > 0 can the first piece be partial; at start 0 it is the file's real first
    // line.
    if (start > 0 && !pieces.isEmpty())
        pieces.removeFirst(); // a line cut by the first block read
    QStringList lines;
    // The start index is clamped at 0, so a file with fewer lines than count yields all of them,
    // and count 0 yields none.
    for (qsizetype i = std::max<qsizetype>(0, pieces.size() - count); i < pieces.size(); ++i) {
        QByteArray line = pieces.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromUtf8(line));
    }
    return lines;
}

QStringList readtextlines(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // "a\r\nb\r\n" becomes "a\nb" and splits into ["a","b"], with no empty last line.
    text.replace(u"\r\n"_s, u"\n"_s);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // An empty file gives an empty list, not the one empty line that split alone would give.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

TAlertMailBody buildalertmail(const TConsoleSettings &s, const TAlertMailSources &sources)
{
    QElapsedTimer started;
    started.start();
    TAlertMailBody body;
    body.lines = readtextlines(sources.programfolder + u"alertmail.ids"_s);
    // With neither last alerts nor queries, the template goes out unchanged as plain text, without
    // a footer.
    if (!s.Addlast && !s.AlertDBQuery)
        return body;
    body.html = s.AlertDBQuery && s.AlertDBOutput == 0;

    // Directives are expanded only when the log is kept in a database; otherwise they stay in the
    // body as written.
    if (s.AlertDBQuery && s.Logistodb) {
        TAlertCellFormatter formatter(sources.links);
        TDatasetToHTML writer;
        writer.OnFormatCell = [&formatter](THTMLCell &cell) {
            formatter.logemailquerytohtmlFormatCell(cell);
        };
        writer.resolvepool = sources.resolvepool;
        expanddirectives(body.lines,
                         {sources.runner, &writer, s.AlertDBOutput == 0, s.AlertDNS, nullptr});
    }

    const QString alertlog = s.logfolder + s.alertfilename;
    const std::optional<QStringList> last =
        s.Addlast ? lastlines(alertlog, std::abs(s.Addlastcount)) : std::nullopt;
    // A missing or unreadable log adds no section at all, not even its headings.
    if (last) {
        const QString br = body.html ? u"<br>"_s : QString();
        body.lines << br << u"--- Last alerts ---"_s + br << br;
        // The alert log holds what attackers sent: in HTML it is shown, never interpreted.
        for (const QString &line : *last)
            body.lines.append(body.html ? line.toHtmlEscaped() + br : line);
        body.lines << br << u"-- END OF LOG ---"_s + br;
    }

    // Measured after the queries and the log read, so the footer includes their time.
    const QString elapsed = QString::number(started.elapsed());
    if (body.html) {
        body.lines.prepend(u"<body>"_s);
        body.lines.prepend(u"<html>"_s);
        body.lines << u"<br><b>Quorvane AlertMail message was generated in "_s + elapsed +
                          u" ms<b>"_s
                   << u"</body>"_s << u"</html>"_s;
    } else {
        body.lines << QString()
                   << u"Quorvane AlertMail message was generated in "_s + elapsed + u" ms"_s;
    }
    return body;
}

} // namespace qv
