// Registry icons taken out of program files, icon files and pictures, always 16 x 16,
// and stored as standard icon files.

#include "formats/iconimage.h"
#include "formats/peresources.h"
#include "support/peimage.h"
#include "support/foundinputs.h"
#include "support/testdir.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

namespace {

// Opaque ARGB colours. 0 is free to mean "no picture" in the case table of
// FilesOfEveryAcceptedKindGiveA16By16Picture.
constexpr quint32 Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00;

// A program file with two icon groups: group 1 holds a 32 x 32 green and a 16 x 16 red
// picture, group 2 a 48 x 48 blue one only.
QByteArray twoIconProgram()
{
    const QByteArray red16 = buildIconResource(16, 16, Red);
    const QByteArray green32 = buildIconResource(32, 32, Green);
    const QByteArray blue48 = buildIconResource(48, 48, Blue);
    // Icons 1 to 3 are the pictures. The fourth field of each group entry is the icon id it refers
    // to. The groups' positions, 0 for 101 and 1 for 102, are the numbers fromProgramFile takes.
    return buildPeImage({
        PeResource{PeResources::TypeIcon, 1, {}, 0x0411, green32},
        PeResource{PeResources::TypeIcon, 2, {}, 0x0411, red16},
        PeResource{PeResources::TypeIcon, 3, {}, 0x0411, blue48},
        PeResource{PeResources::TypeGroupIcon, 101, {}, 0x0411,
                   buildGroupIconResource({{32, 32, 32, 1, int(green32.size())}, {16, 16, 32, 2, int(red16.size())}})},
        PeResource{PeResources::TypeGroupIcon, 102, {}, 0x0411,
                   buildGroupIconResource({{48, 48, 32, 3, int(blue48.size())}})},
    });
}

// The middle pixel, (8, 8) for 16 x 16, so softened edges from scaling do not change the colour
// checked.
QRgb centre(const QImage &image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(IconImage, ProgramFileGivesTheSmallFormOfTheIconAtTheNumber)
{
    const QByteArray exe = twoIconProgram();
    // Index 0 is group 101. Its 16 x 16 red picture is taken over the 32 x 32 green one.
    const QImage first = IconImage::fromProgramFile(exe, 0);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(16, 16));
    EXPECT_EQ(centre(first), QRgb(Red)) << "the 16 x 16 picture of the group, not the 32 x 32 one";

    const QImage second = IconImage::fromProgramFile(exe, 1);
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second.size(), QSize(16, 16));
    EXPECT_EQ(centre(second), QRgb(Blue)) << "a group without a small picture is scaled down";

    // Index 2 is past the two groups. Index -1, an image without icons and the first 300 bytes of
    // the file also give a null image.
    EXPECT_TRUE(IconImage::fromProgramFile(exe, 2).isNull()) << "no icon at that number";
    EXPECT_TRUE(IconImage::fromProgramFile(exe, -1).isNull());
    EXPECT_TRUE(IconImage::fromProgramFile(buildPeImage({}), 0).isNull()) << "a program without icons";
    EXPECT_TRUE(IconImage::fromProgramFile(exe.left(300), 0).isNull()) << "a cut-off file";
}

