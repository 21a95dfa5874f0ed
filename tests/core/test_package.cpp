// The desktop integration files and the Debian package: the desktop entry passes the
// desktop's validator, the tree-file type maps "*.Orvan" files to Orvane, the
// software-centre metainfo passes AppStream's validator and names the desktop entry the
// running program claims, and CPack builds a .deb holding the installation with
// dependencies taken from the binaries, which Debian's checker lintian accepts whole.

#include "app/desktoplook.h"
#include "support/testdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString kPackaging = QStringLiteral(ORVANE_SOURCE_DIR "/packaging");
const QString kAppId = QLatin1String(DesktopLook::kDesktopId);
const QString kDesktopFile = kPackaging + u'/' + kAppId + QStringLiteral(".desktop");
const QString kMetainfo = QStringLiteral(ORVANE_BINARY_DIR "/packaging/") + kAppId + QStringLiteral(".metainfo.xml");

struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

Ran run(const QString &program, const QStringList &args, const QString &workDir = {},
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForFinished(240000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(DesktopFiles, EntryValidatesAndOpensTreeFiles)
{
    const Ran r = run(QStringLiteral("desktop-file-validate"), {kDesktopFile});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << "warnings: " << r.out.toStdString();

    QFile entry(kDesktopFile);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(u'\n');
    // StartupWMClass ties the windows to the entry on X11: it is the application name.
    for (const char *line : {"Exec=orvane %f", "Icon=orvane", "MimeType=application/x-orvane-tree;", "Name=Orvane",
                             "StartupWMClass=TOrvane"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(u"GenericName[ja]="); }));
}

// The shared MIME database built from our type alone maps the extension to it, in any
// letter case (the database keeps case-insensitive globs in lower case).
TEST(DesktopFiles, MimeTypeCoversTheTreeFileExtension)
{
    TestDir dir;
    dir.createDir(QStringLiteral("mime/packages"));
    ASSERT_TRUE(QFile::copy(kPackaging + QStringLiteral("/orvane-mime.xml"), dir.file(QStringLiteral("mime/packages/orvane.xml"))));
    const Ran r = run(QStringLiteral("update-mime-database"), {dir.file(QStringLiteral("mime"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString globs = QString::fromUtf8(dir.read(QStringLiteral("mime/globs2")));
    EXPECT_TRUE(globs.contains(QStringLiteral(":application/x-orvane-tree:*.orvan"))) << globs.toStdString();
    const QString icons = QString::fromUtf8(dir.read(QStringLiteral("mime/icons")));
    EXPECT_TRUE(icons.contains(QStringLiteral("application/x-orvane-tree:application-x-orvane-tree")));
}

// AppStream's validator passes the metainfo without a remark (the pedantic level only
// wishes the id were lower case; it follows the desktop entry's reverse-domain name), and the metainfo, the
// desktop entry and the running program agree on the id; the metainfo lists the tree
// file's type, in Japanese and English.
TEST(DesktopFiles, MetainfoValidatesAndNamesTheDesktopEntry)
{
    const Ran r = run(QStringLiteral("appstreamcli"),
                      {QStringLiteral("validate"), QStringLiteral("--no-net"), kMetainfo});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("W:")) || r.out.contains(QStringLiteral("E:"))
                 || r.out.contains(QStringLiteral("I:")))
        << r.out.toStdString();

    QFile file(kMetainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    for (const QString &part :
         {QStringLiteral("<id>") + kAppId + QStringLiteral("</id>"),
          QStringLiteral("<launchable type=\"desktop-id\">") + kAppId + QStringLiteral(".desktop</launchable>"),
          QStringLiteral("<mediatype>application/x-orvane-tree</mediatype>"),
          QStringLiteral("<summary xml:lang=\"ja\">"), QStringLiteral("<content_rating type=\"oars-1.1\""),
          QStringLiteral("<screenshot type=\"default\">"), QStringLiteral("<release version=\"" ORVANE_VERSION "\"")})
        EXPECT_TRUE(xml.contains(part)) << part.toStdString();
    EXPECT_FALSE(xml.contains(QRegularExpression(QStringLiteral("@[A-Z_]+@")))) << "a placeholder left unfilled";
}

namespace {

// What CI ships: cpack over the build, into a folder of its own, once for every test
// of the package below.
class DebianPackage : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new TestDir;
        packLog = run(QStringLiteral(ORVANE_CPACK_COMMAND),
                      {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                       QStringLiteral(ORVANE_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), dir->path()},
                      dir->path());
        const QStringList debs = QDir(dir->path()).entryList({QStringLiteral("orvane_*.deb")}, QDir::Files);
        if (packLog.exitCode == 0 && debs.size() == 1)
            deb = dir->file(debs.first());
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
        deb.clear();
    }
    void SetUp() override
    {
        ASSERT_FALSE(deb.isEmpty()) << packLog.out.toStdString() << packLog.err.toStdString();
    }
    static QString field(const QString &name)
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, name}).out.trimmed();
    }

    static TestDir *dir;
    static Ran packLog;
    static QString deb;
};

