#!/bin/sh
# Compares the pictures of two folders by pixels (ImageMagick): for every PNG both hold, the
# number of pixels that differ and the largest difference of a channel (of 255).
#
#     bench/compare_pictures.sh BEFORE_DIR AFTER_DIR
set -eu
before=$1
after=$2
printf '%-28s %12s %8s\n' picture "pixels off" "largest"
for a in "$before"/*.png; do
    name=$(basename "$a")
    b=$after/$name
    if [ ! -f "$b" ]; then
        printf '%-28s %12s\n' "$name" "(only before)"
        continue
    fi
    count=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    peak=$(compare -metric PAE "$a" "$b" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
    largest=$(awk -v p="$peak" 'BEGIN { printf "%d", p * 255 + 0.5 }')
    printf '%-28s %12s %8s\n' "$name" "$count" "$largest"
done
