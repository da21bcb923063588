/*
 * Checks AlertMail's settings with simple character rules and turns the recipient setting into a
 * list. isvalidemail requires exactly one "@", a non-empty local part, and a domain longer than
 * three characters whose first dot leaves at least two characters after it. It also rejects ".."
 * and any character other than ASCII letters, digits, "-", "." and "_". checkalertmailsettings
 * reports every problem it finds instead of stopping at the first, except a recipient-list syntax
 * error, which ends the check.
 */
#include "console/alerts/alertmailcheck.h"

namespace qv {

using namespace Qt::Literals::StringLiterals;

namespace {

bool allowedcharacters(const QString &text)
{
    for (const QChar c : text) {
        // Compares UTF-16 code units, so every letter beyond ASCII fails.
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

QString invalid(const QString &address)
{
    return u"AlertMail: "_s + address + u" is an invalid e-mail address"_s;
}

} // namespace

bool isvalidemail(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0 || address.contains(u".."_s))
        return false;
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    if (local.isEmpty() || domain.size() <= 3)
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return dot < domain.size() - 2 && allowedcharacters(local) && allowedcharacters(domain);
}

bool issafeheadervalue(const QString &value)
{
    // CR and LF fall below 32 and are rejected here, along with DEL.
    for (const QChar c : value)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

void checkalertmailsettings(TConsoleSettings &s, const std::function<void(const QString &)> &report)
{
    if (s.SMTPserver.isEmpty())
        report(u"AlertMail: Choose a SMTP server"_s);
    else if (!issafeheadervalue(s.SMTPserver) || s.SMTPserver.contains(QLatin1Char(' ')))
        report(u"AlertMail: "_s + s.SMTPserver + u" is an invalid SMTP server"_s);

    if (!isvalidemail(s.Sender))
        report(s.Sender.isEmpty() ? u"AlertMail: \"From\" is an invalid e-mail address"_s
                                  : invalid(s.Sender));

    // A single address is checked as a whole, so the trimming of a trailing ";" below applies only
    // to lists.
    if (!s.Recipients.contains(QLatin1Char(';'))) {
        if (!isvalidemail(s.Recipients))
            report(s.Recipients.isEmpty() ? u"AlertMail: \"To\" is an invalid e-mail address"_s
                                          : invalid(s.Recipients));
        return;
    }
    while (s.Recipients.endsWith(QLatin1Char(';')))
        s.Recipients.chop(1);
    QString rest = s.Recipients;
    while (!rest.isEmpty()) {
        const qsizetype next = rest.indexOf(QLatin1Char(';'));
        // An entry shorter than three characters before a ";", including an empty one from ";;",
        // counts as a syntax error and ends the check.
        if (next >= 0 && next < 3) {
            report(u"AlertMail: Syntax error in receipients address list"_s);
            return;
        }
        const QString address = next < 0 ? rest : rest.left(next);
        rest = next < 0 ? QString() : rest.mid(next + 1);
        if (!isvalidemail(address))
            report(invalid(address));
    }
}

QStringList mailrecipients(const QString &recipients)
{
    if (!recipients.contains(QLatin1Char(';')))
        return {recipients.trimmed()};
    QStringList list = recipients.split(QLatin1Char(';'));
    if (recipients.endsWith(QLatin1Char(';')))
        list.removeLast();
    return list;
}

} // namespace qv
