// The thumbnails of a folder: which files are shown and in what order, pictures kept
// small (JPEG decoded scaled down), animated GIFs and undecodable files, and the grid's
// shape and cell sizes.

#include "base/appsettings.h"
#include "print/thumblayout.h"
#include "print/thumblist.h"
#include "support/picturefixtures.h"
#include "support/testdir.h"
#include "support/testpipe.h"
#include "tree/filepreview.h"
#include "tree/nodepicture.h"
#include "formats/jpegdecoder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace PictureFixtures;

QStringList folderEntries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ThumbList, PicturesOnlyEachKindAnimatedGifsStillAndNothingWritten)
{
    TestDir dir;
    const QImage image = twoColour(QSize(40, 20), Qt::red, Qt::blue);
    dir.createFile(QStringLiteral("f/a.jpg"), jpeg(image));
    dir.createFile(QStringLiteral("f/b.BMP"), encoded(image, "BMP"));
    dir.createFile(QStringLiteral("f/c.ico"), encoded(image, "ICO"));
    dir.createFile(QStringLiteral("f/d.gif"), gif(QSize(40, 20), {Qt::red}));
    dir.createFile(QStringLiteral("f/anim1.gif"), gif(QSize(12, 9), {Qt::green, Qt::red, Qt::blue}));
    dir.createFile(QStringLiteral("f/anim2.gif"), gif(QSize(12, 9), {Qt::blue, Qt::green}));
    dir.createFile(QStringLiteral("f/broken.jpeg"), "not a picture at all");
    dir.createFile(QStringLiteral("f/a.jpg.TMEM"), "comment");
    dir.createFile(QStringLiteral("f/note.txt"), "text");
    dir.createFile(QStringLiteral("f/x.png"), encoded(image, "PNG"));
    dir.createDir(QStringLiteral("f/sub.jpg"));
    const QStringList before = folderEntries(dir.file(QStringLiteral("f")));

    ThumbList thumbs;
    ASSERT_EQ(thumbs.fill(dir.file(QStringLiteral("f/")), QSize(128, 128)), 7);
    EXPECT_EQ(folderEntries(dir.file(QStringLiteral("f"))), before); // no "w" file, nothing else
    QMap<QString, const ThumbEntry *> byName;
    for (int i = 0; i < thumbs.count(); ++i)
        byName.insert(thumbs.at(i).name(), &thumbs.at(i));
    EXPECT_EQ(byName.keys(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("anim1.gif"), QStringLiteral("anim2.gif"),
                                          QStringLiteral("b.BMP"), QStringLiteral("broken.jpeg"), QStringLiteral("c.ico"),
                                          QStringLiteral("d.gif")}));
    for (const char *name : {"a.jpg", "b.BMP", "c.ico", "d.gif"}) {
        const QImage &p = byName.value(QLatin1String(name))->picture;
        ASSERT_FALSE(p.isNull()) << name;
        EXPECT_EQ(p.size(), QSize(40, 20)) << name; // small pictures stay as they are
        EXPECT_GT(p.pixelColor(3, 10).red(), 200) << name;
    }
    // Each animation shows its own first frame.
    EXPECT_EQ(byName.value(QStringLiteral("anim1.gif"))->picture.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(byName.value(QStringLiteral("anim2.gif"))->picture.pixelColor(5, 5), QColor(Qt::blue));
    // A file that cannot be decoded keeps its place with an empty picture.
    EXPECT_TRUE(byName.value(QStringLiteral("broken.jpeg"))->picture.isNull());
    EXPECT_EQ(byName.value(QStringLiteral("broken.jpeg"))->path, dir.file(QStringLiteral("f/broken.jpeg")));

    // Filling again replaces the list; a folder without pictures leaves it empty.
    dir.createDir(QStringLiteral("none"));
    dir.createFile(QStringLiteral("none/readme.txt"), "x");
    EXPECT_EQ(thumbs.fill(dir.file(QStringLiteral("none/")), QSize(128, 128)), 0);
    EXPECT_TRUE(thumbs.isEmpty());
}

