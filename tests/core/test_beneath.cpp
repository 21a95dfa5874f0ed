// Nothing outside the open tree's folder is created, written, renamed or deleted through
// the file layer, whatever links the folder holds: the place every step resolves, whole
// files written through links, the single steps, the utility library's routines, and the
// folder walks with a folder swapped for a link while they run. The outside folder must
// stay byte for byte what it was.

#include "base/beneath.h"
#include "base/diskfile.h"
#include "nodeops/fsentry.h"
#include "nodeops/functionu.h"
#include "support/disksnapshot.h"
#include "support/recordingui.h"
#include "support/testdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void link(const QString &target, const QString &at)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0)
        << at.toStdString();
}

// The tree's folder "docs" beside a folder "outside" that must never change:
//   docs/Real/memo.txt
//   docs/In -> Real              docs/InAbs -> <abs>/docs/Real
//   docs/Out -> ../outside/folder  docs/OutAbs -> <abs>/outside/folder
//   docs/Up -> ..                docs/Real/Back -> ../..   (both leave the tree's folder)
//   docs/memo.txt -> Real/memo.txt  docs/secret.txt -> ../outside/secret.txt
//   docs/Dangling -> ../outside/new.txt  docs/Nowhere -> Real/none.txt
//   docs/Loop -> Loop
struct Links {
    TestDir dir;
    RecordingUi ui;
    QString docs = dir.file(QStringLiteral("docs"));
    QString outside = dir.file(QStringLiteral("outside"));

    Links()
    {
        dir.createFile(QStringLiteral("docs/Real/memo.txt"), "memo");
        dir.createFile(QStringLiteral("outside/secret.txt"), "secret");
        dir.createFile(QStringLiteral("outside/folder/a.txt"), "a");
        dir.createFile(QStringLiteral("outside/folder/Sub/b.txt"), "b");
        link(QStringLiteral("Real"), d("In"));
        link(d("Real"), d("InAbs"));
        link(QStringLiteral("../outside/folder"), d("Out"));
        link(outside + QStringLiteral("/folder"), d("OutAbs"));
        link(QStringLiteral(".."), d("Up"));
        link(QStringLiteral("../.."), d("Real/Back"));
        link(QStringLiteral("Real/memo.txt"), d("memo.txt"));
        link(QStringLiteral("../outside/secret.txt"), d("secret.txt"));
        link(QStringLiteral("../outside/new.txt"), d("Dangling"));
        link(QStringLiteral("Real/none.txt"), d("Nowhere"));
        link(QStringLiteral("Loop"), d("Loop"));
        Beneath::setRoot(docs);
    }
    ~Links() { Beneath::setRoot({}); }
    QString d(const QString &relative) const { return docs + u'/' + relative; }
    // The outside folder, entry by entry with its bytes (one line each, readable in a failure).
    std::string outsideNow() const { return diskSnapshot(outside).join(u'\n').toStdString(); }
};

