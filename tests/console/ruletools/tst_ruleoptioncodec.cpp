/*
 * Tests the option codec used by the rule wizard. splitoptions cuts an option list into pieces
 * with their text and value, parseoptions fills the fields of a TRuleOptions, and buildoptions
 * writes them back as name, colon, blank and value in its own order. Options the fields cannot
 * hold, or that belong to one content, are kept as written and in place. Round trips are judged
 * with test::detectionsignature, so a rebuilt list may reorder or respace options but must detect
 * the same, and a second parse and build must give identical text.
 */
#include "console/ruletools/optionsplit.h"
#include "console/ruletools/referencetourl.h"
#include "console/ruletools/ruleoptioncodec.h"
#include "support/ruledetection.h"

#include <QTest>

using namespace qv;

class TestRuleOptionCodec : public QObject
{
    Q_OBJECT

private slots:
    void splitHonoursQuotesAndEscapes_data();
    void splitHonoursQuotesAndEscapes();
    void parseThenBuild_data();
    void parseThenBuild();
    void parseFillsFields();
    void buildFromFields();
    void unknownOptionsKeepTheirPlace_data();
    void unknownOptionsKeepTheirPlace();
    void rebuiltRuleDetectsTheSame_data();
    void rebuiltRuleDetectsTheSame();
    void badInputNeverLosesText_data();
    void badInputNeverLosesText();
    void referenceAddresses_data();
    void referenceAddresses();
};

void TestRuleOptionCodec::splitHonoursQuotesAndEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("options");
    // Each piece drops its semicolon and the blanks around it.
    QTest::newRow("plain") << u"sid:1; rev:2;"_qs << QStringList{u"sid:1"_qs, u"rev:2"_qs};
    // A backslash keeps the next character, so a backslash before a semicolon does not end the
    // option.
    QTest::newRow("semicolon escaped in content")
        << uR"(content:"a\;b"; sid:1;)"_qs << QStringList{uR"(content:"a\;b")"_qs, u"sid:1"_qs};
    // Semicolons inside double quotes do not end the option.
    QTest::newRow("semicolon inside quotes")
        << uR"(pcre:"/a;b/i"; nocase;)"_qs << QStringList{uR"(pcre:"/a;b/i")"_qs, u"nocase"_qs};
    QTest::newRow("escaped quote") << uR"(msg:"say \"hi\"; now"; sid:3;)"_qs
                                   << QStringList{uR"(msg:"say \"hi\"; now")"_qs, u"sid:3"_qs};
    QTest::newRow("text after the last semicolon is kept")
        << u"sid:1; rev:2"_qs << QStringList{u"sid:1"_qs, u"rev:2"_qs};
    // An open quote swallows the rest, and the last semicolon ends the piece, which drops the
    // trailing blank.
    QTest::newRow("unbalanced quote runs to the end, its last semicolon ends it")
        << uR"(content:"abc; sid:1; )"_qs << QStringList{uR"(content:"abc; sid:1)"_qs};
    QTest::newRow("empty options skipped") << u" ; ;sid:1;;"_qs << QStringList{u"sid:1"_qs};
}

void TestRuleOptionCodec::splitHonoursQuotesAndEscapes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, options);
    QStringList got;
    for (const TOptionText &option : splitoptions(text))
        got << option.text;
    QCOMPARE(got, options);
}

