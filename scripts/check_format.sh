#!/usr/bin/env bash
# Checks every C++ file of the checkout against the committed .clang-format with
# clang-format 14; lists each file that differs and fails if there is one.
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