TEST(ThumbList, PicturesAreKeptAtTheLargestCellOnEachAxisAndNoLarger)
{
    // The grid stretches each picture over its cell: a 4:3 photo kept 128 x 96 would be
    // blown up to a 128 x 128 cell. Each axis keeps as many pixels as the cell shows.
    TestDir dir;
    dir.createFile(QStringLiteral("p/photo.jpg"), jpeg(twoColour(QSize(2000, 1500), Qt::red, Qt::blue)));
    dir.createFile(QStringLiteral("p/tall.bmp"), encoded(twoColour(QSize(500, 1000), Qt::red, Qt::blue), "BMP"));
    dir.createFile(QStringLiteral("p/strip.bmp"), encoded(twoColour(QSize(400, 50), Qt::red, Qt::blue), "BMP"));
    dir.createFile(QStringLiteral("p/small.bmp"), encoded(twoColour(QSize(40, 20), Qt::red, Qt::blue), "BMP"));
    struct Case {
        QSize keep;
        QSize photo, tall, strip, small;
    };
    const Case cases[] = {
        {QSize(128, 128), QSize(128, 128), QSize(128, 128), QSize(128, 50), QSize(40, 20)},
        {QSize(128, 64), QSize(128, 64), QSize(128, 64), QSize(128, 50), QSize(40, 20)},
        {QSize(300, 200), QSize(300, 200), QSize(300, 200), QSize(300, 50), QSize(40, 20)},
    };
    for (const Case &c : cases) {
        ThumbList thumbs;
        ASSERT_EQ(thumbs.fill(dir.file(QStringLiteral("p/")), c.keep), 4);
        EXPECT_EQ(thumbs.keepSize(), c.keep);
        QMap<QString, QImage> byName;
        for (int i = 0; i < thumbs.count(); ++i)
            byName.insert(thumbs.at(i).name(), thumbs.at(i).picture);
        SCOPED_TRACE(c.keep.width());
        EXPECT_EQ(byName.value(QStringLiteral("photo.jpg")).size(), c.photo);
        EXPECT_EQ(byName.value(QStringLiteral("tall.bmp")).size(), c.tall);
        EXPECT_EQ(byName.value(QStringLiteral("strip.bmp")).size(), c.strip);
        EXPECT_EQ(byName.value(QStringLiteral("small.bmp")).size(), c.small);
        for (const QImage &p : byName) {
            EXPECT_GT(p.pixelColor(1, p.height() / 2).red(), 200);
            EXPECT_GT(p.pixelColor(p.width() - 2, p.height() / 2).blue(), 200);
        }
    }
}

TEST(ThumbList, ALargerCellSizeReadsThePicturesAgainASmallerOneDoesNot)
{
    TestDir dir;
    dir.createFile(QStringLiteral("p/photo.jpg"), jpeg(twoColour(QSize(2000, 1500), Qt::red, Qt::blue)));
    ThumbList thumbs;
    ASSERT_EQ(thumbs.fill(dir.file(QStringLiteral("p/")), QSize(128, 128)), 1);
    thumbs.reload(QSize(100, 64));
    EXPECT_EQ(thumbs.keepSize(), QSize(128, 128));
    EXPECT_EQ(thumbs.at(0).picture.size(), QSize(128, 128));
    thumbs.reload(QSize(200, 128));
    EXPECT_EQ(thumbs.keepSize(), QSize(200, 128));
    EXPECT_EQ(thumbs.at(0).picture.size(), QSize(128, 128)); // shown until the larger one is in
    thumbs.waitForPictures();
    EXPECT_EQ(thumbs.at(0).picture.size(), QSize(200, 128));
}

