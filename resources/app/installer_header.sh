#!/bin/sh
# The final dot keeps line feeds at the end of the name.
this_path=$(readlink -f -- "$0" && echo .)
export this_path="${this_path%??}"
export scenario_pos="000000000"

echo "Starting software installation..."
curr_arch=$(uname -m)
export curr_arch
# In blocks of 32 bytes. The numbers are decimal, which $(( )) would not see.
if [ "$curr_arch" = x86_64 ]; then
    export src_pos="000000000"
    export src_count="000000000"
    echo "Assuming 64bit Linux"
else
    export src_pos="000000000"
    export src_count="000000000"
    echo "Assuming 32bit Linux"
fi

work_dir=
display_granted=
trap '[ -z "$display_granted" ] || xhost -si:localuser:root >/dev/null 2>&1
    [ -z "$work_dir" ] || rm -rf "$work_dir"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 131' QUIT
trap 'exit 141' PIPE
trap 'exit 143' TERM

give_up() {
    echo "Re-download package from the vendor!"
    exit 1
}

# $1 is where the copy was to go.
cannot_write() {
    echo "Cannot write the copy of Package Deck to $1. Make room in /tmp and try again."
    exit 1
}

# Only a file that is cut short is the vendor's fault. The numbers have leading zeros, which $(( )) takes for octal.
# shellcheck disable=SC2003
holds_build() {
    [ "$(wc -c <"$this_path")" -ge "$(expr \( "$src_pos" + "$src_count" \) \* 32)" ]
}

# The first form is much faster, but not every dd knows it.
# shellcheck disable=SC2003
unpack() {
    size=$(expr "$src_count" \* 32)
    dd if="$this_path" of="$program" bs=65536 iflag=skip_bytes,count_bytes skip="$(expr "$src_pos" \* 32)" count="$size" ||
        dd if="$this_path" of="$program" bs=32 count="$src_count" skip="$src_pos" || return
    [ "$(wc -c <"$program")" -eq "$size" ]
}

quote() {
    printf '%s\n' "$1" | LC_ALL=C sed "s/'/'\\\\''/g; 1s/^/'/; \$s/\$/'/"
}

echo "Unpacking package deck..."
work_dir=$(mktemp -d /tmp/pkgdeck.XXXXXXXXXX) || cannot_write /tmp
program=$work_dir/pkgdeck
if ! unpack 2>/dev/null; then
    holds_build || give_up
    cannot_write "$program"
fi
if ! chmod +x "$program"; then
    echo "Failed setting permissions on Package Deck"
    give_up
fi

# gksudo and kdesudo split their command again.
command_text="$(quote "$program") install $(quote "$this_path") $scenario_pos"
if [ "$(id -u)" = 0 ]; then
    "$program" install "$this_path" "$scenario_pos"
elif [ -x "$(which gksudo 2>/dev/null)" ]; then
    echo "Stating Package Deck via gksudo"
    gksudo -D "PYX Package Deck" "$command_text"
elif [ -x "$(which kdesudo 2>/dev/null)" ]; then
    echo "Stating Package Deck via kdesudo"
    kdesudo "$command_text"
else
    echo "Trying to start Package Deck via sudo"
    if ! xhost 2>/dev/null | grep -qx SI:localuser:root && xhost +si:localuser:root >/dev/null 2>&1; then
        display_granted=yes
    fi
    if sudo "$program" version; then
        sudo "$program" install "$this_path" "$scenario_pos"
    else
        echo "Failed. Starting package deck as it is..."
        "$program" install "$this_path" "$scenario_pos"
    fi
fi
rc=$?

echo "Package Deck is exited with code $rc"
exit "$rc"
######
