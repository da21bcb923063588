/*
 * Builds a rule file as text: a comment header, then rules made by cycling through a fixed table
 * of shapes and filling each with a word and a sid. Nothing varies between calls, so a count
 * always yields the same bytes.
 */
#include "support/rulesetsample.h"

#include <QString>
#include <array>

namespace qv::test {

QByteArray rulesetsample(int rules)
{
    // Besides plain rules the shapes hold a commented-out rule, a message with escaped quotes, a
    // content with a backslash-escaped semicolon, a threshold with spaces and commas, and a
    // metadata option.
    static const std::array<const char *, 8> shapes{
        "alert tcp $EXTERNAL_NET any -> $HTTP_SERVERS $HTTP_PORTS (msg:\"WEB-ATTACKS %1 "
        "command attempt\"; flow:to_server,established; uricontent:\"/bin/%1\"; nocase; "
        "classtype:web-application-attack; sid:%2; rev:5;)",
        "alert icmp $EXTERNAL_NET any -> $HOME_NET any (msg:\"ICMP PING %1\"; itype:8; icode:0; "
        "content:\"|00 00 00 00|\"; depth:4; reference:arachnids,154; classtype:misc-activity; "
        "sid:%2; rev:3;)",
        "alert tcp $EXTERNAL_NET any -> $HTTP_SERVERS $HTTP_PORTS (msg:\"COMMUNITY WEB-ATTACKS "
        "%1 Activity\"; flow:to_server,established; content:\"User-Agent|3A|\"; nocase; "
        "content:\"%1\"; nocase; distance:0; pcre:\"/^User-Agent\\s*\\x3A\\s*%1/smi\"; "
        "reference:url,www.example.org/%1.php; classtype:misc-attack; sid:%2; rev:1;)",
        "alert tcp $EXTERNAL_NET any -> $HOME_NET 139 (msg:\"NETBIOS SMB %1 attempt\"; "
        "flow:established,to_server; content:\"|00|\"; depth:1; content:\"|FF|SMB%\"; within:5; "
        "distance:3; byte_test:1,&,128,6,relative; byte_jump:2,3,little,relative; "
        "reference:cve,2003-0352; classtype:attempted-admin; sid:%2; rev:7;)",
        "# alert tcp $HOME_NET any -> $EXTERNAL_NET 6666:7000 (msg:\"CHAT IRC %1\"; "
        "flow:to_server,established; content:\"NICK \"; offset:0; flowbits:set,irc.%1; "
        "flowbits:noalert; classtype:policy-violation; sid:%2; rev:6;)",
        "alert udp $EXTERNAL_NET any -> $HOME_NET 53 (msg:\"DNS %1 overflow\"; "
        "content:\"|00 01 00 00|\"; offset:4; depth:4; isdataat:200,relative; "
        "threshold:type limit, track by_src, count 1, seconds 60; "
        "reference:bugtraq,%2; classtype:attempted-admin; sid:%2; rev:2;)",
        "alert tcp $EXTERNAL_NET any -> $HOME_NET any (msg:\"BAD-TRAFFIC %1 flags\"; "
        "flags:SF,12; ttl:<5; dsize:>0; reference:nessus,%2; classtype:misc-activity; "
        "sid:%2; rev:4;)",
        "alert tcp $EXTERNAL_NET $HTTP_PORTS -> $HOME_NET any (msg:\"WEB-CLIENT %1 \\\"quoted\\\" "
        "file\"; flow:from_server,established; flowbits:isset,http.%1; content:\"a\\;b\"; "
        "fast_pattern; content:\"|3B|\"; http_header; metadata:policy security-ips drop, "
        "service http; sid:%2; rev:9; gid:1;)"};
    static const std::array<const char *, 6> words{"ps", "Hydra", "wget", "nmap", "tftp", "curl"};
    QString text =
        QStringLiteral("# Copyright 2001-2005 The rule set authors. All Rights Reserved.\n"
                       "# These rules are licensed under the GNU General Public License.\n"
                       "# $Id: sample.rules,v 1.6 2005/12/13 14:24:48 Exp $\n"
                       "#-------------\n"
                       "# SAMPLE RULES\n"
                       "#-------------\n\n");
    // A count of zero or less yields only the header.
    for (int i = 0; i < rules; ++i) {
        // Every fiftieth rule is preceded by a group comment: i = 49 writes # group 0, i = 99
        // writes # group 1.
        if (i % 50 == 49)
            text += QStringLiteral("\n# group %1\n").arg(i / 50);
        // Rule i takes shape i % 8, word (i / 8) % 6 and sid 100000 + i; i = 49 gives the ICMP
        // shape with ps and sid 100049. The first arg fills every %1, the second every %2, so
        // shapes that repeat %2 carry the sid twice.
        text += QString::fromLatin1(shapes.at(std::size_t(i) % shapes.size()))
                    .arg(QString::fromLatin1(words.at(std::size_t(i / 8) % words.size())))
                    .arg(100000 + i);
        text += u'\n';
    }
    // The tables are plain ASCII, so the Latin-1 text encodes to the same bytes in UTF-8.
    return text.toUtf8();
}

} // namespace qv::test
