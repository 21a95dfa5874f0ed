// The INI module: reading and writing the way the Windows profile routines do, on
// Shift-JIS files, keeping every line it does not change.

#include "base/inifile.h"
#include "base/sjiscodec.h"
#include "support/testdir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Turns a literal written with LF breaks into the CRLF bytes the tests expect, e.g. "[s]\nk=v\n"
// becomes "[s]\r\nk=v\r\n". A CR already in the text would get a second CR before its LF, so only
// LF-only text is passed.
QByteArray crlf(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// One row for ProfileRules: the raw file bytes, the section and key asked for, and the exact
// string readString must return; `what` labels a failing row.
struct ReadCase {
    const char *what;
    QByteArray file;
    QString section;
    QString key;
    QString expected; // "<default>" when the key must read as missing
};

} // namespace

TEST(IniFileRead, ProfileRules)
{
    // This is the default passed to every read. No row's file holds this text, so getting it back
    // shows the key was not found, while an empty result shows a key found with an empty value.
    const QString dflt = QStringLiteral("<default>");
    // The rows cover several groups. Names match with case ignored, full-width letters included,
    // and blanks trimmed. Values lose their surrounding blanks and one enclosing quote pair. The
    // rows also cover comments, duplicates and section brackets, all line-ending styles, the 0x1A
    // mark, and Shift-JIS second bytes equal to ASCII brackets.
    const QList<ReadCase> cases = {
        {"plain", crlf("[s]\nk=v\n"), "s", "k", "v"},
        {"names ignore case", crlf("[Sec]\nKey=v\n"), "sEC", "kEY", "v"},
        {"full-width names ignore case", sjis(QStringLiteral("[ＳＥＣ]\r\nＫｅｙ=v\r\n")), QStringLiteral("ｓｅｃ"),
         QStringLiteral("ｋＥＹ"), "v"},
        {"blanks around key and value", crlf("[s]\n  \t k  =  v w \t\n"), "s", "k", "v w"},
        {"blanks around section", crlf("   [  s ]  \nk=v\n"), "s", "k", "v"},
        {"requested names trimmed", crlf("[s]\nk=v\n"), " s ", " k ", "v"},
        {"double quotes stripped", crlf("[s]\nk=\"a b\"\n"), "s", "k", "a b"},
        {"single quotes stripped", crlf("[s]\nk='a'\n"), "s", "k", "a"},
        {"only one pair stripped", crlf("[s]\nk=\"\"a\"\"\n"), "s", "k", "\"a\""},
        {"unmatched quote kept", crlf("[s]\nk=\"a'\n"), "s", "k", "\"a'"},
        {"lone quote kept", crlf("[s]\nk=\"\n"), "s", "k", "\""},
        {"value split at first =", crlf("[s]\nk=a=b\n"), "s", "k", "a=b"},
        {"empty value is not missing", crlf("[s]\nk=\n"), "s", "k", ""},
        {"first duplicate key wins", crlf("[s]\nk=1\nK=2\n"), "s", "k", "1"},
        {"first duplicate section wins", crlf("[s]\na=1\n[S]\nb=2\n"), "s", "b", dflt},
        {"section name runs to the last ]", crlf("[a]b]\nk=v\n"), "a]b", "k", "v"},
        {"; starts a comment", crlf("[s]\n;k=v\n"), "s", ";k", dflt},
        {"# is no comment", crlf("[s]\n#k=v\n"), "s", "#k", "v"},
        {"line without = is no key", crlf("[s]\nk\n"), "s", "k", dflt},
        {"key of another section", crlf("[a]\nk=1\n[b]\nx=2\n"), "b", "k", dflt},
        {"key before any section", crlf("k=1\n[s]\n"), "s", "k", dflt},
        {"LF only", QByteArray("[s]\nk=v\n"), "s", "k", "v"},
        {"CR only", QByteArray("[s]\rk=v\r"), "s", "k", "v"},
        {"no final line break", QByteArray("[s]\r\nk=v"), "s", "k", "v"},
        {"end-of-file mark after the value", QByteArray("[S]\r\nK=value\x1A"), "S", "K", "value"},
        {"end-of-file mark before the key", QByteArray("[S]\r\n\x1AK=value\r\n"), "S", "K", "value"},
        // Second bytes that look like "[", "]" and "\\": ー is 81 5B, ゾ 83 5D, ソ 83 5C. "[ゾー" has
        // no closing bracket once decoded, so it opens no section and k stays in [ソ].
        {"second bytes are not brackets", sjis(QStringLiteral("[ソ]\r\n[ゾー\r\nk=ー]ソ\r\n")), QStringLiteral("ソ"),
         "k", QStringLiteral("ー]ソ")},
        {"Japanese section and key", sjis(QStringLiteral("[Tree環境SET]\r\nFontName=ＭＳ 明朝\r\n")),
         QStringLiteral("Tree環境SET"), "FontName", QStringLiteral("ＭＳ 明朝")},
        {"half-width katakana key", sjis(QStringLiteral("[Tree]\r\n編集ﾉｰﾄﾞ復帰SW=1\r\n")), "Tree",
         QStringLiteral("編集ﾉｰﾄﾞ復帰SW"), "1"},
    };
    for (const ReadCase &c : cases) {
        TestDir dir;
        dir.createFile("a.ini", c.file);
        // The file is read when the IniFile is built, so a const object answers every read. Each
        // row gets its own directory and file, so nothing carries over between rows.
        const IniFile ini(dir.file("a.ini"));
        EXPECT_EQ(ini.readString(c.section, c.key, dflt), c.expected) << c.what;
    }
}

