#!/usr/bin/env bash
# Installs the package and checks the privilege model on this machine, then
# removes everything again: builds the package of PRESET (default ci) with
# scripts/package.sh, installs it with apt-get as a member user would have
# it installed through sudo, and
#   - shows the core launcher's owner, mode and capabilities (getcap);
#   - with the stand-in core at the core path, runs `corvane connect` as a
#     member of the group corvane-vpn against the service fake until it is
#     connected; checks from /proc that the command line runs as that user
#     with no capability and the core as that user with exactly
#     cap_net_admin, cap_net_bind_service and cap_net_raw, and has the core
#     prove it by creating a TUN interface through a device node made for it;
#   - kills `corvane` with SIGKILL and sees the core gone within 2 s;
#   - as a user outside the group, sees the clear refusal and no core;
#   - starts the installed window under Xvfb as the member up to its first
#     frame;
#   - removes the package and sees its group and files gone.
# Whatever happens, the package, the two users and the group are removed at
# the end. Needs root; prints "package check passed" last.
#
# Usage: scripts/package-check.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

preset=${1:-ci}
build=build/$preset
launcher=/usr/libexec/corvane-vpn/corvane-core-launcher
core=/usr/lib/corvane-vpn/sing-box
member=corvane-check-member
stranger=corvane-check-other
link='vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@203.0.113.5:443?security=reality&pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&sni=example.com&fp=chrome&type=tcp#check'

if [ "$(id -u)" -ne 0 ]; then
  echo "package check: needs root (it installs a package and adds users)" >&2
  exit 1
fi
# Never touch an installation or users that are not the check's own.
if dpkg -s corvane-vpn >/dev/null 2>&1; then
  echo "package check: corvane-vpn is already installed here; remove it first" >&2
  exit 1
fi
for user in "$member" "$stranger"; do
  if getent passwd "$user" >/dev/null; then
    echo "package check: the user $user already exists; remove it first" >&2
    exit 1
  fi
done

corvane_install_packages
corvane_install_packages "${CORVANE_PACKAGING_PACKAGES[@]}"

work=$(mktemp -d /tmp/corvane-package-check.XXXXXX)
chmod 0755 "$work"
installed=no
users=()
connect_pid=""

fail() {
  echo "package check failed: $1" >&2
  shift
  for log in "$@"; do
    [ -f "$work/$log" ] && sed 's/^/  | /' "$work/$log" >&2
  done
  exit 1
}

cleanup() {
  set +e
  if [ -n "$connect_pid" ]; then
    kill -KILL "$connect_pid" 2>/dev/null
    wait "$connect_pid" 2>/dev/null
  fi
  for user in "${users[@]}"; do
    pkill -KILL -u "$user" 2>/dev/null
  done
  corvane_stop_service_fake
  # The stand-in is no file of the package: it goes first, so that removing
  # the package leaves no folder behind.
  rm -f "$core"
  if [ "$installed" = yes ] && dpkg -s corvane-vpn >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q corvane-vpn >"$work/purge-at-exit" 2>&1
  fi
  for user in "${users[@]}"; do
    userdel -r "$user" >/dev/null 2>&1
    getent group "$user" >/dev/null && groupdel "$user" >/dev/null 2>&1
  done
  rm -rf "$work"
}
trap cleanup EXIT

started=$(date +%s)
deb=$(scripts/package.sh "$preset" | tail -n 1)
[ -f "$deb" ] || fail "scripts/package.sh made no package"
echo "package: $deb ($(($(date +%s) - started)) s)"
corvane_build "$preset" core_stand_in service-fake >/dev/null

# The member installs the package through sudo, the other user exists.
for user in "$member" "$stranger"; do
  useradd --create-home --user-group --shell /bin/sh "$user"
  users+=("$user")
done
installed=yes
SUDO_USER=$member DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$(realpath "$deb")" \
  >"$work/install" 2>&1 || fail "apt-get install" install

echo "launcher: $(stat -c '%U:%G %a' "$launcher") $(getcap "$launcher")"
[ "$(stat -c '%U:%G %a' "$launcher")" = "root:corvane-vpn 750" ] ||
  fail "the launcher's owner or mode is wrong"
getcap "$launcher" | grep -q 'cap_net_bind_service,cap_net_admin,cap_net_raw=ep' ||
  fail "the launcher lacks its capabilities: $(getcap "$launcher")"
id -nG "$member" | tr ' ' '\n' | grep -qx corvane-vpn || fail "the installing user is not in the group"
if id -nG "$stranger" | tr ' ' '\n' | grep -qx corvane-vpn; then
  fail "the other user is in the group"
fi

install -o root -g root -m 0755 "$build/bin/sing-box" "$core"
corvane_start_service_fake "$build/bin" "$work/fake.log" || fail "service fake" fake.log
site=${corvane_fake_api%/api}

# A user's own environment and nothing of root's.
as_user() {
  local user=$1
  shift
  runuser -u "$user" -- env -i HOME="$(getent passwd "$user" | cut -d: -f6)" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 CORVANE_API_BASE_URL="$corvane_fake_api" \
    CORVANE_PROBE_204_URL="$site/generate_204" CORVANE_PROBE_TRACE_URL="$site/cdn-cgi/trace" \
    "$@"
}

