#!/usr/bin/env bash
# Copies the working tree of a git checkout as a fresh clone of it would
# hold it, with the changes not yet committed: every file git tracks or
# would add, as it is now, into DEST (made if missing). The release and
# reproducibility checks build from such copies.
# Usage: copy_tree.sh SOURCE DEST
set -euo pipefail
source=${1:?usage: copy_tree.sh SOURCE DEST}
dest=${2:?usage: copy_tree.sh SOURCE DEST}
mkdir -p "$dest"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf -) | tar -xf - -C "$dest"