void TestRuleOptionCodec::parseThenBuild_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("built");
    // Empty input builds to an empty string.
    QTest::newRow("empty") << QString() << QString();
    // buildoptions writes each content with its modifiers, then sid and rev, then flow, with a
    // blank after each colon.
    QTest::newRow("builder order")
        << u"flow:to_server,established; content:\"abc\"; nocase; sid:1000; rev:2;"_qs
        << u"content: \"abc\"; nocase; sid: 1000; rev: 2; flow: to_server,established;"_qs;
    // Flow words are written with the direction first.
    QTest::newRow("flow words in either order")
        << u"flow:established,to_server;"_qs << u"flow: to_server,established;"_qs;
    QTest::newRow("negated content") << u"content:!\"abc\";"_qs << u"content: !\"abc\";"_qs;
    QTest::newRow("uricontent and content-list")
        << u"uricontent:\"/x\"; content-list:\"words\";"_qs
        << u"uricontent: \"/x\"; content-list: \"words\";"_qs;
    // A nocase with no content before it is dropped.
    QTest::newRow("nocase before any content is ignored")
        << u"nocase; content:\"abc\";"_qs << u"content: \"abc\";"_qs;
    QTest::newRow("flags") << u"flags:SA;"_qs << u"flags: SA;"_qs;
    QTest::newRow("flags with mask") << u"flags:S,12;"_qs << u"flags: S,12;"_qs;
    // Flag letters come out in the builder's own order, as SF becoming FS, and a plus moves from
    // the letters to after the mask, so S+,12 becomes S,12+.
    QTest::newRow("flags all with mask") << u"flags:S+,12;"_qs << u"flags: S,12+;"_qs;
    QTest::newRow("flags mask kept with two letters") << u"flags:SF,12;"_qs << u"flags: FS,12;"_qs;
    QTest::newRow("no flags") << u"flags:0;"_qs << u"flags: 0;"_qs;
    // fragbits writes the plus before the letters.
    QTest::newRow("fragbits") << u"fragbits:M+;"_qs << u"fragbits: +M;"_qs;
    // byte_test and byte_jump gain big when no byte order is given, and byte_jump writes it before
    // align.
    QTest::newRow("byte_test") << u"byte_test:4,>,1000,20,relative;"_qs
                               << u"byte_test: 4, >, 1000, 20, relative, big;"_qs;
    QTest::newRow("byte_jump") << u"byte_jump:4,12,relative,align;"_qs
                               << u"byte_jump: 4, 12, relative, big, align;"_qs;
    QTest::newRow("byte_test string dec")
        << u"byte_test:4,=,1000,0,string,dec;"_qs << u"byte_test: 4, =, 1000, 0, string, dec;"_qs;
    // ttl loses its quotes, while logto keeps them.
    QTest::newRow("ttl read with or without quotes is written bare")
        << u"ttl:\"64\"; tos:!4; id:31337;"_qs << u"ttl: 64; tos: !4; id: 31337;"_qs;
    QTest::newRow("logto quoted") << u"logto:\"x.log\";"_qs << u"logto: \"x.log\";"_qs;
    QTest::newRow("ipopts") << u"ipopts:lsrr;"_qs << u"ipopts: lsrr;"_qs;
    QTest::newRow("tag") << u"tag:session,10,packets;"_qs << u"tag: session, 10, packets;"_qs;
    QTest::newRow("rpc") << u"rpc:100000,*,3;"_qs << u"rpc: 100000, *, 3;"_qs;
    QTest::newRow("resp all") << u"resp:rst_all,icmp_all;"_qs << u"resp: rst_all, icmp_all;"_qs;
    QTest::newRow("react msg") << u"react:block,msg;"_qs << u"react: block, msg;"_qs;
    QTest::newRow("session printable") << u"session:printable;"_qs << u"session: printable;"_qs;
    QTest::newRow("ip_proto not") << u"ip_proto:!tcp;"_qs << u"ip_proto: !tcp;"_qs;
    // These options are written in a fixed order whatever the input order: seq, ack, itype, icode,
    // icmp_id, icmp_seq.
    QTest::newRow("icmp and sequence numbers")
        << u"icmp_seq:0; itype:8; seq:1; icode:0; ack:0; icmp_id:0;"_qs
        << u"seq: 1; ack: 0; itype: 8; icode: 0; icmp_id: 0; icmp_seq: 0;"_qs;
    QTest::newRow("references in order") << u"reference:cve,1999-0001; reference:bugtraq,12;"_qs
                                         << u"reference: cve,1999-0001; reference: bugtraq,12;"_qs;
    // distance and within after the last content are held as fields and written formatted.
    QTest::newRow("distance and within after the last content")
        << u"content:\"a\"; content:\"b\"; distance:0; within:5;"_qs
        << u"content: \"a\"; content: \"b\"; distance: 0; within: 5;"_qs;
}

void TestRuleOptionCodec::parseThenBuild()
{
    QFETCH(QString, text);
    QFETCH(QString, built);
    TRuleOptions options;
    parseoptions(text, options);
    QCOMPARE(buildoptions(options), built);
}

