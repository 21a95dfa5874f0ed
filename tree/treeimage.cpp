/*
 * Holds the bytes of the tree file as one buffer, with each line's start offset and a flag for
 * whether its name could not be encoded. Lines gathers new lines in the same form. A TreeImage is
 * either built whole from a Lines or patched by replace, which splices the bytes and both per-line
 * arrays and then shifts the later offsets.
 */
#include "tree/treeimage.h"

#include "tree/treefile.h"

#include <algorithm>

void TreeImage::Lines::add(int level, const QString &text, const QByteArray &raw)
{
    m_starts.push_back(m_bytes.size());
    // appendTreeLine returning false marks the line bad.
    m_bad.push_back(appendTreeLine(m_bytes, level, text, raw) ? 0 : 1);
}

TreeImage::TreeImage(Lines &&lines)
    : m_bytes(std::move(lines.m_bytes)), m_starts(std::move(lines.m_starts)), m_bad(std::move(lines.m_bad))
{
    // The bad lines are counted once here, so unencodable() needs no scan.
    m_badCount = std::count(m_bad.begin(), m_bad.end(), uchar(1));
}

void TreeImage::replace(qsizetype first, qsizetype count, const Lines &lines)
{
    first = std::clamp<qsizetype>(first, 0, lineCount());
    count = std::clamp<qsizetype>(count, 0, lineCount() - first);
    const qsizetype from = lineStart(first);
    const qsizetype to = lineStart(first + count);
    // For example, two old lines of 20 bytes replaced by one of 12 bytes give a delta of -8.
    const qsizetype delta = lines.m_bytes.size() - (to - from);
    m_bytes.replace(from, to - from, lines.m_bytes);

    // This runs before the erase, while the old flags are still in place.
    m_badCount -= std::count(m_bad.begin() + first, m_bad.begin() + first + count, uchar(1));
    m_badCount += std::count(lines.m_bad.begin(), lines.m_bad.end(), uchar(1));
    m_bad.erase(m_bad.begin() + first, m_bad.begin() + first + count);
    m_bad.insert(m_bad.begin() + first, lines.m_bad.begin(), lines.m_bad.end());

    m_starts.erase(m_starts.begin() + first, m_starts.begin() + first + count);
    m_starts.insert(m_starts.begin() + first, lines.m_starts.begin(), lines.m_starts.end());
    const auto inserted = m_starts.begin() + first;
    // The new starts are offsets into lines.m_bytes, so each is moved by from.
    for (auto it = inserted; it != inserted + lines.count(); ++it)
        *it += from;
    for (auto it = inserted + lines.count(); it != m_starts.end(); ++it)
        *it += delta;
}
