/*
 * Checks resolverulepath against a real folder tree. initTestCase creates empty files once in a
 * temporary folder that lives as long as the test object. resolves runs each data row against one
 * fixed variable list, executable path and configuration path. emptyconfigurationpath covers calls
 * with neither path by switching the working folder. Expected results are compared as text, so the
 * doubled slashes and ".." segments in the rows are exactly what the function is required to
 * return.
 */
#include "console/snortconf/rulepath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// A Snort tree in a temporary folder:
//   bin/snort, bin/rules/local.rules, rules/up.rules, etc/snort.conf, etc/x.rules,
//   custom/c.rules
class TestRulePath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolves_data();
    void resolves();
    void emptyconfigurationpath();

private:
    void touch(const QString &relative);

    // Removed with the test object, so the tree built in initTestCase serves every later slot.
    QTemporaryDir m_dir;
};

// Creates the parent folders before the file, since QFile does not create them; a failed QVERIFY
// returns only from this helper, but still marks initTestCase as failed.
void TestRulePath::touch(const QString &relative)
{
    const QString path = m_dir.filePath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestRulePath::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Files are left empty; bin/snort and etc/snort.conf are the executable and configuration
    // paths handed to resolverulepath in resolves.
    for (const char *file : {"bin/snort", "bin/rules/local.rules", "rules/up.rules",
                             "etc/snort.conf", "etc/x.rules", "custom/c.rules"})
        touch(QLatin1String(file));
}

void TestRulePath::resolves_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // relative to the temporary folder; empty: not found

    // RULE_PATH is ../rules and local.rules exists under bin/rules, so the expected text is the
    // executable folder bin/ joined to /rules/local.rules, doubled slash included.
    QTest::newRow("parent-relative variable: executable folder first")
        << QStringLiteral("$RULE_PATH/local.rules") << QStringLiteral("bin//rules/local.rules");
    // up.rules exists only in rules/, one folder above bin/, so bin/../rules/up.rules is the one
    // expected.
    QTest::newRow("parent-relative variable: the folder above the executable's")
        << QStringLiteral("$RULE_PATH/up.rules") << QStringLiteral("bin/../rules/up.rules");
    // The expected path also shows that the first of the two RULE_PATH entries is the one used,
    // not /nowhere.
    QTest::newRow("variable looked up without regard to case")
        << QStringLiteral("$rule_path/local.rules") << QStringLiteral("bin//rules/local.rules");
    // NOSUCHVAR is not in the list, so the configuration folder etc/ takes the variable's place,
    // again with a doubled slash.
    QTest::newRow("unknown variable: configuration folder")
        << QStringLiteral("$NOSUCHVAR/x.rules") << QStringLiteral("etc//x.rules");
    // HERE is ./, which gives the same result as an unknown variable.
    QTest::newRow("dot variable: configuration folder")
        << QStringLiteral("$HERE/x.rules") << QStringLiteral("etc//x.rules");
    QTest::newRow("absolute variable")
        << QStringLiteral("$CUSTOM/c.rules") << QStringLiteral("custom/c.rules");
    // The backslash is accepted as a separator and comes back as a slash.
    QTest::newRow("backslash after the variable")
        << QStringLiteral("$CUSTOM\\c.rules") << QStringLiteral("custom/c.rules");
    // custom/x.rules does not exist, so the file name alone is found beside the configuration
    // file, here with a single slash.
    QTest::newRow("absolute variable, file only beside the configuration")
        << QStringLiteral("$CUSTOM/x.rules") << QStringLiteral("etc/x.rules");
    QTest::newRow("relative path: configuration folder")
        << QStringLiteral("x.rules") << QStringLiteral("etc/x.rules");
    // The only separator sits at index 1.
    QTest::newRow("no separator at the third character or later")
        << QStringLiteral("$/x") << QString();
    QTest::newRow("no separator at all") << QStringLiteral("$RULE_PATH") << QString();
    QTest::newRow("missing file") << QStringLiteral("$CUSTOM/missing.rules") << QString();
    // custom exists, but as a folder, so it does not count as found.
    QTest::newRow("a folder is no file") << QStringLiteral("$CUSTOM/../custom") << QString();
}

void TestRulePath::resolves()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // Two RULE_PATH entries check which one wins, and no row refers to HOME_NET. CUSTOM is
    // absolute; the other values are relative.
    const QList<TNetVariable> variables = {
        {QStringLiteral("HOME_NET"), QStringLiteral("10.0.0.0/8")},
        {QStringLiteral("RULE_PATH"), QStringLiteral("../rules")},
        {QStringLiteral("HERE"), QStringLiteral("./")},
        {QStringLiteral("CUSTOM"), m_dir.filePath(QStringLiteral("custom"))},
        {QStringLiteral("RULE_PATH"), QStringLiteral("/nowhere")},
    };
    const std::optional<QString> resolved =
        resolverulepath(path, variables, m_dir.filePath(QStringLiteral("bin/snort")),
                        m_dir.filePath(QStringLiteral("etc/snort.conf")));
    // An empty expected string stands for no result.
    if (expected.isEmpty()) {
        QCOMPARE(resolved, std::nullopt);
        return;
    }
    // m_dir.path() has no trailing slash, so one is added before the relative expectation.
    QCOMPARE(resolved, std::optional<QString>(m_dir.path() + u'/' + expected));
}

// The working folder is left at etc/ afterwards; resolves runs earlier, in declaration order, and
// uses only absolute paths anyway.
void TestRulePath::emptyconfigurationpath()
{
    // Without a configuration file, "./" stays relative to the working folder.
    QVERIFY(QDir::setCurrent(m_dir.filePath(QStringLiteral("etc"))));
    // With no configuration path, ./ stands in for the unknown variable, giving .//x.rules, which
    // exists because the working folder is etc/.
    QCOMPARE(resolverulepath(QStringLiteral("$NOSUCHVAR/x.rules"), {}, QString(), QString()),
             std::optional<QString>(QStringLiteral(".//x.rules")));
    // A plain relative name comes back unchanged once it is found.
    QCOMPARE(resolverulepath(QStringLiteral("x.rules"), {}, QString(), QString()),
             std::optional<QString>(QStringLiteral("x.rules")));
    // missing.rules is absent from etc/, so nothing is returned.
    QCOMPARE(resolverulepath(QStringLiteral("missing.rules"), {}, QString(), QString()),
             std::nullopt);
}

QTEST_GUILESS_MAIN(TestRulePath)
#include "tst_rulepath.moc"
