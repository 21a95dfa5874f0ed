/*
 * Reads a Windows program file's resources straight from its bytes. The Image constructor follows
 * the offset at 0x3C to the PE header and reads the section table. It then turns the resource
 * directory's address into a file offset, and `items` walks the three-level tree (type, then name
 * or number, then language) with readDirectory, copying each data block out. versionString reads a
 * version resource as nested length-prefixed blocks through readBlock and childrenOf: it takes the
 * first translation pair to build the string table's key, then looks the asked key up in that
 * table. fileVersionOf joins the two for one file, and every read goes through u16/u32, which give
 * 0 rather than read outside the bytes.
 */
#include "formats/peresources.h"

#include "base/diskfile.h"

#include <QFile>

#include <optional>

namespace PeResources {

namespace {

// Little-endian reads that answer 0 outside the bytes; callers check `ok` where it matters.
quint16 u16(const QByteArray &b, qint64 at, bool *ok = nullptr)
{
    // A read whose second byte would fall past the end is refused, as is a negative offset from a
    // bad sum. `ok` is only ever cleared, never set, so one flag can gather the result of several
    // reads in a row.
    if (at < 0 || at + 2 > b.size()) {
        if (ok)
            *ok = false;
        return 0;
    }
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    return quint16(uchar(b[at])) | quint16(uchar(b[at + 1])) << 8;
}

quint32 u32(const QByteArray &b, qint64 at, bool *ok = nullptr)
{
    if (at < 0 || at + 4 > b.size()) {
        if (ok)
            *ok = false;
        return 0;
    }
    // Built from two u16 reads after the bounds check above, so neither inner read can fail.
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

// Directories of a resource tree never hold more entries than this in practice; the
// cap keeps a damaged count from running through the whole file.
constexpr int MaxEntries = 4096;

// One 8-byte directory entry with its top bits split off. The high bit of the first word marks a
// named entry, whose remaining bits are the name's offset. The high bit of the second word marks a
// target that is another directory rather than a data entry.
struct DirEntry {
    bool named;
    quint32 nameOrId;
    bool subdir;
    quint32 target; // offset from the start of the resource section
};

// The directory header is 16 bytes, with the named-entry count at +12 and the numbered count at
// +14; the entries follow at +16, 8 bytes each. A truncated entry ends the list, so a count larger
// than the file gives only the entries that fit, and never more than MaxEntries.
QList<DirEntry> readDirectory(const QByteArray &b, qint64 root, quint32 dirOffset)
{
    QList<DirEntry> out;
    const qint64 at = root + dirOffset;
    bool ok = true;
    const int count = int(u16(b, at + 12, &ok)) + int(u16(b, at + 14, &ok));
    if (!ok)
        return out;
    for (int i = 0; i < count && i < MaxEntries; ++i) {
        const qint64 e = at + 16 + qint64(i) * 8;
        const quint32 name = u32(b, e, &ok);
        const quint32 data = u32(b, e + 4, &ok);
        if (!ok)
            break;
        out.append(DirEntry{(name & 0x80000000u) != 0, name & 0x7FFFFFFFu, (data & 0x80000000u) != 0,
                            data & 0x7FFFFFFFu});
    }
    return out;
}

// A resource name is a 16-bit count followed by that many UTF-16 units, with no terminator. The
// whole length is checked before any unit is read, so a name running past the file gives an empty
// string.
QString readName(const QByteArray &b, qint64 root, quint32 offset)
{
    const qint64 at = root + offset;
    bool ok = true;
    const int len = u16(b, at, &ok);
    if (!ok || at + 2 + qint64(len) * 2 > b.size())
        return {};
    QString name;
    for (int i = 0; i < len; ++i)
        name += QChar(u16(b, at + 2 + qint64(i) * 2));
    return name;
}

// One block of a version resource: wLength, wValueLength, wType, key, value, children.
struct Block {
    // One past the block's last byte, cut down to the parent's end.
    qint64 end = 0;
    QString key;
    // File offset where the value starts, 4-aligned after the key.
    qint64 value = 0;
    int valueBytes = 0;
    // Where the first child block starts, 4-aligned after the value.
    qint64 children = 0;
    bool ok = false;
};

// Rounds up to a multiple of four: 13 gives 16, and 16 stays 16.
qint64 align4(qint64 x)
{
    return (x + 3) & ~qint64(3);
}

// Reads the 6-byte header, then the NUL-ended UTF-16 key. The value and the children each start at
// the next multiple of four. Example: a block at 0 with the 15-letter key "VS_VERSION_INFO" ends
// its key and NUL at 38, so its value starts at 40. A length under 6 cannot hold its own header
// and gives ok false.
Block readBlock(const QByteArray &b, qint64 at, qint64 limit)
{
    Block blk;
    bool ok = true;
    const int length = u16(b, at, &ok);
    const int valueLength = u16(b, at + 2, &ok);
    const int type = u16(b, at + 4, &ok);
    if (!ok || length < 6)
        return blk;
    blk.end = qMin<qint64>(at + length, limit);
    qint64 p = at + 6;
    while (p + 2 <= blk.end) {
        const char16_t c = u16(b, p);
        p += 2;
        if (c == 0)
            break;
        blk.key += QChar(c);
    }
    blk.value = align4(p);
    // wType 1 marks text, whose wValueLength counts 16-bit units; for any other type it counts
    // bytes.
    blk.valueBytes = type == 1 ? valueLength * 2 : valueLength;
    blk.children = align4(blk.value + blk.valueBytes);
    blk.ok = true;
    return blk;
}

// The blocks directly inside `parent`.
QList<Block> childrenOf(const QByteArray &b, const Block &parent)
{
    QList<Block> out;
    qint64 p = parent.children;
    // There must be room for at least a child's header. Since a child's end lies at least 6 bytes
    // past its start (its length is at least 6 and p + 6 fits in the parent), p always moves
    // forward and the walk ends.
    while (p + 6 <= parent.end && out.size() < MaxEntries) {
        const Block child = readBlock(b, p, parent.end);
        if (!child.ok)
            break;
        out.append(child);
        p = align4(child.end);
    }
    return out;
}

// The first block directly inside `parent` with that key (compared without regard to case).
std::optional<Block> childNamed(const QByteArray &b, const Block &parent, const QString &key)
{
    for (const Block &blk : childrenOf(b, parent))
        if (blk.key.compare(key, Qt::CaseInsensitive) == 0)
            return blk;
    return std::nullopt;
}

// Reads UTF-16 from the value's start until a NUL or the block's end; valueBytes is not consulted.
QString textValue(const QByteArray &b, const Block &blk)
{
    QString text;
    for (qint64 p = blk.value; p + 2 <= blk.end; p += 2) {
        const char16_t c = u16(b, p);
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

} // namespace

// Rejects bytes shorter than the 0x40-byte DOS header or not starting with "MZ". Every early
// return leaves m_resourceOffset at -1, which isValid reads as no resources.
Image::Image(const QByteArray &bytes)
    : m_bytes(bytes)
{
    const QByteArray &b = m_bytes;
    if (b.size() < 0x40 || !b.startsWith("MZ"))
        return;
    // The optional header follows the 4-byte signature and the 20-byte file header, hence pe + 24
    // below.
    const qint64 pe = u32(b, 0x3C);
    bool ok = true;
    if (u32(b, pe, &ok) != 0x00004550u || !ok) // "PE\0\0"
        return;
    // The section count is at +6 and the optional header's size at +20 of the file header. The
    // section table starts right after the optional header, at whatever size that header gives.
    const int sectionCount = u16(b, pe + 6, &ok);
    const int optionalSize = u16(b, pe + 20, &ok);
    const qint64 opt = pe + 24;
    const int magic = u16(b, opt, &ok);
    qint64 dirs = 0;
    quint32 dirCount = 0;
    // The data directories sit at different offsets in the two header kinds. Each directory is 8
    // bytes (address, size), and their count comes just before them.
    if (magic == 0x10B) { // PE32
        dirCount = u32(b, opt + 92, &ok);
        dirs = opt + 96;
    } else if (magic == 0x20B) { // PE32+
        dirCount = u32(b, opt + 108, &ok);
        dirs = opt + 112;
    } else {
        return;
    }
    // The resource directory is the third one (index 2), so a count of two or fewer means the file
    // has none.
    if (!ok || dirCount <= 2)
        return;
    const quint32 resourceRva = u32(b, dirs + 2 * 8, &ok);
    if (!ok || resourceRva == 0)
        return;
    const qint64 table = opt + optionalSize;
    // Each section header is 40 bytes: virtual size at +8, address at +12, raw size at +16, raw
    // file offset at +20.
    for (int i = 0; i < sectionCount && i < 96; ++i) {
        const qint64 s = table + qint64(i) * 40;
        Section sec{u32(b, s + 12, &ok), u32(b, s + 8, &ok), u32(b, s + 20, &ok), u32(b, s + 16, &ok)};
        if (!ok)
            return;
        m_sections.append(sec);
    }
    // Gives -1 when no section holds the address, which leaves the Image invalid.
    m_resourceOffset = offsetOf(resourceRva);
}

// The first section whose span holds the address wins; the span is the larger of the virtual and
// raw sizes. Example: address 0x3010 in a section at 0x3000 stored at file offset 0x2400 gives
// 0x2410. A result at or past the end of the bytes gives -1.
qint64 Image::offsetOf(quint32 rva) const
{
    for (const Section &s : m_sections) {
        const quint32 span = qMax(s.size, s.rawSize);
        if (rva >= s.rva && rva - s.rva < span) {
            const qint64 off = qint64(s.offset) + (rva - s.rva);
            return off < m_bytes.size() ? off : -1;
        }
    }
    return -1;
}

QList<Item> Image::items(quint16 type) const
{
    QList<Item> out;
    if (!isValid())
        return out;
    const QByteArray &b = m_bytes;
    const qint64 root = m_resourceOffset;
    // Entries may all point at one large data block; together the copies never take more
    // than the file itself, whatever the entries claim.
    qint64 copied = 0;
    // Root entries are types. Only a numbered type equal to `type` that leads to a subdirectory is
    // followed.
    for (const DirEntry &t : readDirectory(b, root, 0)) {
        if (t.named || t.nameOrId != type || !t.subdir)
            continue;
        // Second level: one entry per resource, named or numbered; only entries leading to a
        // language directory are kept.
        for (const DirEntry &n : readDirectory(b, root, t.target)) {
            if (!n.subdir)
                continue;
            const QList<DirEntry> langs = readDirectory(b, root, n.target);
            // Only the first language is taken, and it must point at a data entry rather than a
            // further directory.
            if (langs.isEmpty() || langs.first().subdir)
                continue;
            bool ok = true;
            // A data entry holds the data's address in the loaded image (not a file offset) and
            // its size, so the address goes through offsetOf.
            const qint64 entry = root + langs.first().target;
            const quint32 rva = u32(b, entry, &ok);
            const quint32 size = u32(b, entry + 4, &ok);
            const qint64 at = offsetOf(rva);
            if (!ok || at < 0 || at + qint64(size) > b.size())
                continue;
            // Once the total would pass the file size, the walk stops rather than skipping to
            // smaller entries.
            if (copied + qint64(size) > b.size())
                break;
            copied += size;
            Item item;
            item.named = n.named;
            if (n.named)
                item.name = readName(b, root, n.nameOrId);
            else
                item.id = quint16(n.nameOrId);
            item.language = quint16(langs.first().nameOrId);
            item.data = QByteArray(b.constData() + at, qsizetype(size)); // a copy, never a view
            out.append(item);
        }
        break; // the first directory of the type
    }
    return out;
}

// Builds the whole list for the type, then picks the first numbered item with that id. Named items
// never match.
QByteArray Image::find(quint16 type, quint16 id) const
{
    for (const Item &item : items(type))
        if (!item.named && item.id == id)
            return item.data;
    return {};
}

QString versionString(const QByteArray &res, const QString &key)
{
    // The whole resource is one root block. Its VarFileInfo\Translation value holds language and
    // code page pairs, and only the first pair is used.
    const Block root = readBlock(res, 0, res.size());
    if (!root.ok)
        return {};

    const std::optional<Block> varInfo = childNamed(res, root, QStringLiteral("VarFileInfo"));
    const std::optional<Block> translation =
        varInfo ? childNamed(res, *varInfo, QStringLiteral("Translation")) : std::nullopt;
    // The first pair needs 4 bytes, both by the value's stated size and inside the block.
    if (!translation || translation->valueBytes < 4 || translation->value + 4 > translation->end)
        return {};
    const quint16 language = u16(res, translation->value);
    const quint16 codePage = u16(res, translation->value + 2);
    // Each number becomes four upper-case hex digits: language 0x0411 with code page 0x04B0 gives
    // "041104B0".
    const QString table = QStringLiteral("%1%2")
                              .arg(language, 4, 16, QLatin1Char('0'))
                              .arg(codePage, 4, 16, QLatin1Char('0'))
                              .toUpper();

    const std::optional<Block> stringInfo = childNamed(res, root, QStringLiteral("StringFileInfo"));
    const std::optional<Block> strings = stringInfo ? childNamed(res, *stringInfo, table) : std::nullopt;
    const std::optional<Block> value = strings ? childNamed(res, *strings, key) : std::nullopt;
    return value ? textValue(res, *value) : QString();
}

QString fileVersionOf(const QString &path)
{
    QFile f;
    if (!DiskFile::openRegular(f, path, nullptr))
        return {};
    const qint64 size = f.size();
    // Anything smaller than the DOS header cannot be a program file.
    if (size < 0x40)
        return {};
    // Map the file rather than read it: program files can be large, and only the
    // headers and one resource are looked at.
    uchar *mapped = f.map(0, size);
    // When mapping fails, the file is read whole instead. fromRawData wraps the mapped bytes
    // without copying them.
    const QByteArray bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size)
                                    : f.readAll();
    const Image image(bytes);
    // value(0) gives an empty Item when there is no version resource. versionString then answers
    // empty, because a root block cannot be read from no bytes.
    const QByteArray res = image.items(TypeVersion).value(0).data;
    return versionString(res, QStringLiteral("FileVersion"));
}

} // namespace PeResources
