# Build root handling: a Debian unstable root file system made with mmdebstrap, cached machine-wide,
# entered with bwrap. Sourced by ./gridmark.

GRIDMARK_PACKAGES=(
  g++ cmake ninja-build pkgconf
  libifcopenshell-dev libboost-dev
  libgtest-dev libgmock-dev
  libzip-dev libexpat1-dev nlohmann-json3-dev
  python3 binutils
  clang libclang-rt-dev
)
GRIDMARK_CACHE_DIR=${GRIDMARK_CACHE_DIR:-/var/cache/gridmark}

root_key() {
  printf '%s\n' "${GRIDMARK_PACKAGES[@]}" | sort | sha256sum | cut -c1-16
}

root_path() {
  echo "$GRIDMARK_CACHE_DIR/root-$(root_key)"
}

# The Debian mirror this machine already uses; never a host written into the repository.
host_mirror() {
  local uri=""
  if compgen -G "/etc/apt/sources.list.d/*.sources" > /dev/null; then
    uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }' /etc/apt/sources.list.d/*.sources \
          | grep -v -- '-security' | grep '/debian/\?$' | head -n1)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^(https?|file):/) { print $i; exit } }' \
          /etc/apt/sources.list)
  fi
  if [ -z "$uri" ]; then
    echo "gridmark: cannot find a Debian mirror in this machine's apt sources" >&2
    return 1
  fi
  echo "$uri"
}

ensure_host_tools() {
  if command -v mmdebstrap > /dev/null && command -v bwrap > /dev/null; then
    return 0
  fi
  if [ "$(id -u)" != 0 ]; then
    echo "gridmark: mmdebstrap and bubblewrap are missing; run once as root to install them" >&2
    return 1
  fi
  echo "gridmark: installing mmdebstrap and bubblewrap" >&2
  apt-get install -y mmdebstrap bubblewrap > /dev/null 2>&1 \
    || { apt-get update > /dev/null && apt-get install -y mmdebstrap bubblewrap > /dev/null; }
}

ensure_root() {
  local root; root=$(root_path)
  [ -x "$root/usr/bin/cmake" ] && return 0
  ensure_host_tools || return 1
  mkdir -p "$GRIDMARK_CACHE_DIR"
  (
    flock 9
    [ -x "$root/usr/bin/cmake" ] && exit 0
    local mirror; mirror=$(host_mirror) || exit 1
    local tmp="$root.tmp.$$"
    rm -rf "$tmp"
    echo "gridmark: making the Debian unstable build root in $root (about a minute)" >&2
    local include; include=$(IFS=,; echo "${GRIDMARK_PACKAGES[*]}")
    if ! mmdebstrap --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' \
         --include="$include" sid "$tmp" "$mirror" > "$GRIDMARK_CACHE_DIR/mmdebstrap.log" 2>&1; then
      echo "gridmark: mmdebstrap failed; see $GRIDMARK_CACHE_DIR/mmdebstrap.log" >&2
      rm -rf "$tmp"
      exit 1
    fi
    mv "$tmp" "$root"
  ) 9> "$GRIDMARK_CACHE_DIR/.lock"
}

# Runs a command inside the build root with the checkout (and ../shared, when present) at their own paths.
in_root() {
  local root; root=$(root_path)
  local args=(--bind "$root" / --proc /proc --dev /dev --tmpfs /tmp
              --bind "$GRIDMARK_REPO" "$GRIDMARK_REPO")
  local shared; shared=$(dirname "$GRIDMARK_REPO")/shared
  [ -d "$shared" ] && args+=(--ro-bind "$shared" "$shared")
  local extra
  for extra in "${GRIDMARK_EXTRA_BINDS[@]}"; do
    [ -e "$extra" ] && args+=(--bind "$extra" "$extra")
  done
  bwrap "${args[@]}" --chdir "${GRIDMARK_CHDIR:-$GRIDMARK_REPO}" \
    --setenv HOME "${HOME:-/root}" --setenv PATH /usr/local/bin:/usr/bin:/bin "$@"
}