TEST(ThumbList, PicturesArriveOneByOneAfterTheListAndWorkOfAnEarlierFolderIsDropped)
{
    TestDir dir;
    for (int i = 0; i < 6; ++i)
        dir.createFile(QStringLiteral("a/p%1.jpg").arg(i), jpeg(twoColour(QSize(800, 600), Qt::red, Qt::blue)));
    dir.createFile(QStringLiteral("b/only.bmp"), encoded(twoColour(QSize(20, 10), Qt::green, Qt::green), "BMP"));
    ThumbList thumbs;
    QList<int> arrived;
    QObject::connect(&thumbs, &ThumbList::pictureReady, [&](int index) {
        EXPECT_TRUE(thumbs.at(index).loaded);
        arrived.append(index);
    });

    // Listed at once, decoded afterwards: nothing is in before the events run.
    ASSERT_EQ(thumbs.start(dir.file(QStringLiteral("a/")), QSize(64, 64)), 6);
    EXPECT_TRUE(thumbs.loading());
    EXPECT_FALSE(thumbs.at(0).loaded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thumbs.loading(); }));
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (QList<int>{0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < thumbs.count(); ++i)
        EXPECT_EQ(thumbs.at(i).picture.size(), QSize(64, 64)) << i;

    // Another folder before the first one's pictures are in: none of them turns up.
    arrived.clear();
    thumbs.start(dir.file(QStringLiteral("a/")), QSize(64, 64));
    ASSERT_EQ(thumbs.start(dir.file(QStringLiteral("b/")), QSize(64, 64)), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thumbs.loading(); }));
    thumbs.waitForPictures(); // anything the first folder's workers still had is dropped
    EXPECT_EQ(arrived, QList<int>{0});
    EXPECT_EQ(thumbs.at(0).name(), QStringLiteral("only.bmp"));
    EXPECT_EQ(thumbs.at(0).picture.pixelColor(5, 5), QColor(Qt::green));

    // Emptied or destroyed while decoding: nothing arrives, nothing waits for long.
    arrived.clear();
    thumbs.start(dir.file(QStringLiteral("a/")), QSize(64, 64));
    thumbs.clear();
    thumbs.waitForPictures();
    EXPECT_TRUE(arrived.isEmpty());
    EXPECT_FALSE(thumbs.loading());
    auto gone = std::make_unique<ThumbList>();
    gone->start(dir.file(QStringLiteral("a/")), QSize(64, 64));
    gone.reset();
}

TEST(ThumbList, ALinkNamedLikeAPictureThatPointsAtAPipeIsPassedOverWithoutWaiting)
{
    TestDir dir;
    dir.createFile(QStringLiteral("f/real.bmp"), encoded(twoColour(QSize(20, 10), Qt::red, Qt::blue), "BMP"));
    const TestPipe pipe(dir.file(QStringLiteral("pipe")));
    for (const char *name : {"camera.jpg", "scan.png", "notes.txt", "paper.pdf"})
        QFile::link(pipe.path(), dir.file(QStringLiteral("f/") + QLatin1String(name)));

    ThumbList thumbs;
    int count = 0;
    ASSERT_TRUE(pipe.finishesWithin([&] { count = thumbs.fill(dir.file(QStringLiteral("f/")), QSize(128, 128)); }));
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(thumbs.at(i).picture.isNull(), thumbs.at(i).name() == QStringLiteral("camera.jpg"));

    // The picture view and printing, and the previews of other files, read the same way.
    NodePicture picture;
    ASSERT_TRUE(pipe.finishesWithin([&] { picture = loadNodePicture(dir.file(QStringLiteral("f/camera.jpg"))); }));
    EXPECT_FALSE(picture.ok());
    EXPECT_TRUE(picture.error.contains(QStringLiteral("camera.jpg"))) << picture.error.toStdString();
    for (const char *name : {"scan.png", "notes.txt", "paper.pdf"}) {
        FilePreview preview;
        ASSERT_TRUE(pipe.finishesWithin([&] { preview = previewFile(dir.file(QStringLiteral("f/") + QLatin1String(name))); }))
            << name;
        EXPECT_TRUE(preview.image.isNull()) << name;
        EXPECT_TRUE(preview.text.isEmpty()) << name;
    }
}