TEST(Beneath, EachPathResolvesInsideOrIsRefusedNamingTheLink)
{
    Links fx;
    using K = Beneath::Refusal::Kind;
    using L = Beneath::Last;
    struct Row {
        const char *path; // below docs
        L last;
        K refusal;
        const char *link;    // below docs, the link named by the refusal
        const char *reached; // below docs, where the step acts ("" when refused)
    };
    const Row rows[] = {
        {"Real/x.txt", L::Entry, K::None, "", "Real/x.txt"},
        {"In/x.txt", L::Entry, K::None, "", "Real/x.txt"},
        {"InAbs/x.txt", L::Entry, K::None, "", "Real/x.txt"},
        {"In/memo.txt", L::Followed, K::None, "", "Real/memo.txt"},
        {"memo.txt", L::Followed, K::None, "", "Real/memo.txt"},
        {"memo.txt", L::Entry, K::None, "", "memo.txt"},
        {"In/new.txt", L::Followed, K::None, "", "Real/new.txt"},
        {"Out/a.txt", L::Entry, K::Outside, "Out", ""},
        {"OutAbs/Sub/b.txt", L::Entry, K::Outside, "OutAbs", ""},
        {"Up/docs/Real/x.txt", L::Entry, K::Outside, "Up", ""},
        {"Real/Back/docs/x.txt", L::Entry, K::Outside, "Real/Back", ""},
        {"Out", L::Entry, K::None, "", "Out"}, // the link itself
        {"Out", L::Followed, K::Outside, "Out", ""},
        {"secret.txt", L::Followed, K::Outside, "secret.txt", ""},
        {"secret.txt", L::Entry, K::None, "", "secret.txt"},
        {"Dangling", L::Followed, K::Outside, "Dangling", ""},
        {"Nowhere", L::Followed, K::Dangling, "Nowhere", ""},
        {"Nowhere", L::Entry, K::None, "", "Nowhere"},
        {"", L::Entry, K::TreeFolder, "", ""},
        {"In/..", L::Entry, K::TreeFolder, "", ""},
    };
    for (const Row &r : rows) {
        const QString path = r.path[0] ? fx.d(QString::fromUtf8(r.path)) : fx.docs;
        const Beneath::Place place = Beneath::resolve(path, r.last);
        const std::string what = std::string(r.path) + (r.last == L::Entry ? " (entry)" : " (followed)");
        EXPECT_EQ(place.refusal().kind, r.refusal) << what;
        if (r.refusal == K::TreeFolder)
            EXPECT_EQ(place.refusal().link, fx.docs) << what;
        else if (r.refusal != K::None)
            EXPECT_EQ(place.refusal().link, fx.d(QString::fromUtf8(r.link))) << what;
        EXPECT_EQ(place.ok(), r.refusal == K::None) << what;
        if (place.ok())
            EXPECT_EQ(place.path(), fx.d(QString::fromUtf8(r.reached))) << what;
    }
    // A loop of links is an error of the system's kind, not a refusal.
    const Beneath::Place loop = Beneath::resolve(fx.d("Loop/x"));
    EXPECT_FALSE(loop.ok());
    EXPECT_FALSE(loop.refusal());
    EXPECT_EQ(loop.error(), ELOOP);
}

TEST(Beneath, OutsideTheTreeWithoutATreeOrUnconfinedStepsAreTakenAsNamed)
{
    Links fx;
    EXPECT_TRUE(Beneath::resolve(fx.outside + QStringLiteral("/folder/a.txt")).ok());
    {
        const Beneath::Unconfined named;
        const Beneath::Place place = Beneath::resolve(fx.d("Out/a.txt"));
        EXPECT_TRUE(place.ok());
        EXPECT_EQ(place.path(), fx.d("Out/a.txt"));
    }
    EXPECT_TRUE(Beneath::resolve(fx.d("Out/a.txt")).refusal());
    Beneath::setRoot({});
    EXPECT_TRUE(Beneath::resolve(fx.d("Out/a.txt")).ok());
}

TEST(Beneath, TheTreeOpenedThroughALinkKnowsItsFolderByBothPaths)
{
    Links fx;
    link(fx.docs, fx.dir.file(QStringLiteral("alias")));
    Beneath::setRoot(fx.dir.file(QStringLiteral("alias")));
    // InAbs names the folder by its own path, not the alias the tree was opened by.
    const Beneath::Place place = Beneath::resolve(fx.dir.file(QStringLiteral("alias/InAbs/x.txt")));
    EXPECT_TRUE(place.ok());
    EXPECT_EQ(place.path(), fx.dir.file(QStringLiteral("alias/Real/x.txt")));
    EXPECT_EQ(Beneath::resolve(fx.dir.file(QStringLiteral("alias/Out/a.txt"))).refusal().kind,
              Beneath::Refusal::Outside);
}

