// A node's name finds its entry as a file system that ignores letter case would find it:
// the exact name first, else the one entry that differs only in case; an entry under the
// Shift-JIS bytes of the name is found only when asked for, and never resolves a path.

#include "support/rawnames.h"
#include "tree/entrynames.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/preorderkinds.h"

#include <QFile>

#include <gtest/gtest.h>


namespace {

using EntryNames::How;

TEST(EntryNames, FindsTheEntryAsACaseBlindFileSystemWould)
{
    struct Row {
        const char *what;
        QStringList onDisk;
        QString node;
        How how;
        QString disk; // expected entry name on disk
    };
    const Row rows[] = {
        {"exact", {"memo.txt"}, "memo.txt", How::Exact, "memo.txt"},
        {"ASCII case", {"Memo.TXT"}, "memo.txt", How::Case, "Memo.TXT"},
        {"kanji with a case-changed extension", {"画像.JPG"}, "画像.jpg", How::Case, "画像.JPG"},
        {"full-width letters have case", {"ＡＢＣ.txt"}, "ａｂｃ.txt", How::Case, "ＡＢＣ.txt"},
        {"accented letters have case", {"ÉTÉ.txt"}, "été.txt", How::Case, "ÉTÉ.txt"},
        {"small kana are not capitals", {"ぁ.txt"}, "あ.txt", How::None, ""},
        {"half-width kana are not full-width kana", {"ｱ.txt"}, "ア.txt", How::None, ""},
        {"full-width is not ASCII", {"ＡＢＣ.txt"}, "abc.txt", How::None, ""},
        {"an exact match wins over case variants", {"memo.txt", "MEMO.TXT", "Memo.txt"}, "memo.txt", How::Exact,
         "memo.txt"},
        {"two case variants and no exact: none", {"MEMO.TXT", "Memo.txt"}, "memo.txt", How::None, ""},
        {"nothing like it", {"other.txt"}, "memo.txt", How::None, ""},
    };
    for (const Row &r : rows) {
        TestDir dir;
        for (const QString &name : r.onDisk)
            dir.createFile(name, "x");
        EntryNames::Folder folder(QFile::encodeName(dir.path()));
        const EntryNames::Found found = folder.find(r.node);
        EXPECT_EQ(found.how, r.how) << r.what;
        EXPECT_EQ(QFile::decodeName(found.disk), r.disk) << r.what;
        // The paths every command takes name that entry, or the node's own name.
        const QString expected = r.how == How::None ? r.node : r.disk;
        EXPECT_EQ(NodePaths::fullPath(dir.path(), QStringLiteral("\\"), r.node), dir.path() + u'/' + expected)
            << r.what;
    }
}

TEST(EntryNames, ShiftJisBytesAreFoundOnlyWhenAskedForAndNeverResolveAPath)
{
    struct Row {
        const char *what;
        QString node;
        bool utf8ByChance; // the Shift-JIS bytes happen to be valid UTF-8 too
    };
    const Row rows[] = {
        {"kanji", "日記.txt", false},
        {"half-width kana whose bytes read as UTF-8 (C3 BD)", "ﾃｽ.txt", true},
    };
    for (const Row &r : rows) {
        RawDir dir;
        const QByteArray sjisName = sjis(r.node);
        ASSERT_TRUE(dir.createRaw(sjisName));
        ASSERT_EQ(QFile::encodeName(QFile::decodeName(sjisName)) == sjisName, r.utf8ByChance) << r.what;
        EntryNames::Folder folder(QFile::encodeName(dir.path()));
        EXPECT_EQ(folder.find(r.node).how, How::None) << r.what;
        const EntryNames::Found found = folder.find(r.node, true);
        EXPECT_EQ(found.how, How::Encoding) << r.what;
        EXPECT_EQ(found.disk, sjisName) << r.what;
        // The node stays unknown until its entry is renamed.
        EXPECT_EQ(NodeKindOf(NodePaths::fullPath(dir.path(), QStringLiteral("\\"), r.node), QStringLiteral("TXT"),
                             {QStringLiteral("TXT")}),
                  KindUnknown)
            << r.what;
    }
    // An ASCII name has the same bytes in both: nothing to find beyond the exact name.
    TestDir dir;
    EntryNames::Folder folder(QFile::encodeName(dir.path()));
    EXPECT_EQ(folder.find(QStringLiteral("a.txt"), true).how, How::None);
}

TEST(EntryNames, FoldersResolveTooSoTheirChildrenAreFoundInside)
{
    TestDir dir;
    dir.createFile(QStringLiteral("DOCS/Sub/Memo.TXT"), "memo");
    dir.createFile(QStringLiteral("DOCS/pic.JPG"), "x");
    const QList<TreeLine> lines{{0, QStringLiteral("Docs")},
                                {1, QStringLiteral("sub")},
                                {2, QStringLiteral("memo.txt")},
                                {1, QStringLiteral("pic.jpg")},
                                {1, QStringLiteral("gone.txt")}};
    const QStringList exts{QStringLiteral("TXT")};
    EXPECT_EQ(preorderKindsOf(lines, dir.path(), exts),
              (QList<int>{KindFolder, KindFolder, KindMemo, KindImage, KindUnknown}));
    EXPECT_EQ(NodePaths::fullPath(dir.path(), QStringLiteral("\\Docs\\sub\\"), QStringLiteral("memo.txt")),
              dir.file(QStringLiteral("DOCS/Sub/Memo.TXT")));
    // A name that matches nothing keeps the node's own spelling below the resolved folders,
    // so that a new entry is made under it.
    EXPECT_EQ(NodePaths::fullPath(dir.path(), QStringLiteral("\\Docs\\"), QStringLiteral("new.txt")),
              dir.file(QStringLiteral("DOCS/new.txt")));
}

TEST(EntryNames, DiskNamesAreShownWithTheirUndecodableBytesEscaped)
{
    struct Row {
        QByteArray bytes;
        QString shown;
    };
    const Row rows[] = {
        {"plain.txt", "plain.txt"},
        {"\xE7\x94\xBB\xE5\x83\x8F.JPG", "画像.JPG"},
        {"\x93\xFA\x8B\x4C.txt", "\\x93\\xFA\\x8BL.txt"},  // 日記 in Shift-JIS
        {"\xC3\xBD.txt", "ý.txt"},                          // Shift-JIS bytes that are UTF-8 by chance
        {"\xE7\x94", "\\xE7\\x94"},                         // a sequence cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                         // an overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                // a surrogate
    };
    for (const Row &r : rows)
        EXPECT_EQ(EntryNames::shownBytes(r.bytes), r.shown) << r.bytes.toHex().constData();
}

} // namespace