TEST(JpegDecoder, ScaledDecodingStopsAtTheLargestReductionThatStillCoversTheBound)
{
    const QByteArray bytes = jpeg(twoColour(QSize(3000, 2000), Qt::red, Qt::blue));
    struct Case {
        QSize bound;
        QSize decoded;
    };
    const Case cases[] = {
        {QSize(128, 128), QSize(375, 250)},   // 1/8
        {QSize(400, 400), QSize(750, 500)},   // 1/4: 1/8 would be smaller than 400 both ways
        {QSize(300, 300), QSize(750, 500)},   // 1/4: at 1/8 the height would be short of 300
        {QSize(1000, 1000), QSize(1500, 1000)},
        {QSize(2500, 2500), QSize(3000, 2000)}, // no reduction covers it
        {QSize(), QSize(3000, 2000)},
    };
    for (const Case &c : cases) {
        QString error;
        const QImage image = decodeJpegScaled(bytes, c.bound, &error);
        EXPECT_EQ(image.size(), c.decoded) << c.bound.width() << " " << error.toStdString();
    }
    QString error;
    EXPECT_TRUE(decodeJpegScaled("garbage", QSize(64, 64), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(ThumbLayout, ColumnsFitTheGridAndRowsHoldTheRest)
{
    struct Case {
        int count, width, cell;
        int columns, rows;
    };
    const Case cases[] = {
        {10, 300, 64, 4, 3}, // the last two cells of the third row stay empty
        {2, 1000, 64, 2, 1}, // never more columns than pictures
        {5, 30, 64, 1, 5},   // narrower than a cell: still one column
        {8, 256, 64, 4, 2},
        {1, 0, 64, 1, 1},
        {0, 300, 64, 0, 0},
    };
    for (const Case &c : cases) {
        const ThumbGridShape shape = thumbGridShape(c.count, c.width, c.cell);
        EXPECT_EQ(shape.columns, c.columns) << c.count << "/" << c.width;
        EXPECT_EQ(shape.rows, c.rows) << c.count << "/" << c.width;
    }
}

TEST(ThumbLayout, RowsTallerThanTheRoomLeaveTheScrollBarItsWidth)
{
    struct Case {
        int count;
        QSize room, cell;
        int columns, rows;
    };
    const Case cases[] = {
        {11, QSize(256, 200), QSize(64, 64), 4, 3},   // 192 pixels high: no scroll bar
        {11, QSize(256, 191), QSize(64, 64), 3, 4},   // one pixel short: the bar takes a column
        {11, QSize(256, 200), QSize(128, 128), 1, 11},
        {11, QSize(270, 200), QSize(64, 64), 4, 3},
        {40, QSize(270, 200), QSize(64, 64), 3, 14},  // 270 - 16 still holds 3 columns
        {3, QSize(10, 10), QSize(64, 64), 1, 3},      // never fewer than one column
    };
    for (const Case &c : cases) {
        const ThumbGridShape shape = thumbGridShape(c.count, c.room, c.cell, 16);
        EXPECT_EQ(shape.columns, c.columns) << c.count << " " << c.room.width() << "x" << c.room.height();
        EXPECT_EQ(shape.rows, c.rows) << c.count << " " << c.room.width() << "x" << c.room.height();
    }
}

TEST(ThumbLayout, SizeMenuCaptionsGiveTheSettingsSizes)
{
    AppSettings s;
    EXPECT_EQ(thumbCellSize(QStringLiteral("画像ｻｲｽﾞ小"), s), QSize(32, 32));
    EXPECT_EQ(thumbCellSize(QStringLiteral("画像ｻｲｽﾞ中"), s), QSize(64, 64));
    EXPECT_EQ(thumbCellSize(QStringLiteral("画像ｻｲｽﾞ大"), s), QSize(128, 128));
    EXPECT_EQ(thumbCellSize(QStringLiteral("画像ｻｲｽﾞ変更"), s), QSize(128, 64));
    EXPECT_FALSE(thumbCellSize(QStringLiteral("他"), s).isValid());
    s.ThumbWidth = 300;
    s.ThumbHeight = 40;
    EXPECT_EQ(thumbCellSize(QStringLiteral("画像ｻｲｽﾞ変更"), s), QSize(300, 40));
}

TEST(ThumbList, PicturesAreKeptForTheLargestCellTheSettingsCanAskForOnEachAxis)
{
    struct Case {
        int small, medium, large, width, height;
        QSize keep;
    };
    const Case cases[] = {
        {32, 64, 128, 128, 64, QSize(128, 128)},  // the defaults
        {32, 64, 128, 300, 40, QSize(300, 128)},  // the free size is wide and low
        {20, 30, 40, 50, 10, QSize(64, 64)},      // never below the grid's first cells
        {32, 64, 5000, 128, 64, QSize(512, 512)}, // bounded, whatever is typed
        {-5, 0, 0, 0, -1, QSize(64, 64)},
    };
    for (const Case &c : cases) {
        AppSettings s;
        s.ThumbSmall = c.small;
        s.ThumbMedium = c.medium;
        s.ThumbLarge = c.large;
        s.ThumbWidth = c.width;
        s.ThumbHeight = c.height;
        EXPECT_EQ(ThumbList::keepSizeFor(s), c.keep) << c.large << " " << c.width << "x" << c.height;
    }
}

} // namespace
