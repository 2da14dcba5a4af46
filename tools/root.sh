# Build root handling: a Debian unstable root file system made with mmdebstrap, cached machine-wide (or,
# for a user who cannot write the machine's cache, in their own cache), entered read-only with bwrap.
# Sourced by ./gridmark.

GRIDMARK_PACKAGES=(
  g++ cmake ninja-build pkgconf
  libifcopenshell-dev libboost-dev
  libgtest-dev libgmock-dev
  libzip-dev libexpat1-dev nlohmann-json3-dev
  python3 binutils
  clang libclang-rt-dev
)
GRIDMARK_CACHE_DIR=${GRIDMARK_CACHE_DIR:-/var/cache/gridmark}
GRIDMARK_USER_CACHE_DIR=${GRIDMARK_USER_CACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/gridmark}

root_key() {
  printf '%s\n' "${GRIDMARK_PACKAGES[@]}" | sort | sha256sum | cut -c1-16
}

# A cache folder this user can make roots in: it is writable, or it can be made.
cache_writable() {
  local dir=$1
  while [ ! -e "$dir" ]; do dir=$(dirname -- "$dir"); done
  [ -d "$dir" ] && [ -w "$dir" ]
}

# The cache holding the root: a finished root wins (the machine's first, so every user shares the one root
# made it), else the machine's cache when this user may write there, else the user's own.
root_cache_dir() {
  local name; name=root-$(root_key)
  if [ -x "$GRIDMARK_CACHE_DIR/$name/usr/bin/cmake" ]; then echo "$GRIDMARK_CACHE_DIR"
  elif [ -x "$GRIDMARK_USER_CACHE_DIR/$name/usr/bin/cmake" ]; then echo "$GRIDMARK_USER_CACHE_DIR"
  elif cache_writable "$GRIDMARK_CACHE_DIR"; then echo "$GRIDMARK_CACHE_DIR"
  else echo "$GRIDMARK_USER_CACHE_DIR"
  fi
}

root_path() {
  echo "$(root_cache_dir)/root-$(root_key)"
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

# mmdebstrap and bwrap, plus newuidmap for users who make a root of their own (mmdebstrap's unshare mode).
ensure_host_tools() {
  if command -v mmdebstrap > /dev/null && command -v bwrap > /dev/null && command -v newuidmap > /dev/null; then
    return 0
  fi
  if [ "$(id -u)" != 0 ]; then
    echo "gridmark: mmdebstrap, bubblewrap or uidmap is missing; installing them needs root once:" >&2
    echo "  apt-get install mmdebstrap bubblewrap uidmap" >&2
    return 1
  fi
  echo "gridmark: installing mmdebstrap, bubblewrap and uidmap" >&2
  apt-get install -y mmdebstrap bubblewrap uidmap > /dev/null 2>&1 \
    || { apt-get update > /dev/null && apt-get install -y mmdebstrap bubblewrap uidmap > /dev/null; }
}

# A user without root makes the root in a user namespace; that needs subordinate ids of their own.
check_unshare_allowed() {
  local user; user=$(id -un)
  if ! grep -q "^$user:" /etc/subuid 2> /dev/null || ! grep -q "^$user:" /etc/subgid 2> /dev/null; then
    echo "gridmark: making a build root without root needs subordinate ids for $user in /etc/subuid and" >&2
    echo "  /etc/subgid (as root: usermod --add-subuids 200000-265535 --add-subgids 200000-265535 $user)," >&2
    echo "  or run ./gridmark once as root to make the machine-wide root every user shares" >&2
    return 1
  fi
}

ensure_root() {
  local cache; cache=$(root_cache_dir)
  local root; root=$cache/root-$(root_key)
  [ -x "$root/usr/bin/cmake" ] && return 0
  ensure_host_tools || return 1
  if [ "$(id -u)" != 0 ]; then check_unshare_allowed || return 1; fi
  mkdir -p "$cache"
  (
    flock 9
    [ -x "$root/usr/bin/cmake" ] && exit 0
    local mirror; mirror=$(host_mirror) || exit 1
    local tmp="$root.tmp.$$"
    rm -rf "$tmp"
    echo "gridmark: making the Debian unstable build root in $root (about a minute)" >&2
    local include; include=$(IFS=,; echo "${GRIDMARK_PACKAGES[*]}")
    local options=(--variant=apt --aptopt='Acquire::Check-Valid-Until "false"' --include="$include")
    local made=0
    if [ "$(id -u)" = 0 ]; then
      mmdebstrap "${options[@]}" sid "$tmp" "$mirror" > "$cache/mmdebstrap.log" 2>&1 && made=1
    else
      # Unpacked from mmdebstrap's tarball so the files belong to this user, not to a subordinate id
      # they could not remove; device nodes are left out (bwrap gives /dev its own).
      mkdir "$tmp"
      { mmdebstrap --mode=unshare --format=tar "${options[@]}" sid - "$mirror" 2> "$cache/mmdebstrap.log" \
          | tar -C "$tmp" --no-same-owner --no-same-permissions --exclude='./dev/*' -xf - ; } \
        >> "$cache/mmdebstrap.log" 2>&1 && made=1
    fi
    if [ "$made" != 1 ]; then
      echo "gridmark: mmdebstrap failed; see $cache/mmdebstrap.log" >&2
      rm -rf "$tmp"
      exit 1
    fi
    mv "$tmp" "$root"
  ) 9> "$cache/.lock"
}

# Why the caller's folder $1 (absolute, without symbolic links) cannot be bound into the build root at its
# own path; nothing when it can. It cannot when that would cover something of the root: a folder of its
# system (/usr, /etc, ...), the file systems bwrap makes (/proc, /dev, /sys), a folder the root holds
# files in (/var or /var/lib, but not the root's empty /var/tmp, nor a folder it lacks, such as
# /var/tmp/x or /var/lib/x) or a link of the root's on the way, or the cache holding the roots, which must
# never be writable inside.
root_cover_reason() {
  local folder=$1 root cache
  case "$folder" in
    /|/usr|/usr/*|/bin|/bin/*|/sbin|/sbin/*|/lib|/lib/*|/lib32|/lib32/*|/lib64|/lib64/*|/etc|/etc/*)
      echo "it is one of the root's system folders"; return ;;
    /proc|/proc/*|/dev|/dev/*|/sys|/sys/*)
      echo "the root has a file system of its own there"; return ;;
  esac
  root=$(root_path)
  for cache in "$(dirname -- "$root")" "$GRIDMARK_CACHE_DIR" "$GRIDMARK_USER_CACHE_DIR"; do
    cache=$(realpath -m -- "$cache")
    case "$folder/" in
      "$cache"/*) echo "it lies in the cache of build roots $cache"; return ;;
    esac
  done
  local rest=${folder#/} part at=""
  while [ -n "$rest" ]; do
    part=${rest%%/*}
    if [ "$part" = "$rest" ]; then rest=""; else rest=${rest#*/}; fi
    at=$at/$part
    if [ -L "$root$at" ]; then echo "the root has a link at $at"; return; fi
    [ -e "$root$at" ] || return 0
    if [ ! -d "$root$at" ]; then echo "it would cover the root's file $at"; return; fi
  done
  if [ ! -r "$root$at" ] || [ ! -x "$root$at" ] || [ -n "$(find "$root$at" -mindepth 1 -maxdepth 1 -print -quit)" ]; then
    echo "it would cover the root's own $at"
  fi
}

