#!/bin/sh
# Runs a command inside a private D-Bus session with a fresh, unlocked GNOME
# keyring answering as the Secret Service. Keyring files live in a temporary
# folder that is removed afterwards, and the keyring daemon is stopped, so
# nothing of the user's own keyring is touched or left behind.
# Usage: with_unlocked_keyring.sh COMMAND [ARGUMENTS...]
set -eu

if [ -z "${CORVANE_INSIDE_KEYRING_SESSION:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT INT TERM
    mkdir -m 700 "$work/runtime" "$work/data" "$work/config"
    status=0
    CORVANE_INSIDE_KEYRING_SESSION="$work" XDG_RUNTIME_DIR="$work/runtime" \
        XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
        dbus-run-session -- "$0" "$@" || status=$?
    exit "$status"
fi

work=$CORVANE_INSIDE_KEYRING_SESSION
# A random password creates the "login" keyring and unlocks it; it protects
# only this throw-away keyring.
od -An -tx1 -N16 /dev/urandom | tr -d ' \n' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$work/keyring.log" 2>&1 &
keyring=$!
stop_keyring() {
    kill "$keyring" 2>/dev/null || true
    wait "$keyring" 2>/dev/null || true
}
trap stop_keyring EXIT INT TERM

ready=no
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q 'boolean true'; then
        ready=yes
        break
    fi
    sleep 0.1
done
if [ "$ready" != yes ]; then
    echo "The Secret Service did not start:" >&2
    cat "$work/keyring.log" >&2
    exit 1
fi

status=0
"$@" || status=$?
exit "$status"