void TestRuleOptionCodec::parseFillsFields()
{
    TRuleOptions o;
    parseoptions(u"flow:to_server,established; content:\"abc\"; nocase; offset:3; depth:9; "
                 "content:!\"x\"; fragbits:M+; byte_test:4,>,1000,20,relative,little; "
                 "tag:host,60,seconds; sid:1000; rev:2; classtype:misc-attack; priority:3;"_qs,
                 o);
    // flow to_server,established sets the direction and the established box.
    QCOMPARE(o.flowcombo, TFlowDirection::to_server);
    QVERIFY(o.statebox && !o.stateregardless);
    // Each content gets its own row with its modifiers, and the second one is negated.
    QCOMPARE(o.contentlist.size(), 2);
    QCOMPARE(o.contentlist.at(0).pattern, u"abc"_qs);
    QVERIFY(o.contentlist.at(0).nocase);
    QCOMPARE(o.contentlist.at(0).offset, u"3"_qs);
    QCOMPARE(o.contentlist.at(0).depth, u"9"_qs);
    QVERIFY(o.contentlist.at(1).negated);
    // fragbits M+ gives All logic with only the M box set.
    QCOMPARE(o.fragbitlogicbox, TFlagLogic::All);
    QVERIFY(o.mfbox && !o.dfbox);
    // byte_test fills its operator, value and offset and the relative and little flags.
    QVERIFY(o.Byte_Test && o.bytetestrelative && o.bytetestlittle);
    QCOMPARE(o.bytetestoperator, TByteOperator::gt);
    QCOMPARE(o.bytetestvalue, u"1000"_qs);
    QCOMPARE(o.bytetestoffset, u"20"_qs);
    QVERIFY(o.tagbox && o.taghostradio && o.tagsecondsradio);
    QCOMPARE(o.tagcountedit, u"60"_qs);
    QCOMPARE(o.sidedit, u"1000"_qs);
    QCOMPARE(o.classificationcombo, u"misc-attack"_qs);
    // Every option here was held by a field, so both lists of kept text stay empty.
    QVERIFY(o.payloadoptions.isEmpty() && o.otheroptions.isEmpty());

    // A second parse into a cleared set never carries over byte_test.
    TRuleOptions plain;
    parseoptions(u"sid:5;"_qs, plain);
    QVERIFY(!plain.Byte_Test);
}

void TestRuleOptionCodec::buildFromFields()
{
    TRuleOptions o;
    // Default options build to nothing.
    QCOMPARE(buildoptions(o), QString());
    TContentMatch row;
    row.pattern = u"abc"_qs;
    row.nocase = true;
    o.contentlist << row;
    o.sidedit = u"1000"_qs;
    o.revedit = u"2"_qs;
    QCOMPARE(buildoptions(o), u"content: \"abc\"; nocase; sid: 1000; rev: 2;"_qs);

    TRuleOptions flow;
    flow.statebox = true; // without a direction neither flow nor its state is written
    QCOMPARE(buildoptions(flow), QString());
    flow.flowcombo = TFlowDirection::from_server;
    flow.streambox = true;
    flow.streamonly = true;
    // streambox with streamonly adds established and only_stream after the direction.
    QCOMPARE(buildoptions(flow), u"flow: from_server,established,only_stream;"_qs);

    TRuleOptions noflags;
    noflags.synbox = true;
    noflags.noflagsbox = true;
    // noflagsbox wins over the single flag boxes and writes 0.
    QCOMPARE(buildoptions(noflags), u"flags: 0;"_qs);

    TRuleOptions rpc;
    rpc.rpcappedit = u"100000"_qs;
    // Only the program number is set, so version and procedure are written as *.
    QCOMPARE(buildoptions(rpc), u"rpc: 100000, *, *;"_qs);
}

