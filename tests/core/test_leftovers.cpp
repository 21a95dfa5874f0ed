// Temporary files that writes and copies killed half way left behind: removed by their exact
// names, only once they have been still for an hour, only this user's, and nothing else.

#include "base/diskfile.h"
#include "nodeops/fsentry.h"
#include "nodeops/leftovers.h"
#include "support/testdir.h"
#include "support/unprivileged.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Two hours past the moment the tests start, so every file these tests create looks older than the
// hour a leftover must have been still before it may go.
const QDateTime Later = QDateTime::currentDateTime().addSecs(2 * 3600);

// Sets the time the cleaner treats as now for as long as the object lives, and hands back an empty
// time when it is destroyed, so the shifted clock never outlasts the scope that made it.
struct LaterClock {
    explicit LaterClock(const QDateTime &now) { Leftovers::setNowForTests(now); }
    ~LaterClock() { Leftovers::setNowForTests({}); }
};

TEST(Leftovers, OnlyTheProgramsOwnStillTemporaryFilesGo)
{
    struct Row {
        const char *what;
        QString name;
        bool removed;
    };
    // A save's leftover is a dot, the target's name, a dot and six lower-case letters or digits,
    // with that target beside it; a copy's is the copy prefix and six letters or digits. Each row
    // varies one part of that shape.
    const Row rows[] = {
        {"a save's temporary file beside its file", QStringLiteral(".memo.txt.k3x9qa"), true},
        {"of a hidden file", QStringLiteral("..hidden.k3x9qa"), true},
        {"of a Japanese name", QStringLiteral(".メモ.TXT.000001"), true},
        {"a copy in the making", QStringLiteral(".orvane-copy-Ab3XyZ"), true},
        {"the user's own backup (no file of that name beside)", QStringLiteral(".vimrc.backup"), false},
        {"upper-case letters after the dot", QStringLiteral(".memo.txt.K3X9QA"), false},
        {"five letters", QStringLiteral(".memo.txt.k3x9q"), false},
        {"seven letters", QStringLiteral(".memo.txt.k3x9qab"), false},
        {"not hidden", QStringLiteral("memo.txt.k3x9qa"), false},
        {"a copy name with another letter", QStringLiteral(".orvane-copy-Ab3Xy_"), false},
        {"a longer copy name", QStringLiteral(".orvane-copy-Ab3XyZ1"), false},
        {"the file itself", QStringLiteral("memo.txt"), false},
    };
    TestDir dir;
    dir.createFile(QStringLiteral("F/memo.txt"), "memo");
    dir.createFile(QStringLiteral("F/.hidden"), "hidden");
    dir.createFile(QStringLiteral("F/メモ.TXT"), "memo");
    dir.createFile(QStringLiteral("F/vimrc.backup.d/x"), "a folder named like a file");
    // The target file itself was made above with content checked at the end, so only the other
    // names are created here.
    for (const Row &r : rows)
        if (r.name != u"memo.txt")
            dir.createFile(QStringLiteral("F/") + r.name, "left");
    // It matches the save pattern and other.txt sits beside it, but it is a folder, and only files
    // go.
    dir.createDir(QStringLiteral("F/.other.txt.k3x9qa")); // a folder of that name
    dir.createFile(QStringLiteral("F/other.txt"), "o");
    // The cleaner looks only at the folder it is given, so this leftover one level down stays.
    dir.createFile(QStringLiteral("F/Sub/.memo.txt.k3x9qa"), "below: not this folder's");
    dir.createFile(QStringLiteral("F/Sub/memo.txt"), "m");
    // Two links with leftover names: the copy-named one must go and the save-named one must stay.
    ASSERT_TRUE(QFile::link(QStringLiteral("memo.txt"), dir.file(QStringLiteral("F/.orvane-copy-Link01"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("memo.txt"), dir.file(QStringLiteral("F/.linked.txt.abcdef"))));
    dir.createFile(QStringLiteral("F/linked.txt"), "l");

    // Just written: a write running now, perhaps in another instance.
    EXPECT_TRUE(Leftovers::removeIn(dir.file(QStringLiteral("F"))).isEmpty());

    // From here every file counts as two hours still.
    const LaterClock clock(Later);
    const QStringList removed = Leftovers::removeIn(dir.file(QStringLiteral("F")));
    for (const Row &r : rows) {
        EXPECT_EQ(dir.exists(QStringLiteral("F/") + r.name), !r.removed) << r.what;
        // The list holds full paths, the same form dir.file gives, so each row is checked both on
        // disk and in what the cleaner reports.
        EXPECT_EQ(removed.contains(dir.file(QStringLiteral("F/") + r.name)), r.removed) << r.what;
    }
    EXPECT_FALSE(dir.exists(QStringLiteral("F/.orvane-copy-Link01"))) << "a copy of a link is made as a link";
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("F/.linked.txt.abcdef"))).isSymLink()) << "a save never makes a link";
    EXPECT_TRUE(dir.exists(QStringLiteral("F/.other.txt.k3x9qa")));
    EXPECT_TRUE(dir.exists(QStringLiteral("F/Sub/.memo.txt.k3x9qa")));
    EXPECT_EQ(dir.read(QStringLiteral("F/memo.txt")), QByteArray("memo"));
    // Four rows marked removed plus the link named like a copy make five.
    EXPECT_EQ(removed.size(), 5);
}

