/*
 * Finds the entries of a folder whose names meet a wildcard pattern under DOS-like rules. A
 * folder, named by path or by descriptor, is first read whole into Raw records holding the name, a
 * type from fstatat without following links, and the name's bytes. searchRaw and firstMatch then
 * filter these records with matches. searchRaw never returns '.' and '..', but for whole-folder
 * patterns they count as met, so the status tells an empty match apart from a missing folder.
 */
#include "nodeops/dirsearch.h"

#include "nodeops/fsentry.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace DirSearch {

namespace {

// Glob over whole characters: "*" any run, "?" one character.
bool glob(const QList<uint> &name, const QList<uint> &pat)
{
    // Greedy match that backtracks to the last '*'; on a mismatch that star takes one more
    // character. Tracing 'ab.txt' with '*.txt': the star takes nothing, then 'a', then 'ab', after
    // which '.txt' matches and the pattern is used up.
    qsizetype n = 0, p = 0;
    qsizetype starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || (pat[p] != '*' && pat[p] == name[n]))) {
            ++n;
            ++p;
        } else if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so 'ab' meets 'ab*'.
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

bool globFolded(const QString &name, const QString &pattern)
{
    // Both sides are case-folded and compared as UCS-4, so 'README.MD' meets '*.md', and '?'
    // stands for a whole character even beyond U+FFFF.
    return glob(name.toCaseFolded().toUcs4(), pattern.toCaseFolded().toUcs4());
}

// "." and ".." are met by the whole-folder patterns ("*", "*.*", "*." and the like).
bool meetsDotEntries(const QString &pattern)
{
    // Needs at least one '*' and nothing but '*', '.' and '?': '*.*' qualifies, while '?' and 'a*'
    // do not.
    if (!pattern.contains(u'*'))
        return false;
    for (QChar c : pattern)
        if (c != u'*' && c != u'.' && c != u'?')
            return false;
    return true;
}

struct Raw {
    QString name;
    FsEntry::Type type;
    QByteArray bytes;
};

// Reads an opened folder in file-system order (the listing takes the descriptor over).
bool readFolder(DIR *dir, QList<Raw> *out)
{
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    while (const dirent *d = ::readdir(dir)) {
        // The type stays None when fstatat fails.
        Raw raw{QFile::decodeName(d->d_name), FsEntry::Type::None, QByteArray(d->d_name)};
        struct stat st;
        // AT_SYMLINK_NOFOLLOW types a link as Link rather than as its target's type.
        if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode))
                raw.type = FsEntry::Type::Folder;
            else if (S_ISLNK(st.st_mode))
                raw.type = FsEntry::Type::Link;
            else if (S_ISREG(st.st_mode))
                raw.type = FsEntry::Type::File;
            else
                raw.type = FsEntry::Type::Special;
        }
        out->append(raw);
    }
    ::closedir(dir);
    return true;
}

// Reads the folder in file-system order; false when it cannot be opened.
bool readFolder(const QString &folder, QList<Raw> *out)
{
    // An empty folder means the current one.
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    return readFolder(::opendir(path.constData()), out);
}

// Reads the folder a descriptor names, from its start, leaving the descriptor open.
bool readFolder(int folder, QList<Raw> *out)
{
    // A new descriptor opened on '.' reads from the start and is the one closedir closes, so the
    // caller's descriptor stays open and its position untouched.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return false;
    DIR *dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return false;
    }
    return readFolder(dir, out);
}

bool isDotEntry(const QString &name)
{
    return name == u"." || name == u"..";
}

} // namespace

bool hasWildcards(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

bool matches(const QString &name, const QString &pattern)
{
    // Without wildcards the comparison is exact and case-sensitive.
    if (!hasWildcards(pattern))
        return name == pattern;
    // A trailing '.' means no extension: '*.' meets 'Makefile' but not 'a.txt'.
    if (pattern.endsWith(u'.'))
        return !name.contains(u'.') && globFolded(name, pattern.chopped(1));
    // '.*' also accepts names with no dot: 'readme' meets '*.*' through the '*' left after
    // chopping.
    if (pattern.endsWith(QStringLiteral(".*")) && globFolded(name, pattern.chopped(2)))
        return true;
    return globFolded(name, pattern);
}

namespace {

Result searchRaw(bool read, const QList<Raw> &raw, const QString &pattern, Want want)
{
    Result result;
    if (!read)
        return result; // NoFolder
    bool met = false;
    for (const Raw &r : raw) {
        if (isDotEntry(r.name)) {
            met = met || meetsDotEntries(pattern);
            continue;
        }
        if (!matches(r.name, pattern))
            continue;
        met = true;
        // Hidden, special and untyped entries still count as met, so the status can be Done with
        // no entries.
        if (r.type == FsEntry::Type::None || r.type == FsEntry::Type::Special || FsEntry::isHiddenName(r.name))
            continue;
        const bool isFolder = r.type == FsEntry::Type::Folder;
        if (isFolder && want == Want::Files)
            continue;
        result.entries.append(Entry{r.name, isFolder, r.bytes});
    }
    result.status = met ? Done : NoMatch;
    return result;
}

} // namespace

Result search(const QString &folder, const QString &pattern, Want want)
{
    QList<Raw> raw;
    const bool read = readFolder(folder, &raw);
    return searchRaw(read, raw, pattern, want);
}

Result search(int folder, const QString &pattern, Want want)
{
    QList<Raw> raw;
    const bool read = readFolder(folder, &raw);
    return searchRaw(read, raw, pattern, want);
}

std::optional<Entry> firstMatch(const QString &folder, const QString &pattern)
{
    QList<Raw> raw;
    if (!readFolder(folder, &raw))
        return std::nullopt;
    // Unlike searchRaw, this also returns hidden, special and untyped entries; the first match in
    // file-system order wins.
    for (const Raw &r : raw)
        if (!isDotEntry(r.name) && matches(r.name, pattern))
            return Entry{r.name, r.type == FsEntry::Type::Folder, r.bytes};
    // No match and an unreadable folder both give nullopt.
    return std::nullopt;
}

QString folderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // '/a' gives '/', 'a/b' gives 'a', and a bare name gives an empty string.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString namePart(const QString &path)
{
    // With no slash, lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace DirSearch