void TestRuleOptionCodec::unknownOptionsKeepTheirPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("built");
    // Options without a field are written as read, with no blank after the colon, after the known
    // options and in their original order.
    QTest::newRow("place-free options follow the known ones")
        << u"flowbits:set,x; content:\"a\"; metadata:service http; sid:1; threshold:type limit, "
           "track by_src, count 1, seconds 60;"_qs
        << u"content: \"a\"; sid: 1; flowbits:set,x; metadata:service http; threshold:type "
           "limit, track by_src, count 1, seconds 60;"_qs;
    // Modifiers such as http_method stay right after the content they follow.
    QTest::newRow("modifiers stay with their content")
        << u"content:\"GET\"; http_method; content:\"/x\"; http_uri; fast_pattern; sid:2;"_qs
        << u"content: \"GET\"; http_method; content: \"/x\"; http_uri; fast_pattern; sid: 2;"_qs;
    QTest::newRow("pcre stays after its content")
        << u"content:\"Host\"; nocase; pcre:\"/^Host[^\\r\\n]{100}/smi\"; nocase; sid:3;"_qs
        << u"content: \"Host\"; nocase; pcre:\"/^Host[^\\r\\n]{100}/smi\"; nocase; sid: 3;"_qs;
    // byte_extract before the first content stays in front, while sid moves after the contents.
    QTest::newRow("detection before the first content stays in front")
        << u"sid:4; byte_extract:2,0,len; content:\"a\"; within:len;"_qs
        << u"byte_extract:2,0,len; content: \"a\"; within: len; sid: 4;"_qs;
    // distance:1 belongs to the first content, so it stays raw beside that content; only the last
    // content's within becomes a field.
    QTest::newRow("distance of an earlier content stays with it")
        << u"content:\"a\"; distance:1; content:\"b\"; within:4;"_qs
        << u"content: \"a\"; distance:1; content: \"b\"; within: 4;"_qs;
    QTest::newRow("byte_test between contents keeps its place")
        << u"content:\"a\"; byte_test:1,>,2,0,relative; content:\"b\";"_qs
        << u"content: \"a\"; byte_test:1,>,2,0,relative; content: \"b\";"_qs;
    // The second flow is kept raw, after the known options.
    QTest::newRow("second flow kept as written")
        << u"flow:to_server; flow:established; sid:5;"_qs
        << u"sid: 5; flow: to_server; flow:established;"_qs;
    // ipopts:any, byte_test with & and flow with no direction fit no fields, so all three stay as
    // written, with byte_test first.
    QTest::newRow("value the fields cannot hold kept as written")
        << u"flow:established; ipopts:any; byte_test:1,&,2,0;"_qs
        << u"byte_test:1,&,2,0; flow:established; ipopts:any;"_qs;
    // Text after the quoted string keeps this content out of the fields, so it and its offset stay
    // raw.
    QTest::newRow("content with text after its string")
        << u"content:\"a\",nocase; offset:2; sid:6;"_qs
        << u"content:\"a\",nocase; offset:2; sid: 6;"_qs;
}

void TestRuleOptionCodec::unknownOptionsKeepTheirPlace()
{
    QFETCH(QString, text);
    QFETCH(QString, built);
    TRuleOptions options;
    parseoptions(text, options);
    QCOMPARE(buildoptions(options), built);
}

void TestRuleOptionCodec::rebuiltRuleDetectsTheSame_data()
{
    QTest::addColumn<QString>("text");
    // Option lists in the shape of distributed rule sets (2.x community and VRT rules).
    QTest::newRow("web attack")
        << u"flow:to_server,established; content:\"User-Agent|3A|\"; "
           "nocase; content:\"Hydra\"; nocase; distance:0; "
           "pcre:\"/^User-Agent\\s*\\x3A\\s*Mozilla\\x2f4\\.0 (Hydra)/smi\"; "
           "nocase; reference:url,www.thc.org/releases.php; "
           "classtype:misc-attack; sid:100000168; rev:1;"_qs;
    QTest::newRow("icmp") << u"itype:8; icode:0; content:\"|00 00 00 00|\"; depth:4; "
                             "reference:arachnids,154; classtype:misc-activity; sid:465; rev:3;"_qs;
    QTest::newRow("bad traffic") << u"flags:S,12; reference:url,www.cert.org; "
                                    "classtype:misc-activity; sid:526; rev:5; ttl:<5; dsize:>0;"_qs;
    QTest::newRow("netbios") << u"flow:to_server,established; content:\"|FF|SMB\"; depth:5; "
                                "offset:4; byte_test:1,&,128,6,relative; content:\"%\"; within:1; "
                                "distance:56; byte_jump:2,3,little,relative; "
                                "byte_test:2,>,1024,0,relative,little; sid:2951; rev:7;"_qs;
    QTest::newRow("flowbits and threshold")
        << u"flow:established,to_client; flowbits:isset,http.jpeg; "
           "content:\"|FF|\"; byte_jump:2,0,relative; isdataat:1,relative; "
           "detection_filter:track by_src, count 5, seconds 60; metadata:policy security-ips "
           "drop; sid:8700; rev:4; gid:1;"_qs;
    // Escaped semicolons and quotes, the hex |3B| and a semicolon inside pcre must all survive the
    // rebuild.
    QTest::newRow("escapes and semicolons in strings")
        << u"content:\"a\\;b\\\"c\"; content:\"|3B|\"; pcre:\"/x;y/R\"; sid:9;"_qs;
    QTest::newRow("rpc session tag") << u"rpc:100000,*,*; session:all; tag:session,10,packets; "
                                        "resp:rst_snd; react:block; sid:10;"_qs;
}

