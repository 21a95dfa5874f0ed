// Whole-file writes: atomic, permission-keeping, and refusing read-only files even as root.

#include "base/diskfile.h"
#include "base/filefaults.h"
#include "support/testdir.h"
#include "support/testpipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

TEST(DiskFile, WriteReplacesTheWholeFileAndKeepsPermissions)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "old content that is longer");
    QFile::setPermissions(dir.file(QStringLiteral("a.txt")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QString error;
    ASSERT_TRUE(DiskFile::writeAtomic(dir.file(QStringLiteral("a.txt")), "new", &error)) << error.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("a.txt")), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(dir.file(QStringLiteral("a.txt"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadUser | QFile::WriteUser);
}

// Whole reads: every byte of a file, of one whose size the file system does not know
// (a /proc file says 0), and of an empty one; and no more memory held than the bytes need,
// since a tree's bytes are kept while it is open.
TEST(DiskFile, ReadGivesEveryByteAndHoldsNoMoreThanItNeeds)
{
    TestDir dir;
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 4096);
    dir.createFile(QStringLiteral("big.bin"), big);
    dir.createFile(QStringLiteral("empty.txt"), QByteArray());

    const DiskFile::ReadResult r = DiskFile::read(dir.file(QStringLiteral("big.bin")));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.bytes, big);
    EXPECT_LT(r.bytes.capacity(), big.size() + 64 * 1024);

    const DiskFile::ReadResult empty = DiskFile::read(dir.file(QStringLiteral("empty.txt")));
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.bytes.isEmpty());

    const DiskFile::ReadResult status = DiskFile::read(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.ok);
    EXPECT_TRUE(status.bytes.startsWith("Name:")) << status.bytes.left(40).toStdString();
}

TEST(DiskFile, OnlyRegularFilesAreReadAndNoneIsWaitedFor)
{
    TestDir dir;
    const TestPipe pipe(dir.file(QStringLiteral("pipe")));
    QFile::link(pipe.path(), dir.file(QStringLiteral("pipe.txt"))); // a link named like a memo
    dir.createDir(QStringLiteral("folder"));
    dir.createFile(QStringLiteral("plain.txt"), "bytes");
    QFile::link(dir.file(QStringLiteral("plain.txt")), dir.file(QStringLiteral("link.txt")));
    struct Case {
        QString path;
        bool ok;
    };
    const Case cases[] = {
        {pipe.path(), false},
        {dir.file(QStringLiteral("pipe.txt")), false},
        {dir.file(QStringLiteral("folder")), false},
        {QStringLiteral("/dev/null"), false},
        {dir.file(QStringLiteral("plain.txt")), true},
        {dir.file(QStringLiteral("link.txt")), true}, // links to regular files are followed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        DiskFile::ReadResult r;
        ASSERT_TRUE(pipe.finishesWithin([&] { r = DiskFile::read(c.path); }));
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok)
            EXPECT_EQ(r.bytes, QByteArray("bytes"));
        else
            EXPECT_TRUE(r.error.contains(c.path)) << r.error.toStdString();
    }
}

TEST(DiskFile, RefusalsNameTheFileAndChangeNothing)
{
    TestDir dir;
    dir.createFile(QStringLiteral("ro.txt"), "keep");
    QFile::setPermissions(dir.file(QStringLiteral("ro.txt")), QFile::ReadOwner | QFile::ReadOther);
    dir.createDir(QStringLiteral("folder"));
    const QString cases[] = {QStringLiteral("ro.txt"), QStringLiteral("folder"), QStringLiteral("missing/x.txt")};
    for (const QString &name : cases) {
        QString error;
        EXPECT_FALSE(DiskFile::writeAtomic(dir.file(name), "x", &error)) << name.toStdString();
        EXPECT_TRUE(error.contains(dir.file(name))) << error.toStdString();
    }
    EXPECT_EQ(dir.read(QStringLiteral("ro.txt")), QByteArray("keep"));
    EXPECT_FALSE(dir.exists(QStringLiteral("missing")));
}

TEST(DiskFile, WriteTextRefusesWhatShiftJisCannotHold)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "keep");
    QString error;
    EXPECT_FALSE(DiskFile::writeText(dir.file(QStringLiteral("a.txt")), QString::fromUtf16(u"caf\u00e9"), &error));
    EXPECT_TRUE(error.contains(QString::fromUtf16(u"\u00e9")));
    EXPECT_EQ(dir.read(QStringLiteral("a.txt")), QByteArray("keep"));
    ASSERT_TRUE(DiskFile::writeText(dir.file(QStringLiteral("a.txt")), QString::fromUtf16(u"～①")));
    EXPECT_EQ(dir.read(QStringLiteral("a.txt")), QByteArray::fromHex("81608740"));
}

