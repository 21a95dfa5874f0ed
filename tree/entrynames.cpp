/*
 * Finds the entry a folder really holds for a name that may be spelled in another case or stored
 * in Shift-JIS. A folder's listing is read once with getdents64 into its raw names, plus a map
 * from each case-folded name to the one raw name with that folding. Folder caches the listing per
 * descriptor, and resolvedName caches it per folder path in thread-local storage while a
 * ListingScope lives. The exact name is always tried first, and the listing is consulted only when
 * it is absent.
 */
#include "tree/entrynames.h"

#include "base/sjiscodec.h"

#include <QFile>

#include <cerrno>
#include <sys/syscall.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EntryNames {

namespace {

// Listings kept while a ListingScope lives, by folder path.
thread_local int scopeDepth = 0;
// Owned by the outermost ListingScope of this thread and null outside any scope; without a scope,
// each lookup lists the folder anew.
thread_local QHash<QByteArray, std::shared_ptr<Listing>> *kept = nullptr;

void addName(Listing &l, const QByteArray &raw)
{
    if (raw == "." || raw == "..")
        return;
    l.names.insert(raw);
    bool ascii = true;
    for (char c : raw)
        ascii = ascii && uchar(c) < 0x80;
    const QString name = ascii ? QString::fromLatin1(raw) : QFile::decodeName(raw);
    // A name that does not survive decoding and encoding again can never be asked for, so it stays
    // only in the raw set.
    if (!ascii && QFile::encodeName(name) != raw)
        return; // bytes no path of the program can carry
    const QString key = folded(name);
    const auto it = l.byFolded.constFind(key);
    if (it == l.byFolded.cend())
        l.byFolded.insert(key, raw);
    else
        l.byFolded[key] = QByteArray(); // two of them: neither is the one
}

// The names of a folder open for reading, from its start; false when it cannot be read.
bool readNames(int fd, Listing &l)
{
    // The record layout that getdents64 fills in; records vary in length, and each d_reclen gives
    // the step to the next one.
    struct Dirent64 {
        ino64_t d_ino;
        off64_t d_off;
        unsigned short d_reclen;
        unsigned char d_type;
        char d_name[1];
    };
    alignas(8) char buffer[32768];
    // Rewinds so the listing starts at the first entry, whatever was read before on this
    // descriptor.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    for (;;) {
        const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        for (long at = 0; at < n;) {
            const auto *d = reinterpret_cast<const Dirent64 *>(buffer + at);
            addName(l, QByteArray(d->d_name));
            at += d->d_reclen;
        }
    }
}

Listing listFolder(int fd)
{
    // A descriptor opened for reading is read as it is; one opened only to reach the
    // folder (O_PATH) is opened again for it.
    Listing l;
    if (readNames(fd, l)) {
        l.read = true;
        return l;
    }
    // A failed first read may have added names before it failed, so the listing starts over.
    l = Listing();
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return l;
    l.read = readNames(own, l);
    ::close(own);
    return l;
}

