// The trash a deleted node's file goes to: the folders at the top of a file system are
// used only when they are what the freedesktop rules ask for (a sticky ".Trash" that is
// no link, "$uid" and ".Trash-$uid" real folders of the user with mode 700, "files" and
// "info" real folders of the user), else the next rule applies, and in the end the
// caller's deletion; a name taken in "files" is never used, and a file never goes for
// good because of one. Nothing outside is changed through a link on the way.

#include "base/beneath.h"
#include "nodeops/functionu.h"
#include "nodeops/nodefiles.h"
#include "nodeops/nodetrash.h"
#include "support/disksnapshot.h"
#include "support/recordingui.h"
#include "support/testdir.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void makeLink(const QString &target, const QString &at)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
}

void makeFolder(const QString &path, mode_t mode)
{
    QDir().mkpath(path);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A file system's top folder "top" holding the entry docs/x.txt, and a folder "outside"
// that links may lead to.
struct TopTrash {
    TestDir dir;
    RecordingUi ui;
    QString top = dir.file(QStringLiteral("top"));
    QString uid = QString::number(::geteuid());

    TopTrash()
    {
        dir.createFile(QStringLiteral("top/docs/x.txt"), "x bytes");
        dir.createDir(QStringLiteral("outside/files"));
        dir.createDir(QStringLiteral("outside/info"));
        NodeTrash::setTopFolderForTests(top);
    }
    ~TopTrash() { NodeTrash::setTopFolderForTests({}); }
    QString t(const QString &relative) const { return top + u'/' + relative; }
    QString entry() const { return t(QStringLiteral("docs/x.txt")); }
    std::string outsideNow() const
    {
        return diskSnapshot(dir.file(QStringLiteral("outside"))).join(u'\n').toStdString();
    }
};

TEST(NodeTrashTop, TrashFoldersAreUsedOnlyWhenTheyAreWhatTheRulesAsk)
{
    struct Row {
        const char *what;
        std::function<void(TopTrash &)> arrange;
        const char *trash; // below top, where the entry lands; "" none (the caller deletes)
    };
    const Row rows[] = {
        {"shared .Trash with the user's folder",
         [](TopTrash &fx) {
             makeFolder(fx.t(".Trash"), 01777);
             makeFolder(fx.t(".Trash/" + fx.uid), 0700);
         },
         ".Trash/$uid"},
        {"shared .Trash, the user's folder made", [](TopTrash &fx) { makeFolder(fx.t(".Trash"), 01777); },
         ".Trash/$uid"},
        {"no .Trash: .Trash-$uid made", [](TopTrash &) {}, ".Trash-$uid"},
        {".Trash without the sticky bit", [](TopTrash &fx) { makeFolder(fx.t(".Trash"), 0777); }, ".Trash-$uid"},
        {".Trash a link to a sticky folder elsewhere",
         [](TopTrash &fx) {
             makeFolder(fx.dir.file("outside/shared"), 01777);
             makeLink(fx.dir.file("outside/shared"), fx.t(".Trash"));
         },
         ".Trash-$uid"},
        {"the user's folder in .Trash a link",
         [](TopTrash &fx) {
             makeFolder(fx.t(".Trash"), 01777);
             makeLink(fx.dir.file("outside"), fx.t(".Trash/" + fx.uid));
         },
         ".Trash-$uid"},
        {"the user's folder in .Trash open to others",
         [](TopTrash &fx) {
             makeFolder(fx.t(".Trash"), 01777);
             makeFolder(fx.t(".Trash/" + fx.uid), 0755);
         },
         ".Trash-$uid"},
        {".Trash-$uid a link", [](TopTrash &fx) { makeLink(fx.dir.file("outside"), fx.t(".Trash-" + fx.uid)); }, ""},
        {".Trash-$uid open to others", [](TopTrash &fx) { makeFolder(fx.t(".Trash-" + fx.uid), 0755); }, ""},
        {".Trash-$uid/files a link",
         [](TopTrash &fx) {
             makeFolder(fx.t(".Trash-" + fx.uid), 0700);
             makeLink(fx.dir.file("outside/files"), fx.t(".Trash-" + fx.uid + "/files"));
         },
         ""},
        {".Trash-$uid/info a link",
         [](TopTrash &fx) {
             makeFolder(fx.t(".Trash-" + fx.uid), 0700);
             makeLink(fx.dir.file("outside/info"), fx.t(".Trash-" + fx.uid + "/info"));
         },
         ""},
    };
    for (const Row &r : rows) {
        TopTrash fx;
        r.arrange(fx);
        const std::string outside = fx.outsideNow();
        const NodeTrash::Outcome outcome = NodeTrash::moveToTrash(fx.entry());
        EXPECT_EQ(fx.outsideNow(), outside) << r.what;
        const QString trash = QString::fromUtf8(r.trash).replace(QStringLiteral("$uid"), fx.uid);
        if (trash.isEmpty()) {
            EXPECT_EQ(outcome, NodeTrash::Outcome::NoTrash) << r.what;
            EXPECT_EQ(fx.dir.read("top/docs/x.txt"), "x bytes") << r.what;
            continue;
        }
        EXPECT_EQ(outcome, NodeTrash::Outcome::Trashed) << r.what;
        EXPECT_EQ(fx.dir.read("top/" + trash + "/files/x.txt"), "x bytes") << r.what;
        EXPECT_TRUE(fx.dir.read("top/" + trash + "/info/x.txt.trashinfo").contains("Path=")) << r.what;
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(fx.t(trash)).constData(), &st), 0) << r.what;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << r.what;
    }
}

