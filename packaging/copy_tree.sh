#!/usr/bin/env bash
# Copies the source tree SRC into the folder DEST (made if missing): in a git
# checkout the files git tracks and the new ones it does not ignore, less
# those deleted in the working tree; elsewhere every file but the build
# trees, git's and the tools' caches. Nothing built on this machine comes
# along.
# Usage: copy_tree.sh SRC DEST
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SRC DEST" >&2; exit 2; }
src=$1 dest=$2
mkdir -p "$dest"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xf - -C "$dest"
else
    (cd "$src" && tar --exclude='./build' --exclude='./build-*' --exclude='./.git' --exclude='./.cache' \
        --exclude='__pycache__' --exclude='./obj-*' -cf - .) |
        tar -xf - -C "$dest"
fi