void TestRuleOptionCodec::rebuiltRuleDetectsTheSame()
{
    QFETCH(QString, text);
    TRuleOptions options;
    parseoptions(text, options);
    const QString built = buildoptions(options);
    // Only the detection signature is compared, so order and spacing may differ from the input.
    QCOMPARE(test::detectionsignature(built), test::detectionsignature(text));
    // Read again, the rebuilt text holds the same option set.
    TRuleOptions again;
    parseoptions(built, again);
    QCOMPARE(buildoptions(again), built);
}

void TestRuleOptionCodec::badInputNeverLosesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("unbalanced quote") << u"content:\"abc; sid:1;"_qs;
    QTest::newRow("garbage") << QString::fromLatin1("\x01\x02;;::\"\\\xff; x:y:z;");
    QTest::newRow("stray colons") << u":::; :a; b:;"_qs;
    // 100000 characters sit inside one content value.
    QTest::newRow("long value") << (u"content:\""_qs + QString(100000, u'A') + u"\"; sid:1;"_qs);
}

void TestRuleOptionCodec::badInputNeverLosesText()
{
    QFETCH(QString, text);
    TRuleOptions options;
    parseoptions(text, options);
    const QString built = buildoptions(options);
    // Blanks are removed on both sides because buildoptions adds blanks after colons and commas,
    // and each split value must still appear somewhere in the built text.
    QString rest = QString(built).remove(u' ');
    for (const TOptionText &option : splitoptions(text)) {
        const QString piece = QString(option.value).remove(u' ');
        QVERIFY2(rest.contains(piece), qPrintable(option.text.left(80)));
    }
    // Updated again and again, the rule stays as it is.
    TRuleOptions again;
    parseoptions(built, again);
    QCOMPARE(buildoptions(again), built);
}

void TestRuleOptionCodec::referenceAddresses_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("ending");
    // Only the end of each address is checked, so the host part of the built-in addresses is not
    // fixed here.
    QTest::newRow("bugtraq") << u"bugtraq,1234"_qs << u"/bid/1234"_qs;
    QTest::newRow("cve") << u"cve,CAN-2002-0013"_qs << u"name=CAN-2002-0013"_qs;
    QTest::newRow("arachnids") << u"arachnids,181"_qs << u"IDS181"_qs;
    QTest::newRow("mcafee") << u"mcafee,98574"_qs << u"v_98574.htm"_qs;
    QTest::newRow("nessus") << u"nessus,10001"_qs << u"search=10001&search_query=id"_qs;
    QTest::newRow("url gives the id alone")
        << u"url,www.example.org/x"_qs << u"www.example.org/x"_qs;
    // A reference without a comma is returned as given.
    QTest::newRow("without comma unchanged") << u"http://host/x"_qs << u"http://host/x"_qs;
    // The system name matches in any case, and the blank after the comma is dropped.
    QTest::newRow("case of the system ignored") << u"CVE, 1999-0001"_qs << u"name=1999-0001"_qs;
}

void TestRuleOptionCodec::referenceAddresses()
{
    QFETCH(QString, reference);
    QFETCH(QString, ending);
    QVERIFY2(referencetourl(reference).endsWith(ending), qPrintable(referencetourl(reference)));

    TReferenceHosts hosts;
    hosts.cve = u"http://127.0.0.1:8080/cve?id=%1"_qs;
    // An id that contains %1 is inserted once and not expanded again, so cve,%1x with a host
    // ending in id=%1 gives an address ending in id=%1x.
    QCOMPARE(referencetourl(u"cve,%1x"_qs, hosts), u"http://127.0.0.1:8080/cve?id=%1x"_qs);
}

QTEST_GUILESS_MAIN(TestRuleOptionCodec)
#include "tst_ruleoptioncodec.moc"
