#!/usr/bin/env bash
# Runs ./gridmark demo as a throwaway user without root over the build root root made: the root is bound
# read-only, the user's checkout, home and data folder appear inside it. Then the user makes a build root
# of their own (mmdebstrap's unshare mode, in ~/.cache/gridmark) where the machine-wide cache is closed to
# them; GRIDMARK_USER_CHECK_OWN_ROOT=0 leaves that out. Run as root (CI's run); skipped with a message
# where that cannot be tried. GRIDMARK_USER_CHECK_TIMEOUT bounds each of the user's runs (seconds).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
limit=${GRIDMARK_USER_CHECK_TIMEOUT:-1800}

skip() {
  echo "normal-user check skipped: $*"
  exit 0
}

[ "$(id -u)" = 0 ] || skip "it makes a throwaway user, which needs root"
command -v useradd > /dev/null && command -v runuser > /dev/null || skip "useradd or runuser is missing"

user=gmcheck$$
work=""
cleanup() {
  # The user's processes are gone once runuser returned or timed out; only then is the user removed.
  userdel --remove "$user" > /dev/null 2>&1 || true
  [ -n "$work" ] && rm -rf -- "$work"
}
trap cleanup EXIT
useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)

as_user() {
  timeout --kill-after=30 "$1" runuser -u "$user" -- \
    env -i HOME="$home" USER="$user" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
    ${cache_dir:+GRIDMARK_CACHE_DIR="$cache_dir"} "${@:2}"
}
cache_dir=""

# bwrap needs unprivileged user namespaces.
if ! why=$(as_user 60 bwrap --ro-bind / / true 2>&1); then
  skip "user namespaces are off on this machine, so bwrap cannot start for a normal user (${why:-no message})"
fi

# The checkout may lie under folders the user cannot read: the user gets a copy of their own, without
# build folders, in a folder only they can enter.
work=$(mktemp -d /tmp/gridmark-user.XXXXXX)
mkdir "$work/checkout"
tar -C "$repo" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/checkout" -xf -
chown -R "$user:" "$work"

root_before=$(cd "$repo" && bash -c 'source tools/root.sh; root_path')
listing_before=$(ls -la "$root_before")

echo "normal-user check: ./gridmark demo as $user (builds the command line first; at most ${limit}s)"
status=0
output=$(cd "$work/checkout" && as_user "$limit" bash -c 'cd "$1" && ./gridmark demo' _ "$work/checkout" 2>&1) || status=$?
fail() {
  printf '%s\n' "$output" | tail -n 40 >&2
  echo "normal-user check FAILED: $*" >&2
  exit 1
}
[ "$status" = 124 ] || [ "$status" = 137 ] && fail "timed out after ${limit}s"
[ "$status" = 0 ] || fail "./gridmark demo ended with status $status"
grep -q '^ *#  Element ID' <<< "$output" || fail "the demo printed no result rows"
compgen -G "$home/.gridmark/demo/Gridmark Validator/*/GridmarkValidatorResult.csv" > /dev/null \
  || fail "no result CSV in the user's data folder"
[ "$(ls -la "$root_before")" = "$listing_before" ] || fail "the shared build root changed"
echo "normal-user check passed: the demo ran as $user over $root_before"

[ "${GRIDMARK_USER_CHECK_OWN_ROOT:-1}" = 1 ] || exit 0
# A machine-wide cache the user cannot write, so the user makes a root of their own.
if ! usermod --add-subuids 600000-665535 --add-subgids 600000-665535 "$user" 2> /dev/null; then
  skip "own root: cannot give $user subordinate ids (usermod --add-subuids), which mmdebstrap's unshare mode needs"
fi
command -v newuidmap > /dev/null || skip "own root: newuidmap (package uidmap) is missing"
cache_dir=$work/machine-cache
mkdir "$cache_dir"
echo "normal-user check: $user makes a build root of their own (downloads the packages; at most ${limit}s)"
status=0
output=$(as_user "$limit" bash -c 'cd "$1" && ./gridmark exec sh -c "cmake --version && touch /usr/x"' _ "$work/checkout" 2>&1) || status=$?
[ "$status" = 124 ] || [ "$status" = 137 ] && fail "timed out after ${limit}s"
own_root=$(compgen -G "$home/.cache/gridmark/root-*/usr/bin/cmake" || true)
[ -n "$own_root" ] || fail "no build root in $home/.cache/gridmark"
[ -z "$(ls -A "$cache_dir")" ] || fail "the user wrote to the machine-wide cache"
grep -q '^cmake version' <<< "$output" || fail "cmake did not run in the user's own root"
grep -q 'Read-only file system' <<< "$output" || fail "the user's own root is not read-only inside"
echo "normal-user check passed: $user made ${own_root%/usr/bin/cmake} and ran in it"