// Folders of another user are not the user's trash, whatever their names say.
TEST(NodeTrashTop, FoldersOfAnotherUserAreNotTheUsersTrash)
{
    TopTrash fx;
    giveToUnprivileged(fx.dir.path());
    const QString other = QString::number(kUnprivilegedId);
    // Made by root for the unprivileged user's names: the wrong owner.
    makeFolder(fx.t(".Trash"), 01777);
    makeFolder(fx.t(".Trash/" + other), 0700);
    EXPECT_EQ(runUnprivileged([&] {
                  if (NodeTrash::moveToTrash(fx.entry()) != NodeTrash::Outcome::Trashed)
                      return QStringLiteral("not trashed");
                  if (!QFileInfo::exists(fx.t(".Trash-" + other + "/files/x.txt")))
                      return QStringLiteral("not in .Trash-$uid");
                  return QString();
              }),
              QString());
    EXPECT_TRUE(QDir(fx.t(".Trash/" + other)).isEmpty());

    TopTrash second;
    giveToUnprivileged(second.dir.path());
    makeFolder(second.t(".Trash-" + other), 0700); // root's, under the user's name
    EXPECT_EQ(runUnprivileged([&] {
                  return NodeTrash::moveToTrash(second.entry()) == NodeTrash::Outcome::NoTrash
                             ? QString()
                             : QStringLiteral("went to another user's folder");
              }),
              QString());
    EXPECT_TRUE(QDir(second.t(".Trash-" + other)).isEmpty());
}

// A name taken in "files" without its information file (a dangling link, a file, a
// folder) is never used, and the file does not go for good for it: it goes under the
// next name.
TEST(NodeTrashTop, ANameTakenInFilesIsSkippedAndTheFileStillGoesToTheTrash)
{
    struct Row {
        const char *what;
        std::function<void(TopTrash &, const QString &files)> take;
    };
    const Row rows[] = {
        {"a link to nothing", [](TopTrash &, const QString &files) { makeLink("gone", files + "/x.txt"); }},
        {"a file",
         [](TopTrash &, const QString &files) {
             QFile f(files + "/x.txt");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("other");
         }},
        {"a folder", [](TopTrash &, const QString &files) { QDir().mkpath(files + "/x.txt"); }},
    };
    for (const Row &r : rows) {
        TopTrash fx;
        const QString trash = fx.t(".Trash-" + fx.uid);
        makeFolder(trash, 0700);
        QDir().mkpath(trash + "/files");
        QDir().mkpath(trash + "/info");
        r.take(fx, trash + "/files");
        const QStringList taken = diskSnapshot(trash + "/files");
        // The delete command's way: the trash first, deleting for good only without one.
        EXPECT_EQ(NodeFiles::deleteFile(fx.entry(), NodeFiles::Disposal::ToTrash), FuDone) << r.what;
        EXPECT_EQ(fx.dir.read("top/.Trash-" + fx.uid + "/files/x.txt.2"), "x bytes") << r.what;
        EXPECT_TRUE(QFileInfo::exists(trash + "/info/x.txt.2.trashinfo")) << r.what;
        EXPECT_FALSE(QFileInfo::exists(trash + "/info/x.txt.trashinfo")) << r.what;
        QStringList now = diskSnapshot(trash + "/files");
        now.removeAll(QStringLiteral("x.txt.2=x%20bytes"));
        EXPECT_EQ(now, taken) << r.what;
    }
}

// An entry reached through a link out of the open tree's folder is refused, and not
// deleted another way either.
TEST(NodeTrashTop, EntryThroughALinkOutOfTheTreeIsRefused)
{
    TopTrash fx;
    fx.dir.createFile(QStringLiteral("outside/folder/a.txt"), "a");
    makeLink(fx.dir.file("outside/folder"), fx.t("docs/Out"));
    Beneath::setRoot(fx.t("docs"));
    const std::string outside = fx.outsideNow();
    EXPECT_EQ(NodeFiles::deleteFile(fx.t("docs/Out/a.txt"), NodeFiles::Disposal::ToTrash), FuRefused);
    Beneath::setRoot({});
    EXPECT_EQ(fx.outsideNow(), outside);
    EXPECT_EQ(fx.ui.count(QStringLiteral("message")), 1);
    EXPECT_FALSE(QFileInfo::exists(fx.t(".Trash-" + fx.uid + "/files/a.txt")));
}

} // namespace
