// Writing a view back to its file: the rule that decides (ContentGuard::decide), the
// save that carries it out on disk, and the text form of memos (GuardedText).

#include "base/sjiscodec.h"
#include "support/recordingui.h"
#include "support/testdir.h"
#include "tree/contentguard.h"
#include "tree/guardedtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Action = ContentGuard::Action;
using Outcome = ContentGuard::Outcome;

// Three contents of the memo: what the guard loaded, what another program wrote since, and what
// the user typed in the view.
const QByteArray kOriginal = "first\r\n";
const QByteArray kTheirs = "changed by another program\r\n";
const QByteArray kMine = "typed by the user\r\n";

// A guard whose baseline is kOriginal; decide compares only the view and disk values it is given,
// so the path need not exist.
ContentGuard loadedGuard()
{
    ContentGuard g;
    g.load(QStringLiteral("/nowhere/memo.txt"), kOriginal);
    return g;
}

// The view's bytes stay empty when its text cannot be encoded, while keepBytes always holds the
// full form; conflict handling writes that form beside the file.
ContentGuard::View view(bool edited, const QByteArray &bytes, bool encodable = true)
{
    ContentGuard::View v;
    v.edited = edited;
    v.encodable = encodable;
    v.bytes = encodable ? bytes : QByteArray();
    v.keepBytes = bytes;
    return v;
}

ContentGuard::Disk disk(const QByteArray &bytes)
{
    ContentGuard::Disk d;
    d.exists = true;
    d.bytes = bytes;
    return d;
}

// A default Disk stands for a file that does not exist.
ContentGuard::Disk noFile()
{
    return ContentGuard::Disk{};
}

// decide picks its action from three inputs: the baseline loaded, the file now on disk, and
// whether the view was edited and can be encoded.
TEST(ContentGuard, DecidesFromOriginalDiskAndView)
{
    struct Case {
        const char *what;
        ContentGuard::View view;
        ContentGuard::Disk disk;
        Action action;
        QByteArray written;
    };
    // A file that exists but cannot be read; with an edited view it gives Unreadable, with an
    // untouched one Nothing.
    ContentGuard::Disk unreadable = disk({});
    unreadable.readable = false;
    const Case cases[] = {
        // Untouched view: nothing is written, whether or not it says the file exactly.
        {"unedited, exact", view(false, kOriginal), disk(kOriginal), Action::Nothing, {}},
        {"unedited, inexact", view(false, "first\r\n\r\n"), disk(kOriginal), Action::Nothing, {}},
        {"unedited, unencodable", view(false, kOriginal, false), disk(kOriginal), Action::Nothing, {}},
        // Another program changed the file: the untouched view takes the new content.
        {"unedited, file changed", view(false, kOriginal), disk(kTheirs), Action::TakeDisk, {}},
        // Deleted or unreadable behind the program's back: left so, nothing to report.
        {"unedited, file deleted", view(false, "other"), noFile(), Action::Nothing, {}},
        {"unedited, file unreadable", view(false, kOriginal), unreadable, Action::Nothing, {}},
        {"edited", view(true, kMine), disk(kOriginal), Action::Write, kMine},
        {"edited, file deleted", view(true, kMine), noFile(), Action::Write, kMine},
        {"edited, file changed", view(true, kMine), disk(kTheirs), Action::Ask, {}},
        // Both changed to the same thing: nothing to ask.
        {"edited, file changed alike", view(true, kMine), disk(kMine), Action::Write, kMine},
        {"edited, unencodable", view(true, kMine, false), disk(kOriginal), Action::Refuse, {}},
        {"edited, unencodable, file changed", view(true, kMine, false), disk(kTheirs), Action::Ask, {}},
        {"file unreadable", view(true, kMine), unreadable, Action::Unreadable, {}},
    };
    // One guard serves every case, because decide takes the guard as const.
    const ContentGuard g = loadedGuard();
    for (const Case &c : cases) {
        const ContentGuard::Decision d = g.decide(c.view, c.disk);
        // Actions are compared as int so a mismatch prints a number.
        EXPECT_EQ(int(d.action), int(c.action)) << c.what;
        // Bytes to write are filled only for Write; every other action leaves them empty.
        EXPECT_EQ(d.bytes, c.written) << c.what;
    }
    // A view filled from no file never writes.
    EXPECT_EQ(int(ContentGuard().decide(view(true, kMine), noFile()).action), int(Action::Nothing));
}