TEST(DiskFile, WritingThroughALinkChangesItsTargetAndKeepsTheLink)
{
    TestDir dir;
    dir.createFile(QStringLiteral("target.txt"), "old");
    QFile::link(dir.file(QStringLiteral("target.txt")), dir.file(QStringLiteral("link.txt")));
    ASSERT_TRUE(DiskFile::writeAtomic(dir.file(QStringLiteral("link.txt")), "new"));
    EXPECT_EQ(dir.read(QStringLiteral("target.txt")), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("link.txt"))).isSymLink());
}

// Every step of a write failing in turn: the previous file stays byte for byte (or stays
// missing), nothing is left beside it, and the error names the file and the reason.
TEST(DiskFile, EveryFailingStepLeavesThePreviousFile)
{
    using FileFaults::Operation;
    struct Step { Operation op; int after; };
    // A 200 KB write takes several write calls; the third one fails too.
    const Step steps[] = {{Operation::Write, 0}, {Operation::Write, 2}, {Operation::Flush, 0}, {Operation::Rename, 0}};
    const QByteArray large(200 * 1024, 'n');
    for (const Step &step : steps) {
        for (const int error : {ENOSPC, EACCES, EIO}) {
            for (const bool existed : {true, false}) {
                TestDir dir;
                if (existed)
                    dir.createFile(QStringLiteral("a.txt"), "previous");
                QString message;
                FileFaults::Scope fault(step.op, error, step.after);
                EXPECT_FALSE(DiskFile::writeAtomic(dir.file(QStringLiteral("a.txt")), large, &message));
                EXPECT_FALSE(FileFaults::pending());
                EXPECT_TRUE(message.contains(dir.file(QStringLiteral("a.txt"))));
                EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(error)))) << message.toStdString();
                if (existed)
                    EXPECT_EQ(dir.read(QStringLiteral("a.txt")), QByteArray("previous"));
                const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                EXPECT_EQ(left, existed ? QStringList{QStringLiteral("a.txt")} : QStringList{}) << left.join(u',').toStdString();
            }
        }
    }
    // Unarmed, the same write goes through.
    TestDir dir;
    ASSERT_TRUE(DiskFile::writeAtomic(dir.file(QStringLiteral("a.txt")), large));
    EXPECT_EQ(dir.read(QStringLiteral("a.txt")), large);
}

TEST(DiskFile, ANewFileGetsTheUsualPermissions)
{
    TestDir dir;
    ASSERT_TRUE(DiskFile::writeAtomic(dir.file(QStringLiteral("new.txt")), "x"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QFileDevice::Permissions perms = QFile::permissions(dir.file(QStringLiteral("new.txt")));
    EXPECT_EQ(bool(perms & QFileDevice::ReadOther), !(mask & S_IROTH));
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
}

} // namespace

// A version made piece by piece: the file's present bytes first (never through memory),
// then the new ones; the file changes only on commit, and a kept previous version comes
// back whole, or goes away again when there was none.
TEST(AtomicWriter, AppendsToThePresentBytesAndTakesThePlaceOnlyOnCommit)
{
    TestDir dir;
    const QByteArray big = QByteArray("0123456789abcdef").repeated(300000); // several pieces of a copy
    dir.createFile(QStringLiteral("a.txt"), big);
    ASSERT_TRUE(QFile::setPermissions(dir.file("a.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        DiskFile::AtomicWriter w(dir.file("a.txt"));
        ASSERT_TRUE(w.copyCurrent()) << w.error().toStdString();
        ASSERT_TRUE(w.write("new"));
        ASSERT_TRUE(w.write(QByteArray(" bytes")));
        EXPECT_EQ(w.written(), 9);
        EXPECT_EQ(dir.read("a.txt"), big); // not yet
    }
    EXPECT_EQ(dir.read("a.txt"), big);                        // dropped without a commit
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});

    DiskFile::AtomicWriter w(dir.file("a.txt"));
    ASSERT_TRUE(w.copyCurrent() && w.write("+") && w.commit(true));
    EXPECT_EQ(dir.read("a.txt"), big + "+");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("a.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(w.restorePrevious()) << w.error().toStdString();
    EXPECT_EQ(dir.read("a.txt"), big);

    // No file before: nothing to copy, and taking the new one back leaves none.
    DiskFile::AtomicWriter fresh(dir.file("new.txt"));
    ASSERT_TRUE(fresh.copyCurrent() && fresh.write("x") && fresh.commit(true));
    EXPECT_EQ(dir.read("new.txt"), QByteArray("x"));
    ASSERT_TRUE(fresh.restorePrevious());
    EXPECT_FALSE(dir.exists("new.txt"));

    // A failed copy leaves the file as it was and names it.
    {
        FileFaults::Scope fault(FileFaults::Operation::Copy, ENOSPC);
        DiskFile::AtomicWriter failing(dir.file("a.txt"));
        EXPECT_FALSE(failing.copyCurrent());
        EXPECT_FALSE(failing.write("y"));
        EXPECT_FALSE(failing.commit());
        EXPECT_TRUE(failing.error().contains(dir.file("a.txt"))) << failing.error().toStdString();
    }
    EXPECT_EQ(dir.read("a.txt"), big);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
}
