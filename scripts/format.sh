#!/usr/bin/env bash
# Lays out every C++ file git tracks by .clang-format, in place. The browser's JavaScript inside
# EM_JS(...) and EM_ASM(...) bodies is not C++ (clang-format would turn `===` into `== =`), so
# each such body stands between `// clang-format off` and `// clang-format on`; a new one needs
# the same pair. With --check, changes nothing and lists the files it would change (exit 1 if any).
# Usage: scripts/format.sh [--check]   (needs clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."

# Every EM_JS/EM_ASM without its guard, so that the reformat never breaks the browser build.
unguarded=$(git ls-files '*.cpp' '*.h' | xargs awk '
    FNR == 1 { off = 0 }
    /^[[:space:]]*\/\/ clang-format off/ { off = 1 }
    /^[[:space:]]*\/\/ clang-format on/ { off = 0 }
    /^[[:space:]]*[A-Z_]*EM_(JS|ASM)[A-Z_]*\(/ && !off { print FILENAME ":" FNR }')
if [ -n "$unguarded" ]; then
    echo "JavaScript bodies without // clang-format off before them:" >&2
    echo "$unguarded" >&2
    exit 2
fi

if [ "${1:-}" = --check ]; then
    changed=0
    while IFS= read -r file; do
        if ! clang-format --style=file "$file" | cmp -s - "$file"; then
            echo "$file"
            changed=1
        fi
    done < <(git ls-files '*.cpp' '*.h')
    exit "$changed"
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i --style=file