// memo.txt on disk and the guard's baseline both start as kOriginal; a test makes a conflict by
// overwriting the file before save.
class ContentGuardSave : public ::testing::Test
{
protected:
    TestDir dir;
    RecordingUi ui;
    // Initialised after dir, because dir is declared first, so dir.file can be used here.
    QString path = dir.file(QStringLiteral("memo.txt"));
    // save takes a display name, while the full path comes from load.
    ContentGuard guard;

    void SetUp() override
    {
        dir.createFile(QStringLiteral("memo.txt"), kOriginal);
        guard.load(path, kOriginal);
    }

    // Files in the folder other than memo.txt.
    QStringList others() const
    {
        // Files only, minus memo.txt: what remains are the copies save writes beside it.
        QStringList names = QDir(dir.path()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("memo.txt"));
        return names;
    }
};

// After another program's change, answering "keep edits" writes the view and saves the other
// version beside under the name returned in keptBeside.
TEST_F(ContentGuardSave, ConflictKeepingTheEditsKeepsTheOtherVersionBeside)
{
    dir.createFile(QStringLiteral("memo.txt"), kTheirs);
    // Queued answer for the conflict question: true keeps the user's edits.
    ui.keepEditsAnswers.enqueue(true);
    const ContentGuard::Result r = guard.save(view(true, kMine), QStringLiteral("memo.txt"));
    EXPECT_EQ(int(r.outcome), int(Outcome::Written));
    EXPECT_EQ(dir.read(QStringLiteral("memo.txt")), kMine);
    ASSERT_EQ(others().size(), 1);
    EXPECT_EQ(QFileInfo(r.keptBeside).fileName(), others().first());
    EXPECT_EQ(dir.read(others().first()), kTheirs);
    // The conflict question is asked once, with the full path.
    EXPECT_EQ(ui.texts(QStringLiteral("conflict")), QStringList{path});
    // The file now holds the view: the next leave is an ordinary one.
    EXPECT_EQ(int(guard.decide(view(false, kMine), ContentGuard::Disk::read(path)).action), int(Action::Nothing));
    // The written view became the baseline, so an untouched view needs nothing and a further edit
    // is a plain Write.
    EXPECT_EQ(int(guard.decide(view(true, "more"), ContentGuard::Disk::read(path)).action), int(Action::Write));
}

// With no queued answer, the file's new content wins: the view is replaced by kTheirs and the
// user's edits go beside.
TEST_F(ContentGuardSave, ConflictByDefaultLeavesTheFileAndKeepsTheEditsBeside)
{
    dir.createFile(QStringLiteral("memo.txt"), kTheirs);
    const ContentGuard::Result r = guard.save(view(true, kMine), QStringLiteral("memo.txt"));
    EXPECT_EQ(int(r.outcome), int(Outcome::ViewReplaced));
    EXPECT_EQ(r.viewBytes, kTheirs);
    EXPECT_EQ(dir.read(QStringLiteral("memo.txt")), kTheirs);
    ASSERT_EQ(others().size(), 1);
    EXPECT_EQ(dir.read(others().first()), kMine);
}

TEST_F(ContentGuardSave, UnencodableEditsInAConflictAreKeptBesideInTheirFullForm)
{
    dir.createFile(QStringLiteral("memo.txt"), kTheirs);
    // Korean text cannot be encoded in Shift-JIS, so the view's bytes are empty and only keepBytes
    // holds the UTF-8 form.
    const QByteArray utf8 = QStringLiteral("한국어\r\n").toUtf8();
    EXPECT_EQ(int(guard.save(view(true, utf8, false), QStringLiteral("memo.txt")).outcome),
              int(Outcome::ViewReplaced));
    ASSERT_EQ(others().size(), 1);
    EXPECT_EQ(dir.read(others().first()), utf8);

    // Choosing to keep such edits in the file is refused; the file stays as it is.
    ContentGuard again;
    again.load(path, kOriginal);
    ui.keepEditsAnswers.enqueue(true);
    // Keeping edits that cannot be encoded is refused and reported once; the file still holds
    // kTheirs.
    EXPECT_EQ(int(again.save(view(true, utf8, false), QStringLiteral("memo.txt")).outcome), int(Outcome::Refused));
    EXPECT_EQ(dir.read(QStringLiteral("memo.txt")), kTheirs);
    EXPECT_EQ(ui.count(QStringLiteral("report")), 1);
}