TestDir *DebianPackage::dir = nullptr;
Ran DebianPackage::packLog;
QString DebianPackage::deb;

} // namespace

TEST_F(DebianPackage, HoldsTheInstallationAndComputedDependencies)
{
    const Ran contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();
    for (const char *entry : {"./usr/lib/orvane/orvane", "./usr/lib/orvane/orvane-cli", "./usr/lib/orvane/Res/MemoFEX.ini",
                              "./usr/lib/orvane/Res/Ac.ani", "./usr/lib/orvane/ReadMe.Orvan",
                              "./usr/lib/orvane/はじめに.TXT", "./usr/bin/orvane -> ../lib/orvane/orvane",
                              "./usr/bin/orvane-cli -> ../lib/orvane/orvane-cli",
                              "./usr/share/applications/org.orvane.Orvane.desktop",
                              "./usr/share/metainfo/org.orvane.Orvane.metainfo.xml",
                              "./usr/share/icons/hicolor/scalable/apps/orvane.svg",
                              "./usr/share/mime/packages/orvane.xml", "./usr/share/man/man1/orvane.1.gz",
                              "./usr/share/man/man1/orvane-cli.1.gz",
                              "./usr/share/bash-completion/completions/orvane-cli",
                              "./usr/share/doc/orvane/copyright", "./usr/share/doc/orvane/changelog.gz"})
        EXPECT_TRUE(contents.out.contains(QString::fromUtf8(entry))) << entry;

    const QString depends = field(QStringLiteral("Depends"));
    for (const char *package :
         {"libqt6widgets6", "libqt6core6", "libjpeg62-turbo", "qt6-qpa-plugins", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.contains(QLatin1String(package))) << depends.toStdString();
    // Built on Qt's private API: only for the Qt it was built against.
    EXPECT_TRUE(depends.contains(QStringLiteral("qt6-base-abi (= %1)").arg(QLatin1String(QT_VERSION_STR))))
        << depends.toStdString();
    EXPECT_EQ(field(QStringLiteral("Maintainer")), QStringLiteral("Orvane developers <dev@orvane.org>"));
}

// Debian's checker finds no error and no warning; the tags that do not apply to this
// package are overridden, each with its reason, in packaging/lintian-overrides.
TEST_F(DebianPackage, LintianFindsNoErrorOrWarning)
{
    const Ran r = run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList tags = r.out.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^[EW]: ")));
    EXPECT_TRUE(tags.isEmpty()) << tags.join(u'\n').toStdString();
}

// Unpacked as the package installs it, the metainfo and the desktop entry pass
// AppStream's check of an installed tree (the desktop entry the metainfo launches is
// there, its icon and type are found).
TEST_F(DebianPackage, InstalledTreePassesAppStream)
{
    TestDir root;
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root.path()}).exitCode, 0);
    const Ran r = run(QStringLiteral("appstreamcli"),
                      {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), root.path()});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("W:")) || r.out.contains(QStringLiteral("E:"))
                 || r.out.contains(QStringLiteral("I:")))
        << r.out.toStdString();
}