TEST(IconImage, FilesOfEveryAcceptedKindGiveA16By16Picture)
{
    TestDir dir;
    dir.createFile(QStringLiteral("prog.dll"), twoIconProgram());
    dir.createFile(QStringLiteral("shape.svg"),
                   "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
                   "<rect x='0' y='0' width='64' height='64' fill='#ffff00'/></svg>");
    QImage big(40, 40, QImage::Format_ARGB32);
    big.fill(QColor(0, 255, 0));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Written through QImageWriter into a buffer, so pic.PNG holds a real 40 x 40 PNG that
        // must be scaled down.
        QImageWriter(&buffer, "png").write(big);
    }
    dir.createFile(QStringLiteral("pic.PNG"), png);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 255));
    dir.createFile(QStringLiteral("one.ico"), IconImage::toIconFile(blue));
    QByteArray overcounted = IconImage::toIconFile(blue);
    overcounted[4] = '\xff'; // the header claims 65535 pictures; the file holds one
    overcounted[5] = '\xff';
    dir.createFile(QStringLiteral("overcounted.ico"), overcounted);
    // A stored input whose header claims a large picture count. It must give a null image.
    dir.createFile(QStringLiteral("found.ico"), foundInput(QStringLiteral("ico_huge_count.ico")));
    dir.createFile(QStringLiteral("junk.exe"), "MZ not really a program");
    dir.createFile(QStringLiteral("empty.ico"));

    const struct {
        const char *file;
        int index;
        quint32 colour; // 0: no picture
    } cases[] = {
        {"prog.dll", 0, Red},  {"prog.dll", 1, Blue}, {"prog.dll", 5, 0}, {"shape.svg", 0, Yellow},
        {"pic.PNG", 0, Green}, {"one.ico", 0, Blue},  {"one.ico", 3, Blue}, {"junk.exe", 0, 0},
        {"empty.ico", 0, 0},   {"missing.png", 0, 0}, {"overcounted.ico", 0, Blue}, {"found.ico", 0, 0},
    };
    for (const auto &c : cases) {
        // From the table: an icon file gives its one picture for index 3 as well as 0. A program
        // file gives nothing for an index past its groups. Broken, empty and missing files give a
        // null image.
        const QImage image = IconImage::fromFile(dir.file(QString::fromLatin1(c.file)), c.index);
        // Adds the file and index to any failure reported in this pass, e.g. "prog.dll #5".
        SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(c.index));
        if (c.colour == 0) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(centre(image), QRgb(c.colour));
    }
}

TEST(IconImage, IconFileRoundTripKeepsPixelsAndTransparency)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Only the diagonal is opaque. Pixel (5, 5) checks the colour, and (5, 6) checks that the mask
    // kept transparency.
    for (int i = 0; i < 16; ++i)
        image.setPixel(i, i, qRgba(200, 10, 30, 255));
    const QByteArray ico = IconImage::toIconFile(image);
    // 22 bytes is the 6-byte header plus one 16-byte directory entry.
    ASSERT_GE(ico.size(), 22);
    EXPECT_EQ(ico.left(6), QByteArray("\0\0\1\0\1\0", 6)) << "one picture in a standard icon file";
    const QImage back = IconImage::fromIconFile(ico);
    ASSERT_EQ(back.size(), QSize(16, 16));
    EXPECT_EQ(back.pixel(5, 5), qRgba(200, 10, 30, 255));
    EXPECT_EQ(qAlpha(back.pixel(5, 6)), 0);

    // An empty QImage gives no bytes, and bytes that are not an icon give a null image.
    EXPECT_TRUE(IconImage::toIconFile(QImage()).isEmpty());
    EXPECT_TRUE(IconImage::fromIconFile("not an icon").isNull());
    // A larger picture is stored at 16 x 16.
    QImage large(64, 32, QImage::Format_RGB32);
    large.fill(Qt::red);
    // 64 x 32 comes back as 16 x 16: the stored picture is square whatever the original's
    // proportions.
    EXPECT_EQ(IconImage::fromIconFile(IconImage::toIconFile(large)).size(), QSize(16, 16));
}

// The unused bytes closing each row of the transparency mask came from whatever memory
// the writer was given, so the same picture saved twice gave two different files (the
// disk-fault table saw the icon files of two equal saves differ).
TEST(IconImage, TheSamePictureAlwaysGivesTheSameBytes)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 255));
    const QByteArray ico = IconImage::toIconFile(image);
    // 6-byte header, 16-byte entry, 40-byte bitmap header, 16 x 16 pixels of 4 bytes, then 16 mask
    // rows. Each row holds 16 one-bit pixels in 2 bytes, padded to 4.
    ASSERT_EQ(ico.size(), 6 + 16 + 40 + 16 * 16 * 4 + 16 * 4);
    // The mask is the last 64 bytes, so row r starts at mask + r * 4, and its bytes 2 and 3 are
    // the padding checked for zeros.
    const qsizetype mask = ico.size() - 16 * 4;
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(ico.mid(mask + row * 4 + 2, 2), QByteArray(2, '\0')) << "mask row " << row;
    for (int i = 0; i < 20; ++i) {
        // Fills a buffer with a non-zero pattern and releases it just before each write, so
        // padding left unset is likely to show up as 0x5A.
        QByteArray noise(4096, char(0x5A)); // memory the next write may be given
        noise.clear();
        // Each of twenty writes must equal the first one byte for byte.
        ASSERT_EQ(IconImage::toIconFile(image), ico);
    }
}
