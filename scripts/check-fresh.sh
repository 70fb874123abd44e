#!/usr/bin/env bash
# Proves the two README commands on a minimal Debian 12, as a new user would
# meet them: builds a bookworm root with `debootstrap --variant=minbase` from
# the archive this machine's apt uses (kept as a tarball for the next run),
# copies the committed tree to /src in it, and runs, as root with a clean
# environment and no standard input:
#   bash scripts/test.sh
#   bash scripts/run.sh   answering the menu so it prints a night's information
# It reports each command's exit status and time, and always unmounts and
# removes the root it made, also when a command fails or it is interrupted.
#
# Exit status: 0 both commands passed, 1 one failed (or the root could not be
# made), 3 not checked: the package archive cannot be reached.
# Needs root (debootstrap, chroot, mount).
set -uo pipefail

readonly NOT_CHECKED=3
root="$(cd "$(dirname "$0")/.." && pwd)"
cache_dir="${KELVARIX_FRESH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvarix}"
cache="$cache_dir/bookworm-minbase.tar"

say() { echo "check-fresh: $*"; }

# Runs a command in the background and waits for it, so that a signal to
# this script is handled at once instead of after the command.
# (A job started with & reads /dev/null unless told otherwise: "<&0" keeps
# the caller's standard input.)
waited() {
  "$@" <&0 &
  wait $!
}

if [ "$(id -u)" -ne 0 ]; then
  say "must run as root (debootstrap, chroot, mount)" >&2
  exit 1
fi

# The first Debian archive named in apt's sources (deb822 or one-line form).
mirror="$(
  { grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}'
    grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}'
  } | grep -v -- '-security' | head -n 1
)"
mirror="${mirror:-http://deb.debian.org/debian}"

# Without the archive nothing can be installed, in the new root or by the
# setup script inside it: say so and leave the check undecided.
if ! python3 - "$mirror" <<'EOF' 2>/dev/null; then
import sys, urllib.request
urllib.request.urlopen(sys.argv[1].rstrip("/") + "/dists/bookworm/Release", timeout=20).read(1)
EOF
  say "not checked: the package archive $mirror cannot be reached"
  exit "$NOT_CHECKED"
fi

# The archive answered above, so the tools this check needs come from it.
for tool in debootstrap git tar; do
  if ! command -v "$tool" > /dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$tool" > /dev/null 2>&1 || true
  fi
  if ! command -v "$tool" > /dev/null; then
    say "$tool is missing; install it with: apt-get install $tool" >&2
    exit 1
  fi
done

work="$(mktemp -d /var/tmp/kelvarix-fresh.XXXXXX)"
chroot_dir="$work/root"

# Unmounts everything under the work folder, deepest first, and removes the
# folder only when nothing is mounted there any more (a bound /dev must never
# be deleted through the root).
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  # Processes still running inside the root (an interrupted test run) hold
  # its mounts busy.
  local pids p
  for _ in 1 2 3; do
    pids=""
    for p in /proc/[0-9]*; do
      case "$(readlink "$p/root" 2>/dev/null)" in "$chroot_dir"|"$chroot_dir"/*) pids+=" ${p#/proc/}" ;; esac
    done
    [ -z "$pids" ] && break
    kill -KILL $pids 2>/dev/null
    sleep 1
  done
  local mounts
  mounts="$(findmnt -rn -o TARGET | grep -F "$work/" | sort -r)"
  for m in $mounts; do umount "$m" 2>/dev/null || umount -l "$m"; done
  if findmnt -rn -o TARGET | grep -qF "$work/"; then
    say "left $work in place: something is still mounted there" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mkdir -p "$chroot_dir"
if [ -s "$cache" ]; then
  say "minimal Debian 12 root from $cache"
  waited tar -xpf "$cache" -C "$chroot_dir" || exit 1
else
  say "making a minimal Debian 12 root from $mirror (debootstrap --variant=minbase)"
  start=$SECONDS
  if ! waited debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" > "$work/debootstrap.log" 2>&1; then
    tail -n 20 "$work/debootstrap.log" >&2
    say "debootstrap failed" >&2
    exit 1
  fi
  say "root made in $((SECONDS - start)) s"
  mkdir -p "$cache_dir"
  tar -cpf "$cache.part" -C "$chroot_dir" . && mv "$cache.part" "$cache"
fi

cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
mount -t proc proc "$chroot_dir/proc"
mount -t sysfs sysfs "$chroot_dir/sys"
mount --bind /dev "$chroot_dir/dev"
mount --bind /dev/pts "$chroot_dir/dev/pts"
mount -t tmpfs tmpfs "$chroot_dir/dev/shm"

# The committed tree only: nothing built or left over on this machine.
mkdir -p "$chroot_dir/src"
git -C "$root" archive --format=tar HEAD | tar -x -C "$chroot_dir/src" || exit 1

in_root() {
  env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    chroot "$chroot_dir" /bin/bash -c "cd /src && $1"
}

failed=0
start=$SECONDS
waited in_root 'bash scripts/test.sh' < /dev/null > "$work/test.log" 2>&1
test_status=$?
test_time=$((SECONDS - start))
if [ "$test_status" -ne 0 ]; then
  tail -n 60 "$work/test.log"
  failed=1
fi
say "bash scripts/test.sh: exit $test_status in $test_time s"

# Menu entry 4 for 1 June 2020, Enter at the pause, then entry 5.
start=$SECONDS
printf '4\nn\ny\n1.6.2020\n\n5\n' > "$work/answers"
waited in_root 'bash scripts/run.sh' < "$work/answers" > "$work/run.log" 2>&1
run_status=$?
run_time=$((SECONDS - start))
if [ "$run_status" -ne 0 ] || ! grep -q 'Length of night' "$work/run.log"; then
  tail -n 60 "$work/run.log"
  [ "$run_status" -eq 0 ] && say "bash scripts/run.sh printed no night information"
  failed=1
fi
say "bash scripts/run.sh: exit $run_status in $run_time s"

exit "$failed"