// A path with no file is not an error: loaded() is false and every reader returns its default, as
// for an empty file.
TEST(IniFileRead, MissingFileReadsEmpty)
{
    TestDir dir;
    const IniFile ini(dir.file("none.ini"));
    EXPECT_FALSE(ini.loaded());
    EXPECT_EQ(ini.readString("s", "k", "d"), "d");
    EXPECT_EQ(ini.readInteger("s", "k", 7), 7);
    EXPECT_TRUE(ini.sectionNames().isEmpty());
}

// Stored values are cut to 2047 Shift-JIS bytes, never inside a two-byte character. With 2046 'a'
// first, 漢 would take bytes 2047 and 2048, so it and everything after it are dropped. ｱ takes only
// byte 2047, so it stays and the x after it goes.
TEST(IniFileRead, ValuesAreCutTo2047Bytes)
{
    // 2046 ASCII bytes, then a character that ends at byte 2047 (one byte: half-width
    // katakana, the first and the last of them) or would end at byte 2048 (two bytes).
    struct Case { QString last; QString kept; };
    const Case cases[] = {
        {QStringLiteral("漢字"), QString()}, // never half a character
        {QStringLiteral("\uFF61x"), QStringLiteral("\uFF61")},
        {QStringLiteral("\uFF9Fx"), QStringLiteral("\uFF9F")},
        {QStringLiteral("ｱx"), QStringLiteral("ｱ")},
    };
    for (const Case &c : cases) {
        TestDir dir;
        // The second key j holds 3000 single bytes. It shows the cut applies to every key and that
        // the line after an over-long value is still found.
        dir.createFile("a.ini", sjis(QStringLiteral("[s]\r\nk=") + QString(2046, u'a') + c.last
                                     + QStringLiteral("\r\nj=") + QString(3000, u'b') + QStringLiteral("\r\n")));
        const IniFile ini(dir.file("a.ini"));
        EXPECT_EQ(ini.readString("s", "k"), QString(2046, u'a') + c.kept) << c.last.toStdString();
        // 3000 one-byte characters come back as exactly 2047.
        EXPECT_EQ(ini.readString("s", "j"), QString(2047, u'b'));
    }
}

