# shellcheck shell=bash
# Sourced by the project's scripts. require_locales makes each named
# /etc/locale.gen entry ("de_DE.UTF-8 UTF-8") available: it enables the
# entries and runs locale-gen, only when one of them is not generated yet.
# Needs the locales package.
require_locales() {
    local entry name missing=0 sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    for entry in "$@"; do
        # locale -a lists "de_DE.UTF-8" as "de_DE.utf8".
        name=${entry%% *}
        [[ $name == *.* ]] && name="${name%%.*}.$(echo "${name#*.}" | tr -d '-' | tr '[:upper:]' '[:lower:]')"
        locale -a | grep -qxF "$name" && grep -qxF "$entry" /etc/locale.gen && continue
        missing=1
        grep -qxF "$entry" /etc/locale.gen && continue
        if grep -qxF "# $entry" /etc/locale.gen; then
            $sudo sed -i "s/^# $entry\$/$entry/" /etc/locale.gen
        else
            echo "$entry" | $sudo tee -a /etc/locale.gen >/dev/null
        fi
    done
    [ "$missing" -eq 0 ] && return 0
    echo "==> generating locales $*"
    $sudo locale-gen >/dev/null
}
