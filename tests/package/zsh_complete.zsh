# SPDX-License-Identifier: GPL-3.0-or-later
# What zsh's completion offers when Tab is pressed after the words, one reply a line:
#   zsh -f tests/package/zsh_complete.zsh <folder of _brimtag> <words...>
# An interactive zsh in a pseudo-terminal loads the completion from the folder; every
# reply it adds is printed as well (compadd wrapped), then the line is dropped.
zmodload zsh/zpty
completion_folder=$1
shift
zpty shell zsh -f -i
zpty -w shell "PS1=''; PS2=''; fpath=(${(q)completion_folder} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell "LISTMAX=100000; stty rows 1000 columns 250; unsetopt beep list_beep; zstyle ':completion:*' menu no"
# Calls that only gather replies for _arguments' own use (-O, -A, -D) are passed on as
# they are.
zpty -w shell 'compadd() { if (( ${@[(I)-[OAD]]} )); then builtin compadd "$@"; return; fi; local -a hits; builtin compadd -A hits "$@"; local h; for h in $hits; print -r -- "<hit>$IPREFIX$h</hit>"; builtin compadd "$@"; }'
# Tab and Ctrl+U must reach the line editor, not the terminal's own line editing (where
# Ctrl+U erases what was typed ahead) while the set-up still runs: wait for the prompt
# that follows the set-up. The quotes keep the echo of the typed line from matching.
zpty -w shell "print RE''ADY; PS1='GO''> '"
zpty -r shell line '*READY*GO> *'
zpty -w -n shell "$*"$'\t'
zpty -w -n shell $'\C-u'
zpty -w shell "print END''OF"
out=''
while zpty -r shell line; do
    out+=$line
    [[ $out == *ENDOF* ]] && break
done
zpty -d shell
print -rl -- ${(u)${(M)${(s:</hit>:)out}:#*<hit>*}##*<hit>}