// A refusal or failed write reports the display name and leaves the view in place, and the
// baseline is not moved.
TEST_F(ContentGuardSave, RefusalAndFailureReportAndKeepTheBaseline)
{
    ContentGuard::View unencodable = view(true, "x", false);
    // The first character that cannot be encoded; the report must name it.
    unencodable.unencodable = QStringLiteral("한");
    const ContentGuard::Result refused = guard.save(unencodable, QStringLiteral("メモ.txt"));
    EXPECT_EQ(int(refused.outcome), int(Outcome::Refused));
    EXPECT_FALSE(refused.viewMayBeLeft());
    ASSERT_EQ(ui.count(QStringLiteral("report")), 1);
    EXPECT_TRUE(ui.texts(QStringLiteral("report")).first().contains(QStringLiteral("メモ.txt")));
    EXPECT_TRUE(ui.texts(QStringLiteral("report")).first().contains(QStringLiteral("한")));
    EXPECT_EQ(dir.read(QStringLiteral("memo.txt")), kOriginal);

    // The folder of the file turns into a plain file: the write cannot succeed.
    ContentGuard inGone;
    const QString sub = dir.file(QStringLiteral("sub"));
    dir.createFile(QStringLiteral("sub/m.txt"), kOriginal);
    inGone.load(sub + QStringLiteral("/m.txt"), kOriginal);
    QDir(sub).removeRecursively();
    // A plain file now stands where the folder was, so the path to m.txt cannot be written.
    dir.createFile(QStringLiteral("sub"), "not a folder");
    const ContentGuard::Result failed = inGone.save(view(true, kMine), QStringLiteral("m.txt"));
    EXPECT_EQ(int(failed.outcome), int(Outcome::Failed));
    EXPECT_FALSE(failed.viewMayBeLeft());
    ASSERT_EQ(ui.count(QStringLiteral("report")), 2);
    EXPECT_TRUE(ui.texts(QStringLiteral("report")).last().contains(QStringLiteral("m.txt")));
    // After the failure the baseline is still what was loaded.
    EXPECT_EQ(inGone.original(), kOriginal);
}

TEST_F(ContentGuardSave, WritesKeepThePermissions)
{
    // Owner read and write plus group read; the save must keep exactly these.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_EQ(int(guard.save(view(true, kMine), QStringLiteral("memo.txt")).outcome), int(Outcome::Written));
    EXPECT_EQ(dir.read(QStringLiteral("memo.txt")), kMine);
    // Only the classic mode bits are compared; the Qt user flags depend on who runs the test.
    const QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                              | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::WriteOther
                                              | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & modeBits,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

// besidePath puts " (競合 …)" with the given time before the last suffix, adds " 2" when that name
// is taken, adds no dot for a name without suffix, and treats only .TMEM as the suffix of
// a.jpg.TMEM.
TEST(ContentGuardBeside, NamesAFreeFileBesideKeepingTheExtension)
{
    TestDir dir;
    // A fixed time keeps the expected names stable.
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 15, 0));
    const QString memo = dir.file(QStringLiteral("memo.txt"));
    EXPECT_EQ(QFileInfo(ContentGuard::besidePath(memo, when)).fileName(),
              QStringLiteral("memo (競合 2024-03-05 101500).txt"));
    dir.createFile(QStringLiteral("memo (競合 2024-03-05 101500).txt"));
    EXPECT_EQ(QFileInfo(ContentGuard::besidePath(memo, when)).fileName(),
              QStringLiteral("memo (競合 2024-03-05 101500 2).txt"));
    EXPECT_EQ(QFileInfo(ContentGuard::besidePath(dir.file(QStringLiteral("README")), when)).fileName(),
              QStringLiteral("README (競合 2024-03-05 101500)"));
    EXPECT_EQ(QFileInfo(ContentGuard::besidePath(dir.file(QStringLiteral("a.jpg.TMEM")), when)).fileName(),
              QStringLiteral("a.jpg (競合 2024-03-05 101500).TMEM"));
}

