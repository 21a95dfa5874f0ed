/*
 * Splits a usage line at spaces into the command (its first word), its arguments, its options and
 * the words that fit neither. A bracketed group is joined back together word by word before it is
 * sorted. A bracket still open at the end of the line goes to unknown as written.
 */
#include "app/usageline.h"

bool isUsagePlaceholder(const QString &word)
{
    // Only the part before the first dot is checked, so "OUT.pdf" passes on "OUT" and "." has an
    // empty stem.
    const QString stem = word.section(u'.', 0, 0);
    if (stem.isEmpty())
        return false;
    for (QChar c : stem) {
        if (!(c.isUpper() || c.isDigit() || c == u'_'))
            return false;
    }
    // The loop already let capitals, digits and "_" through, so this refuses only a stem that
    // starts with a digit or underscore: "2D" and "_X" fail, "X_2" passes.
    return stem.at(0).isUpper();
}

namespace {

bool isOptionName(const QString &word)
{
    // "--toc" passes; "--" and "-x" are too short or lack the dashes, and "--toc=FILE" is refused
    // for its "=".
    return word.size() > 2 && word.startsWith(QStringLiteral("--")) && word.at(2).isLetterOrNumber()
           && !word.contains(u'=');
}

} // namespace

UsageLine parseUsageLine(const QString &usage)
{
    UsageLine parsed;
    const QStringList words = usage.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return parsed;
    parsed.command = words.first();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (isUsagePlaceholder(word)) {
            parsed.arguments.append(word);
            continue;
        }
        if (!word.startsWith(u'[')) {
            parsed.unknown.append(word);
            continue;
        }
        // A bracketed group: "[NAME]", "[--switch]" or "[--option VALUE]".
        QStringList group{word.mid(1)};
        // Words are taken until one ends in "]": "[--toc FILE]" becomes {"--toc", "FILE]"}, with
        // the opening "[" already cut off the first.
        while (!group.last().endsWith(u']') && i + 1 < words.size())
            group.append(words.at(++i));
        if (!group.last().endsWith(u']')) {
            parsed.unknown.append(group.join(u' ').prepend(u'['));
            continue;
        }
        group.last().chop(1);
        // Only three shapes are accepted: a lone placeholder, a lone option name, or an option
        // name followed by one placeholder.
        if (group.size() == 1 && isUsagePlaceholder(group.first()))
            parsed.arguments.append(group.first());
        else if (group.size() == 1 && isOptionName(group.first()))
            parsed.options.append({group.first(), {}});
        else if (group.size() == 2 && isOptionName(group.first()) && isUsagePlaceholder(group.last()))
            parsed.options.append({group.first(), group.last()});
        else
            parsed.unknown.append(u'[' + group.join(u' ') + u']');
    }
    return parsed;
}
