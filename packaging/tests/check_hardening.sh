#!/usr/bin/env bash
# Checks an ELF program for the distribution's hardening, as hardening-check would: PIE, full
# RELRO, stack protector and fortified libc calls.
#   check_hardening.sh PROGRAM
set -euo pipefail
program=$1
# awk reads to the end: leaving early would end ldconfig by SIGPIPE, a failure under pipefail.
libc=${SORAVIN_LIBC:-$(ldconfig -p | awk '$1 == "libc.so.6" && !found { print $NF; found = 1 }')}
failures=0

check() { # name, condition result
    if [ "$2" = yes ]; then
        echo "ok   $1"
    else
        echo "FAIL $1${3:+: $3}"
        failures=$((failures + 1))
    fi
}

header=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
imports=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)

pie=no
grep -q 'Type: *DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" && pie=yes
check "position-independent executable" $pie

relro=no
grep -q GNU_RELRO <<<"$segments" && relro=yes
check "read-only relocations" $relro

now=no
grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" && now=yes
check "immediate binding" $now

stack=no
grep -qx '__stack_chk_fail' <<<"$imports" && stack=yes
check "stack protector" $stack

# Fortification shows as calls to the __NAME_chk variants libc offers; the plain NAME may stay
# where the compiler proved the call safe. With no call that could be fortified there is
# nothing to see.
fortifiable=$(readelf --dyn-syms -W "$libc" | awk '{ sub(/@.*/, "", $8); print $8 }' |
    sed -n 's/^__\(.*\)_chk$/\1/p' | sort -u)
protected=$(grep '^__.*_chk$' <<<"$imports" | grep -vc '^__stack_chk_fail$' || true)
unprotected=$(comm -12 <(echo "$imports") <(echo "$fortifiable") | wc -l)
if [ "$protected" -gt 0 ]; then
    check "fortified libc calls ($protected)" yes
elif [ "$unprotected" -eq 0 ]; then
    echo "ok   fortified libc calls: none that could be fortified"
else
    check "fortified libc calls" no "only unfortified ones"
fi

[ "$failures" -eq 0 ]