bool isFolderAt(int fd, const QByteArray &name)
{
    struct stat st;
    return ::fstatat(fd, name.constData(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// The entry other than the exact name, in a listing.
Found findListed(const Listing &l, const QString &name, bool encoding)
{
    Found f;
    const QByteArray byCase = l.byFolded.value(folded(name));
    if (!byCase.isEmpty()) {
        f.how = How::Case;
        f.disk = byCase;
        return f;
    }
    if (encoding) {
        const Sjis::Encoded sjis = Sjis::encode(name);
        // The Shift-JIS spelling is tried only when it differs from the program's own encoding of
        // the name, since an equal one would already be the exact match.
        if (sjis.ok && sjis.bytes != QFile::encodeName(name) && l.names.contains(sjis.bytes)) {
            f.how = How::Encoding;
            f.disk = sjis.bytes;
        }
    }
    return f;
}

QByteArray folderKey(const QString &fsFolder)
{
    QByteArray key = QFile::encodeName(fsFolder);
    // Trailing slashes are removed except the root's own, and an empty folder means the current
    // one: "/a/b//" gives "/a/b", and "" gives ".".
    while (key.size() > 1 && key.endsWith('/'))
        key.chop(1);
    return key.isEmpty() ? QByteArrayLiteral(".") : key;
}

} // namespace

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

Folder::Folder(const QByteArray &path)
{
    if (!path.isEmpty()) {
        m_fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        m_own = true;
    }
}

Folder::Folder(int descriptor)
    : m_fd(descriptor)
{
}

Folder::~Folder()
{
    if (m_own && m_fd >= 0)
        ::close(m_fd);
}

const Listing &Folder::listing()
{
    if (!m_listing)
        m_listing = std::make_unique<Listing>(m_fd >= 0 ? listFolder(m_fd) : Listing());
    return *m_listing;
}

Found Folder::find(const QString &name, bool encoding)
{
    Found f;
    if (m_fd < 0 || name.isEmpty())
        return f;
    const QByteArray exact = QFile::encodeName(name);
    struct stat st;
    // The exact name is looked up without following a final link. Only a plain absence leads to
    // the listing, so permission or other errors give no match.
    if (::fstatat(m_fd, exact.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        f.how = How::Exact;
        f.disk = exact;
    } else if (errno == ENOENT) {
        f = findListed(listing(), name, encoding);
    }
    // The folder test follows links, so a link to a folder counts as a folder.
    if (f.how != How::None)
        f.folder = isFolderAt(m_fd, f.disk);
    return f;
}

Found Folder::fromListing(const QString &name, bool encoding)
{
    const Listing &l = listing();
    const QByteArray exact = QFile::encodeName(name);
    // Decides from the listing alone, without asking the file system about the name, so folder
    // stays false.
    if (l.names.contains(exact))
        return Found{How::Exact, exact, false};
    return findListed(l, name, encoding);
}

QString resolvedName(const QString &fsFolder, const QString &name)
{
    if (name.isEmpty())
        return name;
    QByteArray path = QFile::encodeName(fsFolder);
    if (!path.isEmpty() && !path.endsWith('/'))
        path += '/';
    struct stat st;
    // An existing entry, or any error other than absence, keeps the name as given.
    if (::lstat((path + QFile::encodeName(name)).constData(), &st) == 0 || errno != ENOENT)
        return name;
    std::shared_ptr<Listing> listing;
    const QByteArray key = folderKey(fsFolder);
    if (kept)
        listing = kept->value(key);
    if (!listing) {
        const int fd = ::open(key.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        listing = std::make_shared<Listing>(fd >= 0 ? listFolder(fd) : Listing());
        if (fd >= 0)
            ::close(fd);
        if (kept)
            kept->insert(key, listing);
    }
    const Found f = findListed(*listing, name, false);
    // Only a case match is applied: a folder holding "Memo.TMEM" turns "memo.tmem" into
    // "Memo.TMEM".
    return f.how == How::Case ? QFile::decodeName(f.disk) : name;
}

QString resolvedPath(const QString &fsPath)
{
    const qsizetype slash = fsPath.lastIndexOf(u'/');
    // A bare name is resolved in the current folder, since folderKey turns an empty folder path
    // into ".".
    if (slash < 0)
        return resolvedName(QString(), fsPath);
    return fsPath.left(slash + 1) + resolvedName(fsPath.left(slash + 1), fsPath.mid(slash + 1));
}

ListingScope::ListingScope()
{
    // Scopes may nest; only the outermost one creates and frees the cache, so inner scopes share
    // it.
    if (scopeDepth++ == 0)
        kept = new QHash<QByteArray, std::shared_ptr<Listing>>;
}

ListingScope::~ListingScope()
{
    if (--scopeDepth == 0) {
        delete kept;
        kept = nullptr;
    }
}

QString shownBytes(const QByteArray &name)
{
    QString out;
    const auto *b = reinterpret_cast<const unsigned char *>(name.constData());
    const qsizetype n = name.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = b[i];
        qsizetype len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        }
        bool valid = len > 0 && i + len <= n;
        for (qsizetype k = 1; valid && k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are rejected. For example, E0 80 80
        // decodes to 0, which is under the 0x800 minimum, so each of the three bytes is escaped on
        // its own.
        valid = valid && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid) {
            out += QString::fromUtf8(name.constData() + i, len);
            i += len;
        } else {
            // The hex is written in lower case, upper-cased, and then the x is restored: a lone
            // 0xE9 becomes "\xE9".
            out += QStringLiteral("\\x%1").arg(c, 2, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
            ++i;
        }
    }
    return out;
}

} // namespace EntryNames