// Whole-file writes: through a link inside the file it names is written and the link
// stays; nothing is ever written or made outside, and the sentence names the link.
TEST(Beneath, WholeFileWritesNeverLeaveTheTreeFolder)
{
    struct Row {
        const char *path;
        QByteArray bytes;
        bool written;
        const char *named; // the link the failure names
    };
    const Row rows[] = {
        {"memo.txt", "new memo", true, ""},
        {"In/memo.txt", "new memo", true, ""},
        {"secret.txt", "overwritten", false, "secret.txt"},
        {"secret.txt", "secret", true, ""}, // holds these bytes already: nothing to write
        {"Dangling", "made through a link", false, "Dangling"},
        {"Nowhere", "made through a link", false, "Nowhere"},
        {"Out/a.txt", "overwritten", false, "Out"},
        {"Out/a.txt.TMEM", "a new side file", false, "Out"},
    };
    for (const Row &r : rows) {
        Links fx;
        const std::string before = fx.outsideNow();
        QString error;
        EXPECT_EQ(DiskFile::writeAtomic(fx.d(QString::fromUtf8(r.path)), r.bytes, &error), r.written) << r.path;
        EXPECT_EQ(fx.outsideNow(), before) << r.path;
        if (r.written) {
            EXPECT_EQ(error, QString()) << r.path;
        } else {
            EXPECT_TRUE(error.contains(fx.d(QString::fromUtf8(r.named)))) << r.path << ": " << error.toStdString();
            EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/Real/none.txt"))) << r.path;
        }
        EXPECT_TRUE(QFileInfo(fx.d("memo.txt")).isSymLink()) << r.path;
        EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Real/memo.txt")),
                  QByteArray(QByteArray(r.path).endsWith("memo.txt") ? "new memo" : "memo"))
            << r.path;
    }
}

// Each single step below a link that leads outside is refused, told once with the link's
// name, and leaves the outside as it was; on the link itself the step takes the link.
TEST(Beneath, SingleStepsThroughALinkOutsideAreRefused)
{
    struct Row {
        const char *what;
        std::function<bool(Links &)> step;
        bool done;
    };
    const Row rows[] = {
        {"delete a file", [](Links &fx) { return FsEntry::removeFile(fx.d("Out/a.txt")); }, false},
        {"make a folder", [](Links &fx) { return FsEntry::makeFolder(fx.d("Out/New")); }, false},
        {"remove a folder", [](Links &fx) { return FsEntry::removeFolder(fx.d("Out/Sub")); }, false},
        {"rename out of it", [](Links &fx) { return FsEntry::renameEntry(fx.d("Out/a.txt"), fx.d("Real/a.txt")); },
         false},
        {"rename into it", [](Links &fx) { return FsEntry::renameEntry(fx.d("Real/memo.txt"), fx.d("Out/m.txt")); },
         false},
        {"make an empty file", [](Links &fx) { return FsEntry::createEmpty(fx.d("Out/new.txt")); }, false},
        {"copy into it", [](Links &fx) { return FsEntry::copyFile(fx.d("Real/memo.txt"), fx.d("Out/m.txt")); },
         false},
        {"make writable", [](Links &fx) { return FsEntry::makeWritable(fx.d("Out/a.txt")); }, false},
        {"delete the link itself", [](Links &fx) { return FsEntry::removeFile(fx.d("Out")); }, true},
        {"rename the link itself", [](Links &fx) { return FsEntry::renameEntry(fx.d("Out"), fx.d("Real/Out")); },
         true},
        {"copy out of it (read only)", [](Links &fx) { return FsEntry::copyFile(fx.d("Out/a.txt"), fx.d("a.txt")); },
         true},
    };
    for (const Row &r : rows) {
        Links fx;
        const std::string before = fx.outsideNow();
        errno = 0;
        EXPECT_EQ(r.step(fx), r.done) << r.what;
        EXPECT_EQ(fx.outsideNow(), before) << r.what;
        if (r.done) {
            EXPECT_TRUE(fx.ui.events.isEmpty()) << r.what;
        } else {
            EXPECT_EQ(errno, EXDEV) << r.what;
            EXPECT_EQ(fx.ui.texts(QStringLiteral("message")),
                      QStringList{QStringLiteral("リンク %1 はツリーのフォルダーの外を指しています。\r"
                                                 "リンクを通してツリーの外を変更することはしません。")
                                      .arg(fx.d("Out"))})
                << r.what;
        }
    }
}