# Capability masks of a process, as /proc shows them.
caps_of() {
  awk '/^Cap(Inh|Prm|Eff|Amb)/ {printf "%s=%s ", $1, $2}' "/proc/$1/status"
}
uid_of() {
  awk '/^Uid:/ {print $2, $3, $4, $5}' "/proc/$1/status"
}

as_user "$member" corvane connect "$link" >"$work/connect" 2>&1 &
connect_pid=$!
for _ in $(seq 600); do
  grep -qx connected "$work/connect" && break
  kill -0 "$connect_pid" 2>/dev/null || break
  sleep 0.1
done
grep -qx connected "$work/connect" || fail "corvane connect did not reach connected" connect fake.log

member_uid=$(id -u "$member")
cli=$(pgrep -u "$member" -x corvane) || fail "no corvane process of the member"
core_pid=$(pgrep -u "$member" -x sing-box) || fail "no core process of the member" connect
[ "$(awk '/^PPid:/ {print $2}' "/proc/$core_pid/status")" = "$cli" ] ||
  fail "the core is not a child of corvane"
echo "corvane ($cli): uid $(uid_of "$cli"); $(caps_of "$cli")"
echo "core ($core_pid): uid $(uid_of "$core_pid"); $(caps_of "$core_pid")"
[ "$(uid_of "$cli")" = "$member_uid $member_uid $member_uid $member_uid" ] ||
  fail "corvane does not run as the member"
[ "$(uid_of "$core_pid")" = "$member_uid $member_uid $member_uid $member_uid" ] ||
  fail "the core does not run as the member"
[ "$(caps_of "$cli")" = "CapInh:=0000000000000000 CapPrm:=0000000000000000 CapEff:=0000000000000000 CapAmb:=0000000000000000 " ] ||
  fail "corvane holds capabilities: $(caps_of "$cli")"
# cap_net_bind_service (10), cap_net_admin (12), cap_net_raw (13).
[ "$(caps_of "$core_pid")" = "CapInh:=0000000000003400 CapPrm:=0000000000003400 CapEff:=0000000000003400 CapAmb:=0000000000003400 " ] ||
  fail "the core does not hold exactly the three capabilities: $(caps_of "$core_pid")"

# The core proves it may create a TUN interface, through a device node made
# for it in its session folder (the machine's /dev/net/tun stays as it is).
session=$(readlink "/proc/$core_pid/cwd")
mknod "$session/tun" c 10 200
chown "$member:$member" "$session/tun"
chmod 0600 "$session/tun"
controller=$(jq -r '.experimental.clash_api.external_controller' "$session/config.json")
secret=$(jq -r '.experimental.clash_api.secret' "$session/config.json")
tun=$(curl -sS --noproxy '*' -H "authorization: Bearer $secret" "http://$controller/stand-in/tun" ||
  true)
echo "core creates a TUN interface: $tun"
grep -q '"interface"' <<<"$tun" || fail "the core could not create a TUN interface: $tun"

kill -KILL "$cli"
gone=no
for _ in $(seq 20); do
  if [ ! -e "/proc/$core_pid" ] || grep -q '^State:.*Z' "/proc/$core_pid/status" 2>/dev/null; then
    gone=yes
    break
  fi
  sleep 0.1
done
[ "$gone" = yes ] || fail "the core outlived corvane by more than 2 s"
echo "core gone after SIGKILL of corvane"
wait "$connect_pid" 2>/dev/null || true
connect_pid=""

status=0
as_user "$stranger" timeout 60 corvane connect "$link" >"$work/refused" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "corvane connect succeeded for a user outside the group" refused
grep -q 'add your account to the group corvane-vpn (sudo adduser $USER corvane-vpn), then sign in again' \
  "$work/refused" || fail "the refusal does not say what to do" refused
if pgrep -u "$stranger" -x sing-box >/dev/null; then
  fail "a core runs for the user outside the group"
fi
echo "outside the group: $(grep -m 1 'corvane-vpn' "$work/refused")"

as_user "$member" env CORVANE_STARTUP_TRACE=1 CORVANE_QUIT_AFTER_MS=3000 \
  xvfb-run -a -s "-screen 0 1280x1024x24" corvane-vpn >"$work/window" 2>&1 ||
  fail "the installed window did not start" window
grep -q 'first-frame-epoch-ms=' "$work/window" || fail "the installed window drew no frame" window
echo "window: first frame as $member"

corvane_stop_service_fake
rm -f "$core"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q corvane-vpn >"$work/purge" 2>&1 ||
  fail "apt-get purge" purge
installed=no
! getent group corvane-vpn >/dev/null || fail "the group corvane-vpn is left after removal"
for path in /usr/lib/corvane-vpn /usr/libexec/corvane-vpn /usr/bin/corvane-vpn /usr/bin/corvane \
  /usr/share/applications/com.corvane.vpn.desktop; do
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after removal"
done
! dpkg-statoverride --list "$launcher" >/dev/null || fail "the launcher's override is left"
echo "removed: no group, no files"
echo "package check passed"
