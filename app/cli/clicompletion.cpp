// The bash completion of orvane-cli, made from the command table: the commands, the
// options of each, tree files where a TREE goes and file names where another file goes.
// The script needs nothing but bash itself (no completion library).

#include "app/cli/clicommands.h"
#include "app/usageline.h"

namespace {

// What a placeholder is completed with. Text the user makes up (a word, an index, a
// node's text) gets nothing; any other value names a file, as bash would offer anyway.
QString valueKind(const QString &placeholder)
{
    if (placeholder == u"TREE")
        return QStringLiteral("tree");
    if (placeholder == u"COMMAND")
        return QStringLiteral("command");
    if (placeholder == u"INDEX" || placeholder == u"WORD" || placeholder == u"TEXT")
        return QStringLiteral("none");
    return QStringLiteral("file");
}

QStringList commandNames(bool withOptions)
{
    QStringList names;
    for (const CliCommand &c : cliCommands()) {
        const QString name = QString::fromLatin1(c.name);
        if (withOptions || !name.startsWith(u'-'))
            names.append(name);
    }
    return names;
}

// One branch of the case over the command's name: its arguments and options as kinds.
QString caseBranch(const CliCommand &c)
{
    const UsageLine usage = parseUsageLine(QLatin1String(c.usage));
    QStringList arguments;
    for (const QString &a : usage.arguments)
        arguments.append(valueKind(a));
    QStringList options;
    for (const UsageLine::Option &o : usage.options)
        options.append(o.name + u':' + (o.argument.isEmpty() ? QStringLiteral("switch") : valueKind(o.argument)));
    return QStringLiteral("        %1) arguments=(%2); options=(%3) ;;\n")
        .arg(QLatin1String(c.name), arguments.join(u' '), options.join(u' '));
}

const char *const kHead = R"(# bash completion for orvane-cli                           -*- shell-script -*-
# Made from the command table of orvane-cli when it is built.

# Completes the current word with values of one kind: tree files (and folders to reach
# them), any file, the name of a command, or nothing.
_orvane_cli_values()
{
    local kind=$1 cur=$2
    case $kind in
        tree)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.[Oo][Rr][Vv][Aa][Nn]' -- "$cur")
            ;;
        file)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            ;;
        command)
            mapfile -t COMPREPLY < <(compgen -W "%COMMANDS%" -- "$cur")
            ;;
        *)
            COMPREPLY=()
            ;;
    esac
}

_orvane_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "%ALL%" -- "$cur")
        return 0
    fi
    # The command's arguments in order and its options, each as the kind of value it
    # takes ("switch": none).
    local -a arguments=() options=()
    case ${COMP_WORDS[1]} in
)";

const char *const kTail = R"(        *) return 0 ;;
    esac
    local option
    for option in "${options[@]}"; do
        if [[ $prev == "${option%%:*}" && ${option#*:} != switch ]]; then
            _orvane_cli_values "${option#*:}" "$cur"
            return 0
        fi
    done
    # The arguments given before the current word; the value of an option is none.
    local i word taken=0 value=0
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((value)); then
            value=0
        elif [[ $word == -* ]]; then
            for option in "${options[@]}"; do
                [[ $word == "${option%%:*}" && ${option#*:} != switch ]] && value=1
            done
        else
            taken=$((taken + 1))
        fi
    done
    if [[ $cur != -* ]] && ((taken < ${#arguments[@]})); then
        _orvane_cli_values "${arguments[taken]}" "$cur"
        return 0
    fi
    local -a names=()
    for option in "${options[@]}"; do
        names+=("${option%%:*}")
    done
    mapfile -t COMPREPLY < <(compgen -W "${names[*]}" -- "$cur")
    return 0
} &&
    complete -F _orvane_cli orvane-cli
)";

} // namespace

QString cliBashCompletion()
{
    QString script = QString::fromLatin1(kHead);
    script.replace(QStringLiteral("%COMMANDS%"), commandNames(false).join(u' '));
    script.replace(QStringLiteral("%ALL%"), commandNames(true).join(u' '));
    for (const CliCommand &c : cliCommands())
        script += caseBranch(c);
    script += QLatin1String(kTail);
    return script;
}