// The names the cleaner looks for are the names the writers make: the names created in
// the folder while a save and a copy run, as the system reports them.
QStringList namesCreatedDuring(const QString &folder, const std::function<void()> &act)
{
    QStringList names;
    // Non-blocking, so the read loop ends once the queue is drained instead of waiting. On failure
    // the list comes back empty and the size checks in the caller fail.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE) < 0)
        return names;
    // Runs only after the watch is in place, so every entry the action creates is queued.
    act();
    // Events are read in place from this buffer, so it must be aligned like an event header.
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(p);
            if (e->len > 0)
                names.append(QFile::decodeName(e->name));
            // Each record is the fixed header followed by len bytes of name, so this steps to the
            // next record.
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(fd);
    return names;
}

TEST(Leftovers, TheNamesAreThoseTheWritersMake)
{
    TestDir dir;
    dir.createFile(QStringLiteral("F/a.txt"), "a");
    const QString folder = dir.file(QStringLiteral("F"));
    const QStringList saved = namesCreatedDuring(folder, [&] {
        // Saving a name not yet in the folder, so the only new entry the save makes is its
        // temporary file.
        ASSERT_TRUE(DiskFile::writeAtomic(dir.file(QStringLiteral("F/メモ.txt")), "saved"));
    });
    ASSERT_EQ(saved.size(), 1) << saved.join(u' ').toStdString(); // the temporary file; the rename makes no new entry
    QString target;
    // The out-argument gives back the name the temporary file stands for, which must be the file
    // being saved.
    EXPECT_TRUE(DiskFile::isTemporaryName(saved.first(), &target)) << saved.first().toStdString();
    EXPECT_EQ(target, QStringLiteral("メモ.txt"));
    // The two name families must not overlap, or a copy's leftover would be judged by the save
    // rules and the reverse.
    EXPECT_FALSE(FsEntry::isCopyTemporaryName(saved.first()));

    const QStringList copied = namesCreatedDuring(folder, [&] {
        // Copying to b.txt, a name not yet in the folder; only the temporary name is created, as
        // the size check below requires.
        ASSERT_TRUE(FsEntry::copyFile(dir.file(QStringLiteral("F/a.txt")), dir.file(QStringLiteral("F/b.txt"))));
    });
    ASSERT_EQ(copied.size(), 1) << copied.join(u' ').toStdString();
    EXPECT_TRUE(FsEntry::isCopyTemporaryName(copied.first())) << copied.first().toStdString();
    EXPECT_FALSE(DiskFile::isTemporaryName(copied.first()));
}

// Another user's file of that name, in a folder this user may change, stays.
TEST(Leftovers, AnotherUsersFileStays)
{
    TestDir dir;
    dir.createFile(QStringLiteral("F/memo.txt"), "memo");
    // Made before the hand-over, so it becomes the unprivileged user's own file.
    dir.createFile(QStringLiteral("F/.memo.txt.k3x9qa"), "mine");
    giveToUnprivileged(dir.path());
    // Made after the folder was handed over: the tests' own user's (root in CI).
    dir.createFile(QStringLiteral("F/.memo.txt.zzzzzz"), "theirs");
    // Only under root does the hand-over leave the later file with a different owner than the run
    // that cleans, so only then must it stay; otherwise both files are the cleaner's own and both
    // go.
    const bool otherUser = ::geteuid() == 0;
    EXPECT_EQ(runUnprivileged([&] {
                  // The clock is set inside the unprivileged run, because that is where the
                  // cleaner runs.
                  const LaterClock clock(Later);
                  Leftovers::removeIn(dir.file(QStringLiteral("F")));
                  return QString();
              }),
              QString());
    EXPECT_FALSE(dir.exists(QStringLiteral("F/.memo.txt.k3x9qa")));
    EXPECT_EQ(dir.exists(QStringLiteral("F/.memo.txt.zzzzzz")), otherUser);
}

} // namespace