// The routines of the utility library report the refusal once, as their own refusal.
TEST(Beneath, UtilityRoutinesReportTheRefusalOnceAndChangeNothingOutside)
{
    struct Row {
        const char *what;
        std::function<int(Links &)> run;
        int code;
    };
    const Row rows[] = {
        {"PatDel", [](Links &fx) { return PatDel(fx.d("Out/a.txt")); }, FuRefused},
        {"PatCopy", [](Links &fx) { return PatCopy(fx.d("Real/memo.txt"), fx.d("Out/memo.txt")); }, FuRefused},
        {"FileCopyChk", [](Links &fx) { return FileCopyChk(fx.d("Real/memo.txt"), fx.d("Out/m.txt")); }, FuRefused},
        {"FNewEmpty", [](Links &fx) { return FNewEmpty(fx.d("Out/new.txt")) ? 0 : 1; }, 1},
        {"MkDirChk", [](Links &fx) { return MkDirChk(fx.d("Out/New")) ? 0 : 1; }, 1},
        {"RmDirChk", [](Links &fx) { return RmDirChk(fx.d("Out/Sub")) ? 0 : 1; }, 1},
        {"ReName", [](Links &fx) { return ReName(fx.d("Out/a.txt"), fx.d("Out/b.txt")) ? 0 : 1; }, 1},
        {"XDel", [](Links &fx) { return XDel(fx.d("Out/Sub/")); }, FuRefused},
        {"XCopy into it", [](Links &fx) { return XCopy(fx.d("Real/"), fx.d("Out/Sub/")); }, FuRefused},
        {"XDel of the tree's folder", [](Links &fx) { return XDel(fx.docs + u'/'); }, FuRefused},
    };
    for (const Row &r : rows) {
        Links fx;
        const std::string before = fx.outsideNow();
        EXPECT_EQ(r.run(fx), r.code) << r.what;
        EXPECT_EQ(fx.outsideNow(), before) << r.what;
        EXPECT_EQ(fx.ui.events.size(), 1) << r.what;
        EXPECT_TRUE(fx.ui.texts(QStringLiteral("message")).value(0).contains(
            QString(r.what).contains(u"tree's folder") ? fx.docs : fx.d("Out")))
            << r.what;
    }
    // A link to a folder outside goes as the link: the folder it names stays.
    Links fx;
    const std::string before = fx.outsideNow();
    EXPECT_EQ(XDel(fx.d("Out/")), FuDone);
    EXPECT_FALSE(QFileInfo(fx.d("Out")).isSymLink());
    EXPECT_EQ(fx.outsideNow(), before);
}

// A folder swapped for a link to the outside while a walk runs: the walk goes on in the
// folder it holds open and never through the link; also where no tree is open, so that
// only the walk itself can hold to it.
TEST(Beneath, FolderSwappedForALinkDuringAWalkCannotRedirectIt)
{
    struct Row {
        const char *what;
        const char *swapAt; // the walk lists this folder (below docs), then it is swapped
        std::function<int(Links &)> walk;
        bool treeOpen;
    };
    const Row rows[] = {
        {"XDel", "F/G", [](Links &fx) { return XDel(fx.d("F/")); }, true},
        {"XDel, no tree open", "F/G", [](Links &fx) { return XDel(fx.d("F/")); }, false},
        {"XCopy (destination)", "F/G", [](Links &fx) { return XCopy(fx.d("F/"), fx.d("To/")); }, true},
        {"XCopy (destination), no tree open", "F/G", [](Links &fx) { return XCopy(fx.d("F/"), fx.d("To/")); },
         false},
    };
    for (const Row &r : rows) {
        Links fx;
        if (!r.treeOpen)
            Beneath::setRoot({});
        fx.dir.createFile(QStringLiteral("docs/F/G/a.txt"), "inside a");
        fx.dir.createFile(QStringLiteral("docs/F/G/b.txt"), "inside b");
        fx.dir.createDir(QStringLiteral("docs/To"));
        const std::string before = fx.outsideNow();
        const QString swapped = fx.d(QString::fromUtf8(r.swapAt));
        const QString target = QString(r.what).startsWith(u"XCopy") ? fx.d("To/G") : swapped;
        bool done = false;
        FunctionUDetail::setAfterFolderListed([&](const QString &folder) {
            if (done || folder != swapped + u'/')
                return;
            done = true;
            // Another user on a shared folder: the folder goes, a link to the outside takes its name.
            ASSERT_TRUE(QDir().rename(target, target + QStringLiteral(".moved")));
            link(fx.outside + QStringLiteral("/folder"), target);
        });
        r.walk(fx);
        FunctionUDetail::setAfterFolderListed({});
        EXPECT_TRUE(done) << r.what;
        EXPECT_EQ(fx.outsideNow(), before) << r.what;
    }
}

} // namespace
