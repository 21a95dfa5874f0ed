/*
 * Writes a manual page in the man(7) macro language into one string. The constructor emits the .TH
 * title line, a roff comment and the no-hyphenation and left-adjust requests. Each later call
 * appends its request and text lines through line(), so the page reads in the order the calls are
 * made, and text() returns what is there so far. Plain text goes through escape, and command lines
 * go through usageMarkup.
 */
#include "app/manpage.h"

#include "app/usageline.h"

namespace {

// Letters, digits, '-', '.' and '_' make one word, so "--toc" and "OUT.pdf" stay whole while
// brackets and spaces separate words.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'.' || c == u'_';
}

} // namespace

ManPageWriter::ManPageWriter(const QString &name, int section, const QString &date, const QString &source,
                             const QString &manual)
{
    // Each .TH argument is put in double quotes so that a field with spaces, such as "User
    // Commands", stays one argument.
    auto quoted = [](const QString &s) { return u'"' + escape(s) + u'"'; };
    line(QStringLiteral(".TH ") + quoted(name.toUpper()) + u' ' + QString::number(section) + u' ' + quoted(date)
         + u' ' + quoted(source) + u' ' + quoted(manual));
    m_text += QStringLiteral(".\\\" Made when the program is built, from the table its help is printed from.\n");
    // Hyphenation would break option names at their dashes; adjusting to both margins
    // stretches command lines.
    line(QStringLiteral(".nh"));
    line(QStringLiteral(".ad l"));
    m_name = name;
}

void ManPageWriter::nameSection(const QString &summary)
{
    section(QStringLiteral("NAME"));
    line(escape(m_name) + QStringLiteral(" \\- ") + escape(summary));
}

void ManPageWriter::section(const QString &title)
{
    // Upper-cased here, so a caller may pass "See also" and the page shows "SEE ALSO".
    line(QStringLiteral(".SH ") + escape(title.toUpper()));
}

void ManPageWriter::subsection(const QString &title)
{
    line(QStringLiteral(".SS ") + escape(title));
}

void ManPageWriter::paragraph(const QString &text)
{
    line(QStringLiteral(".PP"));
    line(escape(text));
}

void ManPageWriter::synopsis(const QString &usage)
{
    line(QStringLiteral(".PP"));
    line(usageMarkup(usage));
}

void ManPageWriter::item(const QString &usage, const QString &text)
{
    line(QStringLiteral(".TP"));
    line(usageMarkup(usage));
    line(escape(text));
}

void ManPageWriter::plainItem(const QString &tag, const QString &text)
{
    line(QStringLiteral(".TP"));
    line(QStringLiteral("\\fI") + escape(tag) + QStringLiteral("\\fR"));
    line(escape(text));
}

void ManPageWriter::example(const QStringList &lines)
{
    line(QStringLiteral(".PP"));
    line(QStringLiteral(".RS 4"));
    line(QStringLiteral(".nf"));
    for (const QString &l : lines)
        line(escape(l));
    line(QStringLiteral(".fi"));
    line(QStringLiteral(".RE"));
}

void ManPageWriter::seeAlso(const QStringList &pages)
{
    section(QStringLiteral("See also"));
    QStringList refs;
    for (const QString &p : pages) {
        const qsizetype open = p.indexOf(u'(');
        // The name before "(" is bold and the section number stays plain: "orvane-cli(1)" becomes
        // "\fBorvane\-cli\fR(1)".
        refs.append(QStringLiteral("\\fB") + escape(p.left(open)) + QStringLiteral("\\fR") + escape(p.mid(open)));
    }
    line(refs.join(QStringLiteral(", ")));
}

QString ManPageWriter::sentence(const QString &phrase)
{
    QString s = phrase;
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    // Only the first character is raised, and a period is added when missing: "the version of
    // orvane" gives "The version of orvane."; an empty phrase gives ".".
    return s.endsWith(u'.') ? s : s + u'.';
}

QString ManPageWriter::escape(const QString &plain)
{
    QString out;
    out.reserve(plain.size() + 8);
    for (QChar c : plain) {
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-')
            out += QStringLiteral("\\-"); // a minus sign: options stay copyable
        else
            out += c;
    }
    // A line that starts with "." or "'" would be read as a request.
    QString guarded;
    // The guard runs after the escaping above, so the \& it inserts is not itself turned into \e&.
    const QStringList lines = out.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            guarded += u'\n';
        if (lines[i].startsWith(u'.') || lines[i].startsWith(u'\''))
            guarded += QStringLiteral("\\&");
        guarded += lines[i];
    }
    return guarded;
}

QString ManPageWriter::usageMarkup(const QString &usage)
{
    QString out;
    qsizetype i = 0;
    int depth = 0; // inside brackets, a line is not broken: "[--toc FILE]" stays whole
    while (i < usage.size()) {
        const QChar c = usage.at(i);
        if (!isWordChar(c)) {
            // Brackets raise and lower a depth count, so nested brackets work: in "[--toc FILE]"
            // the '[' makes depth 1, the space becomes the unbreakable \~, and ']' brings depth
            // back to 0.
            depth += c == u'[' ? 1 : c == u']' ? -1 : 0;
            out += c == u' ' && depth > 0 ? QStringLiteral("\\~") : escape(QString(c));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < usage.size() && isWordChar(usage.at(end)))
            ++end;
        const QString word = usage.mid(i, end - i);
        // Each run of word characters gets one font: italic when isUsagePlaceholder accepts it,
        // bold otherwise, with \fR returning to roman after it.
        out += (isUsagePlaceholder(word) ? QStringLiteral("\\fI") : QStringLiteral("\\fB")) + escape(word)
               + QStringLiteral("\\fR");
        i = end;
    }
    if (out.startsWith(u'.') || out.startsWith(u'\''))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

void ManPageWriter::line(const QString &roff)
{
    m_text += roff;
    m_text += u'\n';
}
