#!/usr/bin/env bash
# The program is hardened as Debian builds its own: hardening-check reports a
# position-independent executable, the stack protector, fortified functions,
# read-only relocations and immediate binding.
# Usage: hardening.sh PROGRAM PROBE CONFIG SANITIZE(0|1)
set -euo pipefail
BINARY=$1 PROBE=$2 CONFIG=$3 SANITIZE=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$SANITIZE" = 1 ]; then
    echo "SKIP: a sanitizer build; the hardening is that of the release program (the build without VELMORADE_SANITIZE)"
    exit 77
fi

# Control flow protection (x86 IBT and shadow stack) is not asked for: the
# linker marks a program with it only when every object has it, and Debian
# 12's C start-up files (Scrt1.o, crti.o, crtn.o) do not, so no program built
# there can show it; Debian 12's own build flags do not ask for it either.
report=$(hardening-check --nocfprotection "$BINARY" || true)
echo "$report"
expect() {
    grep -qx -F " $1: $2" <<<"$report" || fail "hardening-check does not say \"$1: $2\""
}
expect "Position Independent Executable" yes
expect "Stack protected" yes
expect "Read-only relocations" yes
expect "Immediate binding" yes

case "$CONFIG" in
RelWithDebInfo | Release | MinSizeRel) ;;
*)
    echo "SKIP: fortification is for the optimised builds; this one is $CONFIG"
    exit 77
    ;;
esac

# hardening-check calls a program fortified when it imports some __*_chk
# function. _FORTIFY_SOURCE turns a copy into a checked one only when the
# compiler knows the size of the destination and cannot prove the copy safe
# at compile time. The program has no such copy: its own code calls no string
# or memory function, and the copies inlined from the C++ library and from
# Qt's headers write through pointers whose target size the compiler does not
# see. hardening-check then finds only memcpy, memmove and memset and says
# exactly "no, only unprotected functions found!", which is the truth about
# this code, not a sign that the option is missing. That message is accepted
# here, and the probe, built with the same options, shows that they do
# fortify a copy that can be checked. (A "yes" may carry " (some protected
# functions found)" after it.)
if ! grep -q '^ Fortify Source functions: yes\( (some protected functions found)\)\?$' <<<"$report"; then
    expect "Fortify Source functions" "no, only unprotected functions found!"
    probe_report=$(hardening-check --nocfprotection "$PROBE" || true)
    grep -qx -F " Fortify Source functions: yes" <<<"$probe_report" ||
        { echo "$probe_report" >&2; fail "the probe built with the program's options is not fortified"; }
fi

# The probe's checked copy at work: an argument that fits is copied, one that
# does not ends the process before the overflow.
[ "$("$PROBE" short)" = short ] || fail "the probe does not copy a short argument"
status=0
out=$("$PROBE" much-longer-than-eight-bytes 2>&1) || status=$?
grep -q -F "buffer overflow detected" <<<"$out" ||
    fail "an overflowing copy was not stopped by fortification (status $status: $out)"

echo "PASS: hardening"