// parseInteger returns nullopt unless the whole text, blanks trimmed, is one 32-bit number. That
// number may have a sign and be written in decimal or as 0x/0X or $ hex. Hex keeps its 32 bits as
// a signed value, so $FFFFFFFF gives -1. Decimal past the int range, and anything needing more
// than 32 bits, is refused.
TEST(IniFileRead, Integers)
{
    struct Case {
        const char *text;
        std::optional<int> value;
    };
    const QList<Case> cases = {
        {"0", 0},           {"42", 42},           {"-1", -1},          {"+7", 7},
        {" 12 ", 12},       {"0x10", 16},         {"0X1f", 31},        {"$10", 16},
        {"$ff", 255},       {"$FFFFFFFF", -1},    {"$7FFFFFFF", 2147483647}, {"-$10", -16},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},
        {"4294967297", std::nullopt}, {"$100000000", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"12abc", std::nullopt}, {"1 2", std::nullopt}, {"0x", std::nullopt},
        {"$", std::nullopt},   {"-", std::nullopt},   {"１２", std::nullopt}, {"1.5", std::nullopt},
    };
    // parseInteger is static, so it is checked on bare strings with no file. fromUtf8 keeps "１２"
    // as full-width digits, which are refused.
    for (const Case &c : cases)
        EXPECT_EQ(IniFile::parseInteger(QString::fromUtf8(c.text)), c.value) << c.text;

    TestDir dir;
    dir.createFile("a.ini", crlf("[s]\nhex=0x10\nbad=x\nq=\"12\"\n"));
    const IniFile ini(dir.file("a.ini"));
    // readInteger applies parseInteger to the stored value: "0x10" gives 16. Text that does not
    // parse, like "x", yields the default, exactly as a missing key does.
    EXPECT_EQ(ini.readInteger("s", "hex", -1), 16);
    EXPECT_EQ(ini.readInteger("s", "bad", -1), -1);
    EXPECT_EQ(ini.readInteger("s", "q", -1), 12); // quotes go before the number is read
}

// readBool reads the value as an integer: zero is false and any other number (2, -1) is true. A
// value that is not a number, empty included, gives the default, so "yes" returns whatever default
// is passed.
TEST(IniFileRead, Booleans)
{
    TestDir dir;
    dir.createFile("a.ini", crlf("[s]\none=1\nzero=0\ntwo=2\nneg=-1\nword=yes\nempty=\n"));
    const IniFile ini(dir.file("a.ini"));
    EXPECT_TRUE(ini.readBool("s", "one", false));
    EXPECT_FALSE(ini.readBool("s", "zero", true));
    EXPECT_TRUE(ini.readBool("s", "two", false));
    EXPECT_TRUE(ini.readBool("s", "neg", false));
    EXPECT_TRUE(ini.readBool("s", "word", true)); // not a number: the default
    EXPECT_FALSE(ini.readBool("s", "word", false));
    EXPECT_TRUE(ini.readBool("s", "empty", true));
    EXPECT_TRUE(ini.readBool("s", "missing", true));
}

TEST(IniFileRead, SectionsKeysAndLines)
{
    TestDir dir;
    // This file holds a key before any section, a comment, a blank line, a line without "=", a
    // padded key, a case-only duplicate, an empty section, and a second [Section1].
    dir.createFile("a.ini", crlf("top=1\n[section1]\nname1=val1\nname2=\nname3\n; note\n\nname4 = val4\n"
                                 "NAME1=dup\n[section2]\n[Section1]\nname5=x\n"));
    const IniFile ini(dir.file("a.ini"));
    // sectionNames lists each section once, in file order and first spelling; the later [Section1]
    // adds nothing.
    EXPECT_EQ(ini.sectionNames(), QStringList({"section1", "section2"}));
    // Asking with "SECTION1" shows section lookup ignores case. NAME1=dup is not listed again, and
    // name3 has no "=", so it is not a key.
    EXPECT_EQ(ini.keyNames("SECTION1"), QStringList({"name1", "name2", "name4"}));
    // sectionLines keeps each non-blank, non-comment line of the first [section1], duplicates and
    // "=" less lines included, with blanks around "=" removed ("name4 = val4" becomes
    // "name4=val4"). name5 in the second [Section1] is absent.
    EXPECT_EQ(ini.sectionLines("section1"), QStringList({"name1=val1", "name2=", "name3", "name4=val4", "NAME1=dup"}));
    EXPECT_TRUE(ini.keyNames("section2").isEmpty());
    EXPECT_TRUE(ini.hasSection("Section2"));
    EXPECT_FALSE(ini.hasSection("section3"));
    EXPECT_TRUE(ini.hasKey("section1", "NAME2"));
    // name3 is a line of the section but has no "=", so hasKey does not count it.
    EXPECT_FALSE(ini.hasKey("section1", "name3"));
}