// textOf turns bytes into view text and reports the form; bytesOf with the loaded form and mark
// turns the unedited text back, and exact tells whether that gives the same bytes.
TEST(GuardedTextForm, BytesBecomeViewTextAndBack)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QString text;
        GuardedText::Form form;
        // False where reading loses something: lone LF or CR turned into line breaks, text after a
        // NUL, bytes that do not map back.
        bool exact; // the unedited text gives the very same bytes back
    };
    const Case cases[] = {
        {"CR LF, last line open", sjis(QStringLiteral("一行目\r\n二行目")), QStringLiteral("一行目\n二行目"),
         GuardedText::Form::ShiftJis, true},
        {"CR LF at the end", "a\r\nb\r\n", QStringLiteral("a\nb\n"), GuardedText::Form::ShiftJis, true},
        {"lone LF and CR", "a\nb\rc", QStringLiteral("a\nb\nc"), GuardedText::Form::ShiftJis, false},
        {"text ends at NUL", QByteArray("ab\0cd", 5), QStringLiteral("ab"), GuardedText::Form::ShiftJis, false},
        {"NEC-selected IBM", QByteArray::fromHex("ed40"), QStringLiteral("纊"), GuardedText::Form::ShiftJis, false},
        {"stray byte", QByteArray::fromHex("418042"), QStringLiteral("A\x1A" "B"), GuardedText::Form::ShiftJis,
         false},
        {"UTF-8", QStringLiteral("日本語\r\né").toUtf8(), QStringLiteral("日本語\né"), GuardedText::Form::Utf8, true},
        // The mark says how the file is written; the text does not hold it, and the
        // file's form (below: form and mark) gives it back.
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + QStringLiteral("あ").toUtf8(), QStringLiteral("あ"),
         GuardedText::Form::Utf8, true},
        {"UTF-8 with BOM, U+FEFF inside", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a" "\xEF\xBB\xBF"),
         QStringLiteral("\uFEFFa\uFEFF"), GuardedText::Form::Utf8, true},
        {"ASCII", "plain", QStringLiteral("plain"), GuardedText::Form::ShiftJis, true},
    };
    for (const Case &c : cases) {
        // Starting at ShiftJis, only the UTF-8 cases show textOf actually setting the form.
        GuardedText::Form form = GuardedText::Form::ShiftJis;
        EXPECT_EQ(GuardedText::textOf(c.bytes, &form), c.text) << c.what;
        EXPECT_EQ(int(form), int(c.form)) << c.what;
        GuardedText loaded;
        // loadBytes takes the bytes directly, so the path is only a name.
        loaded.loadBytes(QStringLiteral("/nowhere/m.txt"), c.bytes);
        EXPECT_EQ(loaded.text(), c.text) << c.what;
        // The mark is remembered apart from the text, which never holds it.
        EXPECT_EQ(loaded.hasBom(), c.bytes.startsWith("\xEF\xBB\xBF")) << c.what;
        const Sjis::Encoded back = GuardedText::bytesOf(c.text, loaded.form(), loaded.hasBom());
        EXPECT_EQ(back.ok && back.bytes == c.bytes, c.exact) << c.what;
    }
    // Encoding to Shift-JIS fails and names the first character it cannot write.
    const Sjis::Encoded refused = GuardedText::bytesOf(QStringLiteral("a한"), GuardedText::Form::ShiftJis);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.unencodable, QStringLiteral("한"));
}

