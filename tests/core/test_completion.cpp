// The bash completion of orvane-cli the build writes from the command table, run in a
// real bash over a small folder: commands, the options of each command as its usage
// line in "orvane-cli --help" names them, tree files where a TREE goes (and folders to
// reach them), any file where another file goes, nothing where the user makes up text.

#include "support/clirun.h"
#include "support/testdir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

const QString kScript = QStringLiteral(ORVANE_BINARY_DIR "/packaging/docs/orvane-cli.bash");

// Sources the script in a bash without start-up files, checks that it registered the
// completion, then completes the last word of `words` in `folder` as bash does at a Tab.
const char *const kHarness = R"(source "$1" || exit 3
complete -p orvane-cli || exit 4
cd "$2" || exit 5
shift 2
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
_orvane_cli
printf '%s\n' "${COMPREPLY[@]}"
)";

struct Completed {
    int exitCode = -1;
    QString registered; // what "complete -p" said
    QStringList offered;
    QString err;
};

Completed complete(const QString &folder, const QStringList &words)
{
    QProcess bash;
    bash.start(QStringLiteral("bash"), QStringList{QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                                                   QStringLiteral("-c"), QString::fromLatin1(kHarness),
                                                   QStringLiteral("bash"), kScript, folder}
                                           + words);
    bash.waitForFinished(30000);
    QStringList lines = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    Completed c;
    c.exitCode = bash.exitCode();
    c.err = QString::fromUtf8(bash.readAllStandardError());
    if (!lines.isEmpty())
        c.registered = lines.takeFirst();
    lines.sort();
    c.offered = lines;
    return c;
}

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// The usage lines "orvane-cli --help" lists.
QStringList helpUsages()
{
    QStringList usages;
    static const QRegularExpression line(QStringLiteral("^  (\\S.*?)  +\\S"));
    for (const QString &l : runCli({QStringLiteral("--help")}).out.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            usages.append(m.captured(1).trimmed());
    }
    return usages;
}

class Completion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *f : {"a.Orvan", "B.ORVAN", "with space.Orvan", "notes.txt", "out.pdf", "sub/deep.Orvan",
                              "sub/x.txt"})
            dir.createFile(QString::fromUtf8(f));
    }
    TestDir dir;
};

} // namespace

TEST_F(Completion, RegistersAndCompletesByKindOfValue)
{
    const QStringList trees{QStringLiteral("B.ORVAN"), QStringLiteral("a.Orvan"), QStringLiteral("sub"),
                            QStringLiteral("with space.Orvan")};
    const QStringList files{QStringLiteral("B.ORVAN"), QStringLiteral("a.Orvan"), QStringLiteral("notes.txt"),
                            QStringLiteral("out.pdf"), QStringLiteral("sub"), QStringLiteral("with space.Orvan")};
    struct Case {
        QStringList words; // after "orvane-cli"; the last is the word being completed
        QStringList offered;
    };
    const Case cases[] = {
        {{QStringLiteral("e")}, {QStringLiteral("export")}},
        {{QStringLiteral("--")}, {QStringLiteral("--help"), QStringLiteral("--version")}},
        {{QStringLiteral("list"), {}}, trees},
        {{QStringLiteral("list"), QStringLiteral("sub/")}, {QStringLiteral("sub/deep.Orvan")}},
        {{QStringLiteral("list"), QStringLiteral("w")}, {QStringLiteral("with space.Orvan")}},
        {{QStringLiteral("list"), QStringLiteral("a.Orvan"), {}}, {}},
        {{QStringLiteral("export"), QStringLiteral("a.Orvan"), {}}, files},
        {{QStringLiteral("export"), QStringLiteral("a.Orvan"), QStringLiteral("--toc"), QStringLiteral("n")},
         {QStringLiteral("notes.txt")}},
        // An option's value is not an argument: the tree is still to come.
        {{QStringLiteral("export"), QStringLiteral("--toc"), QStringLiteral("notes.txt"), {}}, trees},
        {{QStringLiteral("export"), QStringLiteral("a.Orvan"), QStringLiteral("r.txt"), QStringLiteral("--branch"), {}},
         {}},
        {{QStringLiteral("search"), QStringLiteral("a.Orvan"), {}}, {}},
        {{QStringLiteral("search"), QStringLiteral("a.Orvan"), QStringLiteral("word"), QStringLiteral("--memo"),
          QStringLiteral("--b")},
         {QStringLiteral("--below")}},
        {{QStringLiteral("search"), QStringLiteral("a.Orvan"), QStringLiteral("word"), QStringLiteral("--below"), {}},
         {}},
        {{QStringLiteral("pdf"), QStringLiteral("a.Orvan"), QStringLiteral("3"), QStringLiteral("o")},
         {QStringLiteral("out.pdf")}},
        {{QStringLiteral("help"), QStringLiteral("l")}, {QStringLiteral("list")}},
        {{QStringLiteral("nosuch"), {}}, {}},
    };
    for (const Case &c : cases) {
        const Completed done = complete(dir.path(), QStringList{QStringLiteral("orvane-cli")} + c.words);
        const std::string what = c.words.join(u' ').toStdString();
        ASSERT_EQ(done.exitCode, 0) << what << done.err.toStdString();
        EXPECT_EQ(done.registered, QStringLiteral("complete -F _orvane_cli orvane-cli"));
        EXPECT_EQ(done.offered, sorted(c.offered)) << what;
    }
}

// Every command the help lists is offered, and for each its options exactly as its
// usage line names them: a command registered in the table is completed without more.
TEST_F(Completion, OffersEveryCommandOfTheHelpWithItsOptions)
{
    const QStringList usages = helpUsages();
    ASSERT_GE(usages.size(), 8);
    QStringList names;
    for (const QString &usage : usages)
        names.append(usage.section(u' ', 0, 0));
    EXPECT_EQ(complete(dir.path(), {QStringLiteral("orvane-cli"), {}}).offered, sorted(names));

    static const QRegularExpression option(QStringLiteral("\\[(--[a-z0-9-]+)"));
    for (const QString &usage : usages) {
        const QString name = usage.section(u' ', 0, 0);
        if (name.startsWith(u'-'))
            continue;
        QStringList options;
        for (const QRegularExpressionMatch &m : option.globalMatch(usage))
            options.append(m.captured(1));
        EXPECT_EQ(complete(dir.path(), {QStringLiteral("orvane-cli"), name, QStringLiteral("--")}).offered,
                  sorted(options))
            << usage.toStdString();
    }
}