// highestNumberedKey looks for keys made of the prefix (case ignored) and a decimal number, and
// returns the largest number or 0. In [S] only Ext1 and EXT7 qualify, giving 7.
TEST(IniFileRead, HighestNumberedKey)
{
    TestDir dir;
    dir.createFile("a.ini", crlf("[S]\nExt1=a\nEXT7=b\next03=c\nExt12x=d\nExt=e\nExt+20=f\nExp9=g\nExt0=h\n"
                                 "[T]\nExt99=i\n"));
    const IniFile ini(dir.file("a.ini"));
    struct Case {
        const char *section;
        const char *prefix;
        int highest;
    };
    const Case cases[] = {
        {"S", "Ext", 7},   // case of the prefix ignored; "03", "12x", "", "+20", "0" are no numbers of keys
        {"s", "exp", 9},
        {"S", "SEPA", 0},  // no key of that name
        {"T", "Ext", 99},  // each section on its own
        {"U", "Ext", 0},   // no section
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.highestNumberedKey(c.section, c.prefix), c.highest) << c.section << " " << c.prefix;
}

namespace {

// One writeString call: section, key and value.
struct Write {
    const char *section;
    const char *key;
    QString value;
};

// A write row: the file before (or none), the writes in order, and the exact bytes expected after
// one save.
struct WriteCase {
    const char *what;
    QByteArray before; // "" with `absent` for no file
    bool absent;
    QList<Write> writes;
    QByteArray after;
};

} // namespace

