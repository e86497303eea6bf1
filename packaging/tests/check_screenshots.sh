#!/usr/bin/env bash
# Checks that every screenshot the metainfo shows is a PNG picture in the source tree, at the
# path its address gives after the publisher's address.
#   check_screenshots.sh METAINFO PUBLISHER-URL SOURCE-DIR
set -euo pipefail
metainfo=$1 url=$2 source_dir=$3
images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$images" ] || { echo "FAIL no screenshots"; exit 1; }
status=0
for image in $images; do
    path=${image#"$url/"}
    if [ "$path" = "$image" ]; then
        echo "FAIL $image is not under $url"
        status=1
    elif [ "$(head -c 8 "$source_dir/$path" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != \
        89504e470d0a1a0a ]; then
        echo "FAIL $image: $path is no PNG picture in the source tree"
        status=1
    else
        echo "ok   $image"
    fi
done
exit $status