TEST(GuardedTextSave, TextThatCannotComeBackExactlyIsWrittenOnlyWhenEdited)
{
    TestDir dir;
    RecordingUi ui;
    // The length includes the NUL and the tail after it, which the text drops.
    const QByteArray bytes("one\ntwo\0tail", 12);
    dir.createFile(QStringLiteral("m.txt"), bytes);
    GuardedText text;
    ASSERT_TRUE(text.load(dir.file(QStringLiteral("m.txt"))));
    // The unedited text cannot give these bytes back, but since it was not edited nothing is
    // written.
    EXPECT_EQ(int(text.save(text.text(), QStringLiteral("m.txt")).outcome), int(Outcome::Unchanged));
    EXPECT_EQ(dir.read(QStringLiteral("m.txt")), bytes);

    EXPECT_EQ(int(text.save(QStringLiteral("one\ntwo!"), QStringLiteral("m.txt")).outcome), int(Outcome::Written));
    // An edit writes the text with CR LF line ends; the tail after the NUL is gone.
    EXPECT_EQ(dir.read(QStringLiteral("m.txt")), QByteArray("one\r\ntwo!"));
    // Once written, the text is what the file holds: later leaves write nothing.
    EXPECT_EQ(int(text.save(QStringLiteral("one\ntwo!"), QStringLiteral("m.txt")).outcome), int(Outcome::Unchanged));
    EXPECT_EQ(dir.read(QStringLiteral("m.txt")), QByteArray("one\r\ntwo!"));
}

TEST(GuardedTextSave, Utf8FilesStayUtf8)
{
    TestDir dir;
    RecordingUi ui;
    dir.createFile(QStringLiteral("u.txt"), QStringLiteral("日本語").toUtf8());
    GuardedText text;
    ASSERT_TRUE(text.load(dir.file(QStringLiteral("u.txt"))));
    EXPECT_EQ(text.text(), QStringLiteral("日本語"));
    // UTF-8 holds what Shift-JIS cannot.
    ASSERT_EQ(int(text.save(QStringLiteral("日本語\n한국어"), QStringLiteral("u.txt")).outcome), int(Outcome::Written));
    EXPECT_EQ(dir.read(QStringLiteral("u.txt")), QStringLiteral("日本語\r\n한국어").toUtf8());
    EXPECT_EQ(ui.count(QStringLiteral("report")), 0);
}

// A UTF-8 file with a byte-order mark keeps its form: never rewritten while unedited, and
// written back with its mark when edited.
TEST(GuardedTextSave, AUtf8FileWithAByteOrderMarkKeepsIt)
{
    TestDir dir;
    RecordingUi ui;
    // A mark followed by LF-only lines, so an unedited save must keep the exact bytes.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + QStringLiteral("一行目\n二行目").toUtf8();
    dir.createFile(QStringLiteral("b.txt"), bytes);
    GuardedText text;
    ASSERT_TRUE(text.load(dir.file(QStringLiteral("b.txt"))));
    EXPECT_EQ(text.text(), QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(int(text.save(text.text(), QStringLiteral("b.txt")).outcome), int(Outcome::Unchanged));
    EXPECT_EQ(dir.read(QStringLiteral("b.txt")), bytes);
    ASSERT_EQ(int(text.save(QStringLiteral("一行目\n二行目!"), QStringLiteral("b.txt")).outcome), int(Outcome::Written));
    // Edited, the file gets its mark back and CR LF line ends.
    EXPECT_EQ(dir.read(QStringLiteral("b.txt")),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("一行目\r\n二行目!").toUtf8());
    EXPECT_EQ(ui.count(QStringLiteral("report")), 0);
}

TEST(GuardedTextSave, AnUntouchedViewTakesTheFilesNewContent)
{
    TestDir dir;
    RecordingUi ui;
    dir.createSjisFile(QStringLiteral("m.txt"), QStringLiteral("古い"));
    GuardedText text;
    ASSERT_TRUE(text.load(dir.file(QStringLiteral("m.txt"))));
    // Another program rewrites the file after the load.
    dir.createSjisFile(QStringLiteral("m.txt"), QStringLiteral("新しい\r\n内容"));
    // The text passed equals what was loaded, so it counts as untouched: the view takes the new
    // file, with CR LF read as line breaks.
    EXPECT_EQ(int(text.save(QStringLiteral("古い"), QStringLiteral("m.txt")).outcome), int(Outcome::ViewReplaced));
    EXPECT_EQ(text.text(), QStringLiteral("新しい\n内容"));
    EXPECT_EQ(dir.read(QStringLiteral("m.txt")), sjis(QStringLiteral("新しい\r\n内容")));
    // Taking the file's new content asks nothing and reports nothing.
    EXPECT_EQ(ui.events.size(), 0);
}

} // namespace
