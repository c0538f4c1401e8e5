#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks every C++ file of the checkout against the committed .clang-format with
# clang-format 14, and that every source file (C++, CMake, shell, completion) opens with
# the licence line "SPDX-License-Identifier: GPL-3.0-or-later" (after a #! line in a
# script); lists each file that fails either and fails if there is one.
#   scripts/check_format.sh            # check
#   clang-format-14 -i <file>          # mend one file
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
tool="$(command -v clang-format-14 || true)"
if [[ -z "$tool" ]]; then
    echo "format check: clang-format-14 is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
        -type f -print | sed 's|^\./||' | sort)
fi
offending=()
for file in "${files[@]}"; do
    if [[ -f "$file" ]] && ! "$tool" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        offending+=("$file")
    fi
done
if ((${#offending[@]} > 0)); then
    echo "format check: ${#offending[@]} file(s) differ from .clang-format (clang-format-14 -i):" >&2
    printf '  %s\n' "${offending[@]}" >&2
    exit 1
fi
echo "format check: ${#files[@]} files follow .clang-format"

# The licence line: "// ..." in C++, "# ..." in CMake and the scripts, .\" ... in the
# manual page; the first line, or the second after a #! or #compdef line.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' \
        '*CMakeLists.txt' '*.cmake' '*.sh' '*.1.in' 'packaging/*completion*' '*.zsh' '*.fish' \
        '.ci/run' 'debian/rules')
else
    mapfile -t sources < <(find . -path './build*' -prune -o -path './debian/.debhelper' -prune \
        -o \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt -o -name '*.cmake' \
        -o -name '*.sh' -o -name '*.1.in' -o -path './packaging/*completion*' -o -name '*.zsh' \
        -o -name '*.fish' -o -path ./.ci/run -o -path ./debian/rules \) -type f -print |
        sed 's|^\./||' | sort)
fi
licence='SPDX-License-Identifier: GPL-3.0-or-later'
unlicensed=()
for file in "${sources[@]}"; do
    [[ -f "$file" ]] || continue
    head="$(head -n 2 "$file")"
    first="${head%%$'\n'*}"
    # A script's #! line, or zsh's #compdef line of a completion, comes first.
    [[ $first == '#!'* || $first == '#compdef '* ]] && first="${head#*$'\n'}"
    case "$first" in
    "// $licence" | "# $licence" | ".\\\" $licence") ;;
    *) unlicensed+=("$file") ;;
    esac
done
if ((${#unlicensed[@]} > 0)); then
    echo "format check: ${#unlicensed[@]} file(s) do not open with the line \"$licence\":" >&2
    printf '  %s\n' "${unlicensed[@]}" >&2
    exit 1
fi
echo "format check: ${#sources[@]} source files open with the licence line"