// Each row's whole file is compared byte for byte after a single save. A replaced line becomes
// key=value in the file's key spelling with padding dropped. New keys go after the section's last
// key line and before its trailing blank lines. New sections go at the end. Untouched lines keep
// their own line breaks, and added lines end in CRLF.
TEST(IniFileWrite, LayoutKept)
{
    const QList<WriteCase> cases = {
        {"first write creates the file", "", true, {{"App", "key", "string"}}, crlf("[App]\nkey=string\n")},
        {"keys in the order written", "", true,
         {{"s", "z", ""}, {"s", "a", ""}, {"s", "y", ""}}, crlf("[s]\nz=\na=\ny=\n")},
        {"new keys after the existing ones", crlf("[s]\nb=value\na=value\n"), false,
         {{"s", "z", ""}, {"s", "b", ""}, {"s", "y", ""}, {"s", "a", ""}}, crlf("[s]\nb=\na=\nz=\ny=\n")},
        {"new section at the end, no blank line", crlf("[App1]\nkey1=string1\n[App2]\nkey4=string4\n"), false,
         {{"App3", "key5", "string5"}}, crlf("[App1]\nkey1=string1\n[App2]\nkey4=string4\n[App3]\nkey5=string5\n")},
        {"replaced in place, key spelt as in the file, other lines untouched",
         crlf("; head\n[S]\n  KEY = old \n other=1\n\n[T]\nx=2\n"), false, {{"s", "key", "new"}},
         crlf("; head\n[S]\nKEY=new\n other=1\n\n[T]\nx=2\n")},
        {"new key before the section's trailing blank line", crlf("[a]\nk=1\n\n[b]\n"), false, {{"a", "j", "2"}},
         crlf("[a]\nk=1\nj=2\n\n[b]\n")},
        {"new key into an empty section", crlf("[a]\n[b]\nk=1\n"), false, {{"a", "j", "2"}},
         crlf("[a]\nj=2\n[b]\nk=1\n")},
        {"unchanged value leaves the line alone", crlf("[s]\nk = v\n"), false, {{"s", "K", "v"}},
         crlf("[s]\nk = v\n")},
        {"last line without a line break", QByteArray("[s]\r\nk=1"), false, {{"s", "j", "2"}},
         QByteArray("[s]\r\nk=1\r\nj=2\r\n")},
        {"replaced last line keeps having no break", QByteArray("[s]\r\nk=1"), false, {{"s", "k", "3"}},
         QByteArray("[s]\r\nk=3")},
        {"LF file keeps its LF lines", QByteArray("[s]\nk=1\n"), false, {{"s", "k", "2"}, {"s", "j", "3"}},
         QByteArray("[s]\nk=2\nj=3\r\n")},
        {"text before the first section kept, NUL included", QByteArray("Data \0 x\r\n", 10), false,
         {{"section1", "key1", "string1"}}, QByteArray("Data \0 x\r\n[section1]\r\nkey1=string1\r\n", 36)},
        {"value keeps its blanks when written (quoted, so reading keeps them)", "", true, {{"s", "k", " v "}},
         crlf("[s]\nk=\" v \"\n")},
        {"names are trimmed when written", "", true, {{"  sec  ", "  key ", "v"}}, crlf("[sec]\nkey=v\n")},
        {"Japanese in Shift-JIS", "", true, {{"Tree環境SET", "FontName", QStringLiteral("ＭＳ 明朝")}},
         sjis(QStringLiteral("[Tree環境SET]\r\nFontName=ＭＳ 明朝\r\n"))},
    };
    for (const WriteCase &c : cases) {
        TestDir dir;
        if (!c.absent)
            dir.createFile("a.ini", c.before);
        IniFile ini(dir.file("a.ini"));
        for (const Write &w : c.writes)
            ASSERT_TRUE(ini.writeString(QString::fromUtf8(w.section), QString::fromUtf8(w.key), w.value)) << c.what;
        QString error;
        // On failure save fills `error`, which is printed with the row label.
        ASSERT_TRUE(ini.save(&error)) << c.what << " " << error.toStdString();
        EXPECT_EQ(dir.read("a.ini"), c.after) << c.what;
    }
}