# Options that lay the build root out read-only under a writable tmpfs: every entry of the root's folder
# $1 ("" for the top) is bound read-only at its place, except entries on the way to a caller's folder,
# which become folders of the tmpfs holding the same binds one level down; there bwrap can make the
# caller's folders, whoever owns the root. Later arguments: the caller's folders (absolute).
mirror_root() {
  local root=$1 dir=$2; shift 2
  local name path folder below
  while IFS= read -r -d '' name; do
    path=$dir/$name
    case "$path" in /proc|/dev|/tmp) continue ;; esac
    if [ -L "$root$path" ]; then
      mirror_args+=(--symlink "$(readlink -- "$root$path")" "$path")
      continue
    fi
    below=0
    for folder in "$@"; do
      [ "$folder" = "$path" ] && below=2 && break
      case "$folder" in "$path"/*) below=1 ;; esac
    done
    if [ "$below" = 2 ]; then
      continue
    elif [ "$below" = 1 ] && [ -d "$root$path" ]; then
      mirror_args+=(--dir "$path")
      mirror_root "$root" "$path" "$@"
    else
      mirror_args+=(--ro-bind "$root$path" "$path")
    fi
  done < <(find "$root$dir" -mindepth 1 -maxdepth 1 -printf '%f\0')
}

# Runs a command inside the build root with the checkout (and ../shared, when present, read-only) at their
# own paths. The root itself stays read-only.
in_root() {
  local root; root=$(root_path)
  local binds=() folders=()
  binds+=("$GRIDMARK_REPO"$'\t'--bind)
  local shared; shared=$(dirname "$GRIDMARK_REPO")/shared
  [ -d "$shared" ] && binds+=("$shared"$'\t'--ro-bind)
  local extra
  for extra in "${GRIDMARK_EXTRA_BINDS[@]}"; do
    [ -e "$extra" ] && binds+=("$extra"$'\t'--bind)
  done
  # Outer folders first, so a folder bound inside another stays visible.
  local args=() path mode
  while IFS=$'\t' read -r path mode; do
    folders+=("$path")
    args+=("$mode" "$path" "$path")
  done < <(printf '%s\n' "${binds[@]}" | LC_ALL=C sort -u -t $'\t' -k1,1)
  # A bound folder that holds the cache of build roots (a home holding ~/.cache/gridmark) shows the cache
  # read-only, so nothing run inside can change a root.
  local cache; cache=$(realpath -m -- "$(dirname -- "$root")")
  for path in "${folders[@]}"; do
    case "$cache/" in "$path"/*) args+=(--ro-bind "$cache" "$cache"); break ;; esac
  done
  local mirror_args=()
  mirror_root "$root" "" "${folders[@]}"
  bwrap "${mirror_args[@]}" --proc /proc --dev /dev --tmpfs /tmp "${args[@]}" \
    --chdir "${GRIDMARK_CHDIR:-$GRIDMARK_REPO}" \
    --setenv HOME "${HOME:-/root}" --setenv PATH /usr/local/bin:/usr/bin:/bin "$@"
}