TEST(IniFileWrite, BytesThatDoNotRoundTripAreKept)
{
    // 0xED40 decodes to a character that encodes back as 0xFA5C: untouched lines must keep
    // their own bytes, and so must the key of a line whose value is replaced.
    TestDir dir;
    const QByteArray odd("\xED\x40");
    dir.createFile("a.ini", "[s]\r\nk" + odd + "=1\r\nnote=" + odd + "\r\n");
    IniFile ini(dir.file("a.ini"));
    // The key is asked for in decoded form. The expected bytes below show that the edited line
    // keeps the key's original bytes, and the untouched note line keeps its own.
    const QString key = QStringLiteral("k") + Sjis::decode(odd);
    EXPECT_EQ(ini.readString("s", key), "1");
    ASSERT_TRUE(ini.writeString("s", key, "2"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(dir.read("a.ini"), "[s]\r\nk" + odd + "=2\r\nnote=" + odd + "\r\n");
}

// writeString refuses, with a message, any input that would not read back as given. That covers
// empty or blank names, CR, LF or NUL anywhere, "=" in a key, and keys starting with "[" or ";".
// It also covers characters Shift-JIS lacks and values over 2047 encoded bytes: 1024 two-byte
// characters are 2048 bytes, one too many.
TEST(IniFileWrite, RefusedWritesChangeNothing)
{
    struct Case {
        const char *what;
        QString section;
        QString key;
        QString value;
    };
    const QList<Case> cases = {
        {"empty section", "", "k", "v"},
        {"blank section", "  ", "k", "v"},
        {"empty key", "s", "", "v"},
        {"line break in value", "s", "k", "a\r\n[x]"},
        {"LF in value", "s", "k", "a\nb=c"},
        {"line break in key", "s", "a\nb", "v"},
        {"line break in section", "s\rx", "k", "v"},
        {"NUL in value", "s", "k", QString(QChar(0))},
        {"= in key", "s", "a=b", "v"},
        {"key that reads as a section", "s", "[x]", "v"},
        {"key that reads as a comment", "s", ";x", "v"},
        {"value Shift-JIS cannot hold", "s", "k", QStringLiteral("a😀")},
        {"key Shift-JIS cannot hold", "s", QStringLiteral("한"), "v"},
        {"value longer than 2047 bytes", "s", "k", QString(2048, u'x')},
        {"value of 1024 double-byte characters", "s", "k", QString(1024, QChar(0x3042))},
    };
    for (const Case &c : cases) {
        TestDir dir;
        const QByteArray before = crlf("[s]\nk=old\n");
        dir.createFile("a.ini", before);
        IniFile ini(dir.file("a.ini"));
        QString error;
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // A refused write leaves the object unmodified, so save succeeds and the file keeps its
        // earlier bytes.
        EXPECT_FALSE(ini.isModified()) << c.what;
        EXPECT_TRUE(ini.save()) << c.what;
        EXPECT_EQ(dir.read("a.ini"), before) << c.what;
    }
    // The look-alikes other programs use are stored as their CP932 forms.
    TestDir dir;
    IniFile ini(dir.file("a.ini"));
    EXPECT_TRUE(ini.writeString("s", "k", QStringLiteral("1\u301C2")));
    EXPECT_TRUE(ini.save());
    EXPECT_EQ(dir.read("a.ini"), sjis(QStringLiteral("[s]\r\nk=1～2\r\n")));
}

// On writing, a value with a blank or tab at either end, or already enclosed in a matching quote
// pair, is wrapped in double quotes. Reading trims blanks and strips one enclosing pair, so the
// value comes back unchanged. Other values, a lone or unmatched quote included, are written bare.
TEST(IniFileWrite, EveryAcceptedValueReadsBackAsGiven)
{
    struct Case {
        const char *what;
        QString value;
        QByteArray line; // the line written for it
    };
    const QList<Case> cases = {
        {"plain", "abc", "k=abc"},
        {"empty", "", "k="},
        {"blanks inside", "a b", "k=a b"},
        {"leading blank", " a", "k=\" a\""},
        {"trailing blank", "a ", "k=\"a \""},
        {"leading tab", "\ta", "k=\"\ta\""},
        {"only blanks", "   ", "k=\"   \""},
        {"enclosed in double quotes", "\"a\"", "k=\"\"a\"\""},
        {"enclosed in single quotes", "'a'", "k=\"'a'\""},
        {"one quote", "\"", "k=\""},
        {"quotes not enclosing", "\"a'", "k=\"a'"},
        {"2047 bytes", QString(2047, u'y'), "k=" + QByteArray(2047, 'y')},
    };
    for (const Case &c : cases) {
        TestDir dir;
        {
            IniFile ini(dir.file("a.ini"));
            QString error;
            ASSERT_TRUE(ini.writeString("s", "k", c.value, &error)) << c.what << error.toStdString();
            ASSERT_TRUE(ini.save()) << c.what;
        }
        EXPECT_EQ(dir.read("a.ini"), "[s]\r\n" + c.line + "\r\n") << c.what;
        EXPECT_EQ(IniFile(dir.file("a.ini")).readString("s", "k", "<default>"), c.value) << c.what;
        // Writing the same value again changes nothing.
        IniFile again(dir.file("a.ini"));
        // Writing the value just read, quoted forms included, counts as no change, so isModified
        // stays false.
        ASSERT_TRUE(again.writeString("s", "k", c.value));
        EXPECT_FALSE(again.isModified()) << c.what;
    }
}

// A format that quotes its own values (a comma-text list) stores them as given; the
// reader takes the one enclosing pair off, as the profile routines do.
TEST(IniFileWrite, StoredFormIsWrittenAsGiven)
{
    struct Case {
        QString stored;
        QByteArray line;
        QString readBack;
    };
    // writeStored puts its text after "=" exactly as given. Reading then removes one enclosing
    // pair, so "\"\"" reads back as "".
    const QList<Case> cases = {
        {"\"Acrobat 文書\"", Sjis::encode(QStringLiteral("k=\"Acrobat 文書\"")).bytes, QStringLiteral("Acrobat 文書")},
        {"\"\"", "k=\"\"", ""},
        {"plain", "k=plain", "plain"},
    };
    for (const Case &c : cases) {
        TestDir dir;
        {
            IniFile ini(dir.file("a.ini"));
            ASSERT_TRUE(ini.writeStored("s", "k", c.stored)) << c.stored.toStdString();
            ASSERT_TRUE(ini.save());
        }
        EXPECT_EQ(dir.read("a.ini"), "[s]\r\n" + c.line + "\r\n") << c.stored.toStdString();
        EXPECT_EQ(IniFile(dir.file("a.ini")).readString("s", "k"), c.readBack) << c.stored.toStdString();
    }
    // Blanks at either end would be trimmed away on reading: refused, nothing changed.
    TestDir dir;
    IniFile ini(dir.file("a.ini"));
    QString error;
    // A leading blank would be trimmed on reading, so this stored form is refused with a message
    // and nothing is marked modified.
    EXPECT_FALSE(ini.writeStored("s", "k", " \"a\"", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ini.isModified());
}

TEST(IniFileWrite, ManyKeysOneSave)
{
    TestDir dir;
    IniFile ini(dir.file("a.ini"));
    // Sixty integer writes spread over six sections (i % 6), ten keys each. They stay in memory
    // until save.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(ini.writeInteger(QStringLiteral("S%1").arg(i % 6), QStringLiteral("K%1").arg(i), i));
    EXPECT_FALSE(dir.exists("a.ini")); // nothing on disk before the save
    ASSERT_TRUE(ini.save());
    const IniFile back(dir.file("a.ini"));
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(back.readInteger(QStringLiteral("s%1").arg(i % 6), QStringLiteral("k%1").arg(i), -1), i);
    EXPECT_EQ(back.sectionNames().size(), 6);
    // Saving again without a change does not touch the file.
    const QDateTime stamp = QFileInfo(dir.file("a.ini")).lastModified();
    IniFile same(dir.file("a.ini"));
    // K0 already holds 0, so this write changes nothing. The save then leaves the file alone, and
    // its modification time stays the same.
    EXPECT_TRUE(same.writeInteger("S0", "K0", 0));
    EXPECT_FALSE(same.isModified());
    EXPECT_TRUE(same.save());
    EXPECT_EQ(QFileInfo(dir.file("a.ini")).lastModified(), stamp);
}

TEST(IniFileWrite, IntegersAndBooleans)
{
    TestDir dir;
    IniFile ini(dir.file("a.ini"));
    ASSERT_TRUE(ini.writeInteger("s", "n", -12));
    ASSERT_TRUE(ini.writeBool("s", "t", true));
    ASSERT_TRUE(ini.writeBool("s", "f", false));
    ASSERT_TRUE(ini.save());
    // writeInteger writes decimal, and writeBool writes 1 or 0, the forms readBool reads back as
    // true and false.
    EXPECT_EQ(dir.read("a.ini"), crlf("[s]\nn=-12\nt=1\nf=0\n"));
}

TEST(IniFileWrite, EraseKeyAndSection)
{
    TestDir dir;
    dir.createFile("a.ini", crlf("[App1]\nkey1=string1\nkey2=string2\nKEY2=again\n[App2]\nkey4=string4\n[App3]\nkey5=x\n"));
    IniFile ini(dir.file("a.ini"));
    // eraseKey removes every line of that key in the section, case ignored, KEY2=again included.
    // The second call finds none and returns false.
    EXPECT_TRUE(ini.eraseKey("app1", "key2"));
    EXPECT_FALSE(ini.eraseKey("app1", "key2"));
    // eraseSection drops the header and all its lines. An unknown section gives false.
    EXPECT_TRUE(ini.eraseSection("APP2"));
    EXPECT_FALSE(ini.eraseSection("App9"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(dir.read("a.ini"), crlf("[App1]\nkey1=string1\n[App3]\nkey5=x\n"));
}

TEST(IniFileWrite, AnEndOfFileMarkBeforeAKeyIsABlank)
{
    // ^Z (0x1A) is a blank around names: the key line is the key's, and gets the value.
    TestDir dir;
    dir.createFile("a.ini", QByteArray("[S]\r\n\x1AK=old\r\n"));
    IniFile ini(dir.file("a.ini"));
    ASSERT_TRUE(ini.writeString("S", "K", "new"));
    ASSERT_TRUE(ini.save());
    const QByteArray bytes = dir.read("a.ini");
    // Exactly one "K=" shows the old line was given the new value, not left beside a new line.
    EXPECT_EQ(bytes.count("K="), 1) << bytes.constData();
    EXPECT_FALSE(bytes.contains("old")) << bytes.constData();
    EXPECT_EQ(IniFile(dir.file("a.ini")).readString("S", "K"), QStringLiteral("new"));
}

TEST(IniFileWrite, FailedSaveLeavesTheFileWhole)
{
    TestDir dir;
    dir.createDir("sub");
    // The path names a folder, so save cannot write a file there.
    IniFile ini(dir.file("sub")); // a folder where the file should be
    ASSERT_TRUE(ini.writeString("s", "k", "v"));
    QString error;
    EXPECT_FALSE(ini.save(&error));
    EXPECT_TRUE(error.contains(dir.file("sub")));
    // A failed save keeps the changes pending: the message names the path and isModified stays
    // true.
    EXPECT_TRUE(ini.isModified());

    IniFile missingFolder(dir.file("no/such/a.ini"));
    ASSERT_TRUE(missingFolder.writeString("s", "k", "v"));
    EXPECT_FALSE(missingFolder.save());
    // Save makes no missing parent folders.
    EXPECT_FALSE(dir.exists("no"));
}

// A file that exists but cannot be read must not be replaced by the one key written:
// every other line would be lost. Root reads every file, so the test runs as a user
// who cannot, in a folder where that user could replace the file.
TEST(IniFileWrite, UnreadableFileIsNotReplaced)
{
    TestDir dir;
    dir.createFile("a.ini", "[s]\r\nother=1\r\n");
    giveToUnprivileged(dir.path());
    // The owner may write but not read, so the file cannot be loaded yet could be overwritten.
    QFile::setPermissions(dir.file("a.ini"), QFile::WriteOwner);
    // The lambda returns an empty string when every step behaved as required, or else a message
    // naming the first step that did not.
    const QString failure = runUnprivileged([&]() -> QString {
        IniFile ini(dir.file("a.ini"));
        if (ini.loaded())
            return QStringLiteral("the unreadable file was read");
        // The key is still accepted in memory; it is save that refuses to replace a file it never
        // read.
        if (!ini.writeString("s", "k", "v"))
            return QStringLiteral("the key was not taken");
        QString error;
        if (ini.save(&error))
            return QStringLiteral("the save went through");
        if (!error.contains(dir.file("a.ini")))
            return QStringLiteral("the error does not name the file: ") + error;
        return {};
    });
    EXPECT_EQ(failure, QString());
    // Read permission is given back so dir.read can show the file still holds its original bytes.
    QFile::setPermissions(dir.file("a.ini"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(dir.read("a.ini"), QByteArray("[s]\r\nother=1\r\n"));
}
